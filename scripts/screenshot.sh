#!/bin/sh
# Takes the README's screenshots under Xvfb: doc/window.png, doc/window-144.png,
# doc/window-192.png and doc/menu-ru.png.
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
    LANG=${SHOT_LANG:-en_US.UTF-8} wine "$build/tests/showcase.exe" "$@" &
    pid=$!
    sleep 6
    import -window root -crop ${SHOT_CROP:-640x480+100+60} "doc/$name"
    wait $pid
}
shot window.png
# The same window at 150 % and 200 %: the same size in inches, so more pixels.
SHOT_CROP=760x550+0+0 shot window-144.png dpi 144
SHOT_CROP=1000x720+0+0 shot window-192.png dpi 192
SHOT_LANG=ru_RU.UTF-8 shot menu-ru.png menu ru
echo "doc/window.png doc/window-144.png doc/window-192.png doc/menu-ru.png"
