#!/bin/sh
# Starts quirpad under Wine, in a Wine prefix of its own, from a program folder
# under your data folder, so that your pages survive upgrades and rebuilds.
# Also shows or ends the running program, and installs a menu entry for it.
set -eu

usage() {
    cat <<'TEXT'
Usage: quirpad.sh [--desktop | --no-desktop] [PROGRAM_FOLDER]
       quirpad.sh --show | --quit
       quirpad.sh --install [PROGRAM_FOLDER] | --uninstall [--purge]

With no command, starts quirpad.exe under Wine. It waits hidden until it is
shown. PROGRAM_FOLDER is where quirpad.exe and its lang folder come from
(default: the folder of this script); they are copied to
~/.local/share/quirpad/program, where your pages are kept, and run there in
the Wine prefix ~/.local/share/quirpad/wineprefix.

  --no-desktop  (the default) quirpad is a window of your own desktop: turn
                to another program and it hides and saves. Wine sees Scroll
                Lock only while one of its windows has the focus, so bind a
                key of your desktop to "quirpad.sh --show" (--install says how)
  --desktop     run inside a 1024x768 Wine virtual desktop window instead:
                click into it, then Scroll Lock works as on Windows
  --show        show the running quirpad (start it first if it does not run)
  --quit        end the running quirpad as its close button does
  --install     copy the program and this script under the data folder, add
                a menu entry and a start at log-in, and say how to bind a key
  --uninstall   remove what --install added and the program, keeping your
                pages and settings; with --purge, delete those too

Ctrl+C or a TERM signal to a running quirpad.sh ends quirpad as --quit does.
TEXT
}

fail_usage() {
    echo "quirpad.sh: $1" >&2
    usage >&2
    exit 2
}

say() { echo "quirpad.sh: $*"; }

mode=""
command=start
purge=0
source_dir=$(cd "$(dirname "$0")" && pwd)
for arg in "$@"; do
    case $arg in
        --desktop) mode=desktop ;;
        --no-desktop) mode=plain ;;
        --show | --quit | --install | --uninstall)
            [ $command = start ] || fail_usage "$arg and --$command cannot go together"
            command=${arg#--} ;;
        --purge) purge=1 ;;
        -h | --help) usage; exit 0 ;;
        -*) fail_usage "unknown option $arg" ;;
        *) source_dir=$(cd "$arg" 2>/dev/null && pwd) || { echo "quirpad.sh: no folder $arg" >&2; exit 1; } ;;
    esac
done
[ $purge = 0 ] || [ $command = uninstall ] || fail_usage "--purge goes with --uninstall only"

