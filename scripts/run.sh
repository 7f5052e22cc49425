#!/bin/sh
# Builds quirpad and starts it under Wine with the launcher package/quirpad.sh:
# in a Wine prefix of its own under your data folder, from a program folder
# there that keeps your pages across rebuilds. Arguments go to the launcher
# (--desktop, --help); ~/.local/share/quirpad/program/quirpad.sh --show shows it.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
build=${QUIRPAD_BUILD_DIR:-build}
# The tool chain is read when a build tree is made; given again, CMake warns that it is unused.
toolchain=; [ -f "$build/CMakeCache.txt" ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake -S . -B "$build" $toolchain -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quirpad lang_by lang_ru icons -j"$(nproc)" >/dev/null

if [ -n "${DISPLAY:-}" ]; then
    exec sh package/quirpad.sh "$@" "$build/bin"
fi
. scripts/wine-env.sh
start_xvfb
echo "run: there is no display, so quirpad runs on a private Xvfb ($DISPLAY) that nobody sees"
trap 'stop_xvfb' EXIT
# Ctrl+C is the launcher's, which ends the program properly; Xvfb goes after.
trap : INT
sh package/quirpad.sh "$@" "$build/bin"
