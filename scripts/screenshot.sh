#!/bin/sh
# Takes the README's screenshots under Xvfb: doc/window.png, doc/window-144.png,
# doc/window-192.png, doc/menu-ru.png, doc/menu-pages.png (the page menu of a
# right-click on a tab) and doc/setup-finish.png; with "setup", only the last.
set -eu
cd "$(dirname "$0")/.."
build=${QUIRPAD_BUILD_DIR:-build}
cmake --build "$build" --target showcase quirpad lang_by lang_ru setup >/dev/null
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
    import -window root -crop ${SHOT_CROP:-640x480+100+60} "doc/$name"
    wait $pid
}

# The setup's finish page, in a fresh prefix of its own so that nothing it
# installs reaches the tests' prefix: Enter takes it past the folder and
# options pages and Finish; the quirpad it shows goes with the prefix.
setup_shot() {
    wineserver -k 2>/dev/null || true
    export WINEPREFIX="$PWD/$build/setup-shot-prefix"
    rm -rf "$WINEPREFIX"
    prepare_prefix desktop
    wine "$build"/quirpad-*-setup.exe &
    pid=$!
    sleep 6
    xdotool key Return
    sleep 2
    xdotool key Return
    sleep 6
    import -window root -crop 504x360+259+204 doc/setup-finish.png
    xdotool key Return
    wait $pid
    sleep 2
    wineserver -k
    rm -rf "$WINEPREFIX"
}

if [ "${1:-}" != setup ]; then
    shot window.png
    # The same window at 150 % and 200 %: the same size in inches, so more pixels.
    SHOT_CROP=760x550+0+0 shot window-144.png dpi 144
    SHOT_CROP=1000x720+0+0 shot window-192.png dpi 192
    # The Russian texts on a system whose code page is 1252, as most users have it.
    shot menu-ru.png menu ru
    shot menu-pages.png pages
    echo "doc/window.png doc/window-144.png doc/window-192.png doc/menu-ru.png doc/menu-pages.png"
fi
setup_shot
echo "doc/setup-finish.png"
