#!/bin/sh
# Starts quirpad under Wine, in a Wine prefix of its own, from a program folder
# under your data folder, so that your pages survive upgrades and rebuilds.
# Also shows or ends the running program, and installs a menu entry for it.
# While quirpad runs, the launcher binds its key on the desktop (see "The
# pad's key" below) and the program tells it the key through a file.
set -eu

usage() {
    cat <<'TEXT'
Usage: quirpad.sh [--desktop | --no-desktop] [PROGRAM_FOLDER]
       quirpad.sh --show | --quit
       quirpad.sh --append PAGE TEXT|-
       quirpad.sh --install [PROGRAM_FOLDER] | --uninstall [--purge]

With no command, starts quirpad.exe under Wine. It waits hidden until it is
shown. PROGRAM_FOLDER is where quirpad.exe and its lang folder come from
(default: the folder of this script); they are copied to
~/.local/share/quirpad/program, where your pages are kept, and run there in
the Wine prefix ~/.local/share/quirpad/wineprefix.

  --no-desktop  (the default) quirpad is a window of your own desktop: turn
                to another program and it hides and saves. While it runs,
                its key (Scroll Lock, or the one chosen in "Hot key...")
                is bound on the desktop: GNOME through gsettings, Xfce
                through xfconf-query, other X11 desktops through xbindkeys
  --desktop     run inside a 1024x768 Wine virtual desktop window instead:
                click into it, then Scroll Lock works as on Windows
  --show        show the running quirpad (start it first if it does not run)
  --quit        end the running quirpad as its close button does
  --append      add TEXT (- : the standard input) as a new line to the page
                PAGE without showing quirpad, starting it first if it does
                not run; the exit code is 0 once the line is in the page file
  --install     copy the program and this script under the data folder, make
                the Wine prefix, add a menu entry and a start at log-in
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
# --append takes its two words as they are, whatever they look like.
if [ "${1:-}" = --append ]; then
    [ $# = 3 ] || fail_usage "--append takes a page and a text (- for the standard input)"
    command=append append_page=$2 append_text=$3
    shift 3
fi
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
export WINEPREFIX="$data/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
show_command="sh \"$program/quirpad.sh\" --show"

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

# quirpad.exe itself runs in the prefix (its server outlives it a little).
program_running() {
    session_running || return 1
    for pid in $(pgrep -u "$(id -u)" -f 'quirpad\.exe'); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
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
    # Started from a menu, a key or a log-in, nobody sees the line above.
    if [ ! -t 1 ] && command -v notify-send >/dev/null; then
        notify-send -a quirpad quirpad "quirpad is being set up (once, 10 to 40 s); it shows when it is ready" >/dev/null 2>&1 || true
    fi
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

# A Windows path for a file of ours, through Wine's drive Z:.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# The pad's key. The program writes it, in the X key syntax ("Scroll_Lock",
# "Control+Alt+q"), to the file QUIRPAD_KEY_FILE names, at its start and on
# each change in "Hot key..."; a watcher here binds it to the show command
# with the desktop's own tools: GNOME's custom shortcuts (gsettings), Xfce's
# (xfconf-query), or xbindkeys on other X11 desktops. GNOME's and Xfce's
# binding stay until --uninstall, xbindkeys runs while quirpad does.
gnome_schema=org.gnome.settings-daemon.plugins.media-keys
gnome_path=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/quirpad/
xfce_channel=xfce4-keyboard-shortcuts

# A desktop of the GNOME family, whose custom shortcuts gsettings reaches
# (asked only there: gsettings elsewhere leaves a cache in the home).
has_gnome_shortcuts() {
    case ":${XDG_CURRENT_DESKTOP:-}:" in
        *:GNOME:* | *:GNOME-Classic:* | *:Unity:* | *:Budgie:*) ;;
        *) return 1 ;;
    esac
    command -v gsettings >/dev/null && gsettings list-schemas 2>/dev/null | grep -qx $gnome_schema
}

# "gnome", "xfce", "xbindkeys" or "none" (bound by hand); "wine" in Wine's desktop.
key_binder() {
    case ":${XDG_CURRENT_DESKTOP:-}:" in
        *:GNOME:* | *:GNOME-Classic:* | *:Unity:* | *:Budgie:*) ! has_gnome_shortcuts || { echo gnome; return; } ;;
        *:XFCE:*) command -v xfconf-query >/dev/null && { echo xfce; return; } ;;
    esac
    if [ -n "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${XDG_SESSION_TYPE:-}" != wayland ] &&
        command -v xbindkeys >/dev/null; then
        echo xbindkeys
    else
        echo none
    fi
}

