#!/bin/sh
# Builds quirpad and starts it under Wine, in a prefix of its own under the
# user's data folder, from a program folder there that keeps the pages across
# rebuilds. Press Scroll Lock to show it.
# It runs inside a Wine virtual desktop window: Wine sees Scroll Lock only while
# one of its own windows has the focus. --no-desktop runs it on the plain
# desktop, where the hot key then works only while a Wine window is focused.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
build=${QUIRPAD_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quirpad lang_by lang_ru -j"$(nproc)" >/dev/null

data=${XDG_DATA_HOME:-$HOME/.local/share}/quirpad
program=$data/program
mkdir -p "$program/lang"
cp "$build/bin/quirpad.exe" "$program/"
cp "$build/bin/lang/by.dll" "$build/bin/lang/ru.dll" "$program/lang/"

export WINEPREFIX="$data/wineprefix"
. scripts/wine-env.sh
mode=${1:-}
if [ -z "${DISPLAY:-}" ]; then
    start_xvfb
    echo "run: no display, so quirpad runs on a private Xvfb ($DISPLAY)"
    mode=
    trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT
fi
if [ "$mode" = --no-desktop ]; then prepare_prefix; else prepare_prefix desktop; fi

echo "run: pages are kept in $program; press Scroll Lock to show quirpad, close it to end"
cd "$program" && wine quirpad.exe