data=${XDG_DATA_HOME:-$HOME/.local/share}/quirpad
program=$data/program
applications=${XDG_DATA_HOME:-$HOME/.local/share}/applications
icons=${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor
autostart=${XDG_CONFIG_HOME:-$HOME/.config}/autostart
export WINEPREFIX="$data/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

need_wine() {
    command -v wine >/dev/null || { echo "quirpad.sh: Wine is not installed (Debian: apt-get install wine wine32:i386)" >&2; exit 1; }
}

# Copies the program and this script into the program folder; prints each
# file it writes when asked to. Nothing to copy when run from there.
program_files="quirpad.exe lang/by.dll lang/ru.dll icons/quirpad-16.png icons/quirpad-32.png"
copy_program() {
    [ -f "$source_dir/quirpad.exe" ] || { echo "quirpad.sh: no quirpad.exe in $source_dir" >&2; exit 1; }
    mkdir -p "$program"
    if [ ! "$0" -ef "$program/quirpad.sh" ]; then
        cp "$0" "$program/quirpad.sh"
        [ "${1:-}" != announce ] || echo "  $program/quirpad.sh"
    fi
    [ ! "$source_dir" -ef "$program" ] || return 0
    for file in $program_files; do
        [ -f "$source_dir/$file" ] || continue
        mkdir -p "$(dirname "$program/$file")"
        cp "$source_dir/$file" "$program/$file"
        [ "${1:-}" != announce ] || echo "  $program/$file"
    done
}

# The Wine server of the prefix runs while any program of it does; it works
# in a folder named after the prefix's device and inode.
session_running() {
    [ -d "$WINEPREFIX" ] || return 1
    server=server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")
    for pid in $(pgrep -u "$(id -u)" wineserver); do
        [ "$(basename "$(readlink "/proc/$pid/cwd" 2>/dev/null)")" != "$server" ] || return 0
    done
    return 1
}

# A value of the prefix's user registry, read from its file while Wine is not
# running (the server writes the file when it ends) and from Wine otherwise.
registry_value() {
    if session_running; then
        # Lines of "    name    REG_SZ    value"; names and values may hold spaces.
        wine reg query "HKCU\\$1" /v "$2" 2>/dev/null | tr -d '\r' |
            NAME=$2 awk -F '    ' 'tolower($2) == tolower(ENVIRON["NAME"]) { print $4 }'
        return
    fi
    KEY=$(echo "$1" | sed 's/\\/\\\\/g') NAME=$2 awk '
        BEGIN { key = "[" tolower(ENVIRON["KEY"]) "]"; name = "\"" tolower(ENVIRON["NAME"]) "\"=" }
        /^\[/ { inside = index(tolower($0), key) == 1; next }
        inside && index(tolower($0), name) == 1 { value = substr($0, length(name) + 1); gsub(/"/, "", value); print value }
    ' "$WINEPREFIX/user.reg"
}

# "desktop", "plain" (no virtual desktop, Wine draws the captions) or, in a
# prefix that neither set up, "none".
current_mode() {
    if [ "$(registry_value 'Software\Wine\Explorer' Desktop)" = Default ]; then
        echo desktop
    elif [ "$(registry_value 'Software\Wine\X11 Driver' Decorated)" = N ]; then
        echo plain
    else
        echo none
    fi
}

# Makes the prefix on the first run, with a line of dots while Wine works.
make_prefix() {
    [ ! -f "$WINEPREFIX/system.reg" ] || return 0
    say "making the Wine prefix $WINEPREFIX (once; this takes 10 to 40 s)"
    mkdir -p "$WINEPREFIX"
    started=$(date +%s)
    (wineboot -i && wineserver -w) >/dev/null 2>&1 &
    boot=$!
    while kill -0 $boot 2>/dev/null; do printf .; sleep 1; done
    wait $boot || { echo; echo "quirpad.sh: wineboot failed in $WINEPREFIX" >&2; exit 1; }
    echo " done in $(($(date +%s) - started)) s"
}

# Wine's Marlett draws the caption buttons; Liberation Mono stands in for
# "Courier New", which would otherwise be a proportional face.
install_fonts() {
    fonts=$WINEPREFIX/drive_c/windows/Fonts
    if [ ! -f "$fonts/marlett.ttf" ]; then
        if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
            mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
        else
            say "no Marlett, the caption buttons show as letters (Debian: apt-get install fonts-wine)"
        fi
    fi
    if [ "$(registry_value 'Software\Wine\Fonts\Replacements' 'Courier New')" != "Liberation Mono" ]; then
        fc-list 2>/dev/null | grep -q LiberationMono ||
            say "no Liberation Mono, the page text is not monospaced (Debian: apt-get install fonts-liberation)"
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1
    fi
}

# The virtual desktop, or none with Wine drawing the window's caption itself
# so that its system menu can be reached. Wine reads the desktop setting when
# its session starts, so a change waits for the running session to end.
set_mode() {
    [ "$(current_mode)" != "$1" ] || return 0
    ! session_running || say "waiting for the programs of $WINEPREFIX to end (quit quirpad: quirpad.sh --quit)"
    if [ "$1" = desktop ]; then
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1 || true
    else
        wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    fi
    wineserver -w
}

# Runs quirpad.exe with the given switch in the program folder.
run_program() {
    cd "$program" && wine quirpad.exe "$@"
}

# Starts quirpad.exe in the mode asked for, the default one without an ask.
# Wine runs in a session of its own, so that Ctrl+C in the terminal reaches
# this script only, which then ends the program properly.
start_program() {
    need_wine
    copy_program
    make_prefix
    set_mode "${mode:-plain}"
    install_fonts
    if [ "$(current_mode)" = desktop ]; then
        say "click into the Wine desktop window, then press Scroll Lock"
    else
        say "show quirpad with: sh \"$program/quirpad.sh\" --show (bind a key to it: quirpad.sh --install says how)"
    fi
    say "pages are kept in $program"
    trap 'say "ending quirpad"; run_program /quit >/dev/null 2>&1 || true' INT TERM
    cd "$program"
    setsid wine quirpad.exe "$@" &
    running=$!
    # A signal ends the wait early; the program's end ends the loop.
    while kill -0 $running 2>/dev/null; do wait $running || true; done
}

# A show that has to start the program keeps the prefix's mode unless asked.
show_program() {
    if session_running; then
        run_program /show
        return
    fi
    [ -n "$mode" ] || [ ! -f "$WINEPREFIX/user.reg" ] || [ "$(current_mode)" = none ] || mode=$(current_mode)
    start_program /show
}

quit_program() {
    if session_running; then run_program /quit; else say "quirpad does not run"; fi
}

# Writes one desktop entry file and announces it.
write_entry() {
    mkdir -p "$(dirname "$1")"
    cat >"$1" <<ENTRY
[Desktop Entry]
Type=Application
Name=quirpad
Comment=A scratch pad one key away
Exec=sh "$program/quirpad.sh" $2
Icon=quirpad
Terminal=false
Categories=Utility;TextEditor;
ENTRY
    echo "  $1"
}

install_program() {
    say "installing:"
    copy_program announce
    write_entry "$applications/quirpad.desktop" --show
    write_entry "$autostart/quirpad.desktop" ""
    for size in 16 32; do
        [ -f "$program/icons/quirpad-$size.png" ] || continue
        mkdir -p "$icons/${size}x$size/apps"
        cp "$program/icons/quirpad-$size.png" "$icons/${size}x$size/apps/quirpad.png"
        echo "  $icons/${size}x$size/apps/quirpad.png"
    done
    cat <<TEXT
quirpad starts at your next log-in; to start it now: sh "$program/quirpad.sh"
Bind a key to this command, Scroll Lock or any key you like:
  sh "$program/quirpad.sh" --show
  GNOME: Settings, Keyboard, View and Customise Shortcuts, Custom Shortcuts, +
  KDE:   System Settings, Shortcuts, Add New, Command or Script
  Xfce:  Settings, Keyboard, Application Shortcuts, + Add
TEXT
}

# Removes one file of the installation and announces it.
remove() {
    [ -f "$1" ] || return 0
    rm -f "$1"
    echo "  $1"
}

uninstall_program() {
    if session_running; then run_program /quit >/dev/null 2>&1 || true; wineserver -w; fi
    say "removing:"
    remove "$applications/quirpad.desktop"
    remove "$autostart/quirpad.desktop"
    for size in 16 32; do remove "$icons/${size}x$size/apps/quirpad.png"; done
    for file in quirpad.sh $program_files; do remove "$program/$file"; done
    rmdir "$program/lang" "$program/icons" 2>/dev/null || true
    if [ $purge = 1 ]; then
        [ ! -d "$data" ] || { rm -rf "$data"; echo "  $data (your pages and the Wine prefix with your settings)"; }
    elif [ -d "$data" ]; then
        say "kept your pages in $program and your settings in the Wine prefix $WINEPREFIX"
        say "(quirpad.sh --uninstall --purge deletes them)"
    fi
}

case $command in
    start) start_program ;;
    show) show_program ;;
    quit) quit_program ;;
    install) install_program ;;
    uninstall) uninstall_program ;;
esac