# Where the desktop binds a key to a command by hand.
bind_place() {
    case ":${XDG_CURRENT_DESKTOP:-}:" in
        *:KDE:*) echo "KDE Plasma: System Settings, Shortcuts, Add New, Command or Script" ;;
        *:GNOME:* | *:Unity:* | *:Budgie:*) echo "GNOME: Settings, Keyboard, View and Customise Shortcuts, Custom Shortcuts, +" ;;
        *:XFCE:*) echo "Xfce: Settings, Keyboard, Application Shortcuts, + Add" ;;
        *) if [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${XDG_SESSION_TYPE:-}" != wayland ]; then
               echo "your desktop's keyboard shortcuts, or install xbindkeys (Debian: apt-get install xbindkeys)"
           else
               echo "your desktop's keyboard shortcut settings"
           fi ;;
    esac
}

# "Control+Alt+q" as GNOME and Xfce write it: "<Control><Alt>q".
desktop_key() { echo "$1" | sed 's/Control+/<Control>/; s/Alt+/<Alt>/; s/Shift+/<Shift>/; s/Mod4+/<Super>/'; }

# Our custom shortcut in GNOME's list of them, or out of it; the key, when given, bound to the show command.
bind_gnome() {
    list=$(gsettings get $gnome_schema custom-keybindings 2>/dev/null | sed "s/^@as //; s|'$gnome_path'||; s/\[, */[/; s/, *\]/]/; s/, *, */, /")
    binding=$gnome_schema.custom-keybinding:$gnome_path
    if [ -n "$1" ]; then
        gsettings set "$binding" name quirpad
        gsettings set "$binding" command "$show_command"
        gsettings set "$binding" binding "$(desktop_key "$1")"
        if [ "$list" = "[]" ] || [ -z "$list" ]; then list="['$gnome_path']"; else list=$(echo "$list" | sed "s|]\$|, '$gnome_path']|"); fi
    else
        for name in name command binding; do gsettings reset "$binding" $name 2>/dev/null || true; done
    fi
    gsettings set $gnome_schema custom-keybindings "$list"
}

