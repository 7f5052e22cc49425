#!/bin/sh
# Takes the README's screenshots under Xvfb: doc/window.png, doc/menu-ru.png and
# doc/menu-pages.png (the page menu of a right-click on a tab).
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
    import -window root -crop 640x480+100+60 "doc/$name"
    wait $pid
}
shot window.png
SHOT_LANG=ru_RU.UTF-8 shot menu-ru.png menu ru
shot menu-pages.png pages
echo "doc/window.png doc/menu-ru.png doc/menu-pages.png"
