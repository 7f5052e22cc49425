#!/bin/sh
# Starts quirpad under Wine, in a Wine prefix of its own, from a program folder
# under your data folder, so that your pages survive upgrades and rebuilds.
set -eu

usage() {
    cat <<'TEXT'
Usage: quirpad.sh [--desktop | --no-desktop] [PROGRAM_FOLDER]

Starts quirpad.exe under Wine. PROGRAM_FOLDER is where quirpad.exe and its
lang folder come from (default: the folder of this script); they are copied
to ~/.local/share/quirpad/program, where your pages are kept, and run there
in the Wine prefix ~/.local/share/quirpad/wineprefix.

Scroll Lock and Wine: quirpad hides itself and waits for Scroll Lock. On a
Linux desktop with a window manager, Wine sees a key only while one of its
own windows has the focus, so Scroll Lock cannot reach a hidden quirpad.
  --desktop     (the default) run inside a Wine virtual desktop window:
                click into that window, then Scroll Lock works as on Windows
  --no-desktop  run on your own desktop; the hot key then works only while
                another Wine window has the focus
TEXT
}

mode=desktop
source_dir=$(cd "$(dirname "$0")" && pwd)
for arg in "$@"; do
    case $arg in
        --desktop) mode=desktop ;;
        --no-desktop) mode=plain ;;
        -h|--help) usage; exit 0 ;;
        *) source_dir=$arg ;;
    esac
done
command -v wine >/dev/null || { echo "quirpad.sh: Wine is not installed (Debian: apt-get install wine wine32:i386)" >&2; exit 1; }
[ -f "$source_dir/quirpad.exe" ] || { echo "quirpad.sh: no quirpad.exe in $source_dir" >&2; exit 1; }

data=${XDG_DATA_HOME:-$HOME/.local/share}/quirpad
program=$data/program
mkdir -p "$program/lang"
cp "$source_dir/quirpad.exe" "$program/"
cp "$source_dir"/lang/*.dll "$program/lang/" 2>/dev/null || true

export WINEPREFIX="$data/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "quirpad.sh: making the Wine prefix $WINEPREFIX (once)"
    wineboot -i >/dev/null 2>&1
fi
if [ $mode = desktop ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    echo "quirpad.sh: click into the Wine desktop window, then press Scroll Lock"
else
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
    echo "quirpad.sh: Scroll Lock reaches quirpad only while a Wine window has the focus"
fi
echo "quirpad.sh: pages are kept in $program"
cd "$program" && exec wine quirpad.exe