# Xfce's shortcut of the show command, the old one gone first.
bind_xfce() {
    xfconf-query -c $xfce_channel -l -v 2>/dev/null | while read -r property value; do
        case $property in /commands/custom/*) [ "$value" != "$show_command" ] || xfconf-query -c $xfce_channel -p "$property" -r ;; esac
    done
    [ -z "$1" ] || xfconf-query -c $xfce_channel -p "/commands/custom/$(desktop_key "$1")" -n -t string -s "$show_command"
}

# One xbindkeys with a configuration of its own per key: a new key ends the
# one of the old key first.
bind_xbindkeys() {
    if [ -n "$xbindkeys" ]; then kill "$xbindkeys" 2>/dev/null || true; wait "$xbindkeys" 2>/dev/null || true; fi
    xbindkeys=""
    [ -n "$1" ] || return 0
    printf '"%s"\n    %s\n' "$show_command" "$1" >"$run/xbindkeysrc"
    xbindkeys -n -f "$run/xbindkeysrc" >/dev/null 2>&1 &
    xbindkeys=$!
}

bind_key() {
    case $binder in
        gnome) bind_gnome "$1" ;;
        xfce) bind_xfce "$1" ;;
        xbindkeys) bind_xbindkeys "$1" ;;
    esac
    [ $binder != wine ] || return 0
    if [ -z "$1" ]; then
        say "the key chosen in \"Hot key...\" has no name on this desktop: choose another"
    elif [ $binder = none ]; then
        say "bind $1 to this command: $show_command ($(bind_place))"
    fi
}

# Binds the key the program writes, each time it changes, until the program ends.
watch_key() {
    bound=""
    xbindkeys=""
    while kill -0 "$running" 2>/dev/null; do
        if [ -f "$run/key" ]; then
            key=$(tr -d '\r\n' <"$run/key")
            [ "$key" = "$bound" ] || { bind_key "$key"; bound=$key; }
        fi
        sleep 0.3
    done
    [ $binder != xbindkeys ] || bind_xbindkeys ""
}

# Openbox and other window managers refuse the focus to a window that takes
# it itself; they give it to one a pager or launcher asks for, as here
# (_NET_ACTIVE_WINDOW). Inside Wine's virtual desktop Wine does it itself.
front_pad() {
    if command -v xdotool >/dev/null; then
        ! xdotool search --name ' - Wine desktop$' >/dev/null 2>&1 || return 0
        tries=0
        while [ $tries -lt 30 ]; do
            window=$(xdotool search --onlyvisible --classname '^quirpad\.exe$' 2>/dev/null | head -n 1)
            [ -z "$window" ] || { xdotool windowactivate "$window" >/dev/null 2>&1 || true; return 0; }
            tries=$((tries + 1))
            sleep 0.1
        done
    elif command -v wmctrl >/dev/null; then
        sleep 0.3
        wmctrl -x -a quirpad.exe 2>/dev/null || true
    fi
}

# Starts quirpad.exe in the mode asked for, the default one without an ask.
# Wine runs in a session of its own, so that Ctrl+C in the terminal reaches
# this script only, which then ends the program properly.
start_program() {
    need_wine
    copy_program
    if [ $# = 0 ] && [ -z "$mode" ] && program_running; then
        say "quirpad runs already; show it with: $show_command"
        exit 0
    fi
    # Without a terminal to show the progress, the pad shows when it is ready.
    [ $# != 0 ] || [ -t 1 ] || [ -f "$WINEPREFIX/system.reg" ] || set -- /show
    make_prefix
    set_mode "${mode:-plain}"
    install_fonts
    # Inside Wine's virtual desktop Wine itself gives the program its key.
    binder=wine
    if [ "$(current_mode)" = desktop ]; then
        say "click into the Wine desktop window, then press Scroll Lock"
    else
        binder=$(key_binder)
        [ $binder = none ] || say "the key that shows quirpad is bound while it runs ($binder); show it also with: $show_command"
    fi
    say "pages are kept in $program"
    run=$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/quirpad.XXXXXX")
    write_entry "$run/autostart.desktop" "" >/dev/null
    export QUIRPAD_AUTOSTART QUIRPAD_AUTOSTART_ENTRY
    [ $binder = wine ] || export QUIRPAD_KEY_FILE="$(windows_path "$run/key")"
    QUIRPAD_AUTOSTART=$(windows_path "$autostart/quirpad.desktop")
    QUIRPAD_AUTOSTART_ENTRY=$(windows_path "$run/autostart.desktop")
    if [ $binder = none ]; then
        export QUIRPAD_BIND_COMMAND="$show_command" QUIRPAD_BIND_PLACE
        QUIRPAD_BIND_PLACE=$(bind_place)
    fi
    trap 'say "ending quirpad"; run_program /quit >/dev/null 2>&1 || true' INT TERM
    cd "$program"
    setsid wine quirpad.exe "$@" &
    running=$!
    watch_key &
    watcher=$!
    [ "${1:-}" != /show ] || front_pad
    # A signal ends the wait early; the program's end ends the loop.
    while kill -0 $running 2>/dev/null; do wait $running || true; done
    while kill -0 $watcher 2>/dev/null; do wait $watcher || true; done
    rm -rf "$run"
}

# A show that has to start the program keeps the prefix's mode unless asked.
show_program() {
    if session_running; then
        run_program /show
        front_pad
        return
    fi
    [ -n "$mode" ] || [ ! -f "$WINEPREFIX/user.reg" ] || [ "$(current_mode)" = none ] || mode=$(current_mode)
    start_program /show
}

# The line goes to the running program; one that does not run is started as a
# plain start would be, and goes on after the append.
append_program() {
    need_wine
    if ! program_running; then
        setsid sh "$source_dir/quirpad.sh" </dev/null >/dev/null 2>&1 &
        tries=0
        until program_running; do
            tries=$((tries + 1))
            [ $tries -lt 3000 ] || { echo "quirpad.sh: quirpad did not start" >&2; exit 1; }
            sleep 0.1
        done
    fi
    cd "$program" && exec wine quirpad.exe /append "$append_page" "$append_text"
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
Exec=sh "$program/quirpad.sh"${2:+ $2}
Icon=quirpad
Terminal=false
Categories=Utility;TextEditor;
ENTRY
    echo "  $1"
}

install_program() {
    say "installing:"
    copy_program announce
    # The prefix now, with its progress here, so that the first show is quick.
    if command -v wine >/dev/null && ! session_running; then
        make_prefix
        [ "$(current_mode)" != none ] || set_mode plain
        install_fonts
        wineserver -w
        echo "  $WINEPREFIX (the Wine prefix, kept with your settings by --uninstall)"
    fi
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
While it runs, Scroll Lock (or the key chosen in "Hot key...") shows it: the
launcher binds the key with GNOME's or Xfce's shortcuts, or xbindkeys on other
X11 desktops. Where it cannot (KDE Plasma under Wayland, say), bind the key to
  $show_command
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
    # The desktop's shortcut of the show command.
    if has_gnome_shortcuts && gsettings get $gnome_schema custom-keybindings 2>/dev/null | grep -q "'$gnome_path'"; then
        bind_gnome ""
        echo "  the GNOME shortcut $gnome_path"
    fi
    if case ":${XDG_CURRENT_DESKTOP:-}:" in *:XFCE:*) true ;; *) false ;; esac &&
        command -v xfconf-query >/dev/null && xfconf-query -c $xfce_channel -l -v 2>/dev/null | grep -qF "$show_command"; then
        bind_xfce ""
        echo "  the Xfce shortcut of $show_command"
    fi
    if [ $purge = 1 ]; then
        [ ! -d "$data" ] || { rm -rf "$data"; echo "  $data (your pages and the Wine prefix with your settings)"; }
    elif [ -d "$data" ]; then
        say "kept your pages in $program and your settings in the Wine prefix $WINEPREFIX"
        if [ -f "$0" ]; then
            say "(sh \"$0\" --uninstall --purge deletes them)"
        else
            say "(rm -r \"$data\" deletes them)"
        fi
    fi
    # The folders it made, where they are empty now.
    for folder in "$program/lang" "$program/icons" "$program" "$data" "$applications" "$autostart" \
        "$icons/16x16/apps" "$icons/16x16" "$icons/32x32/apps" "$icons/32x32" "$icons" "$(dirname "$icons")" \
        "$(dirname "$data")" "$(dirname "$(dirname "$data")")" "$(dirname "$autostart")"; do
        rmdir "$folder" 2>/dev/null || true
    done
}

case $command in
    start) start_program ;;
    show) show_program ;;
    quit) quit_program ;;
    append) append_program ;;
    install) install_program ;;
    uninstall) uninstall_program ;;
esac
