#!/bin/sh
# Takes the README's screenshots under Xvfb: doc/window.png and doc/menu-ru.png.
set -eu
cd "$(dirname "$0")/.."
build=${QUIRPAD_BUILD_DIR:-build}
cmake --build "$build" --target showcase quirpad lang_by lang_ru >/dev/null
export WINEPREFIX="$PWD/$build/wineprefix"
. scripts/wine-env.sh
start_xvfb
trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT
prepare_prefix desktop
mkdir -p doc

shot() {
    name=$1; shift
    LANG=en_US.UTF-8 wine "$build/tests/showcase.exe" "$@" &
    pid=$!
    sleep 6
    import -window root -crop 640x480+100+60 "doc/$name"
    wait $pid
}
shot window.png
# The Russian texts on a system whose code page is 1252, as most users have it.
shot menu-ru.png menu ru
echo "doc/window.png doc/menu-ru.png"
