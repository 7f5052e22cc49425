# The launcher's tests' session: a private Xvfb with openbox and an xterm to
# turn to, fresh homes, the checks and the helpers that read the X windows
# and the files. Sourced by each test after it has set bin, page_text and
# menu_command; everything it starts ends with the test.
work=$(mktemp -d)
launchers=""
prefixes=""

cleanup() {
    for pid in $launchers; do kill "$pid" 2>/dev/null; done
    for prefix in $prefixes; do WINEPREFIX=$prefix wineserver -k 2>/dev/null; done
    for pid in ${TERMINAL_PID:-} ${OPENBOX_PID:-} ${XVFB_PID:-}; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
. "$(dirname "$0")/../support/checks.sh"

# A display of our own with a window manager and a terminal to turn to.
displayfile=$work/display
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
XVFB_PID=$!
within 10 test -s "$displayfile" || { echo "FAILED: no Xvfb"; exit 1; }
export DISPLAY=":$(cat "$displayfile")"
# Openbox writes its log under its home: one of its own, not the caller's.
mkdir -p "$work/wm"
HOME=$work/wm openbox >/dev/null 2>&1 &
OPENBOX_PID=$!
within 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || { echo "FAILED: no openbox"; exit 1; }
xterm -title other-client >/dev/null 2>&1 &
TERMINAL_PID=$!
within 10 sh -c 'xdotool search --name "^other-client$" >/dev/null' || { echo "FAILED: no xterm"; exit 1; }
terminal=$(xdotool search --name '^other-client$' | head -n 1)

# A fresh home folder, as a new user has.
new_home() {
    HOME=$work/$1
    mkdir -p "$HOME"
    export HOME
    unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP GSETTINGS_BACKEND WAYLAND_DISPLAY XDG_SESSION_TYPE
    # The launcher's session folder, where the binding's files live.
    XDG_RUNTIME_DIR=$work/$1-runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    program=$HOME/.local/share/quirpad/program
    prefix=$HOME/.local/share/quirpad/wineprefix
    prefixes="$prefixes $prefix"
}

# The launcher started in the background as from a terminal; its pid in $started.
start_launcher() {
    log=$1
    shift
    sh "$@" >"$log" 2>&1 &
    started=$!
    launchers="$launchers $started"
}

pad() { xdotool search --name '^quirpad - ' 2>/dev/null | head -n 1; }
has_pad() { [ -n "$(pad)" ]; }
has_desktop() { xdotool search --name ' - Wine desktop$' >/dev/null 2>&1; }
no_desktop() { ! has_desktop; }
ended() { ! kill -0 "$1" 2>/dev/null; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# With no window (an empty id) xwininfo would wait for a click: neither.
viewable() { [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
hidden() { [ -n "$1" ] && ! viewable "$1"; }
page_has() { grep -q "$2" "$program/$1.txt" 2>/dev/null; }
# The keys typed have reached the page shown.
page_shows() { WINEPREFIX=$prefix wine "$page_text" 2>/dev/null | grep -q "$1"; }
# No window of the program is left in the prefix.
program_gone() { ! WINEPREFIX=$prefix wine "$page_text" >/dev/null 2>&1; }
# Wine draws the caption itself: it asks the window manager for no decorations.
undecorated() { xprop -id "$1" _MOTIF_WM_HINTS | grep -q '= 0x3, 0x[0-9a-f]*, 0x0,'; }
says() { grep -q "$2" "$1"; }
focus_terminal() { xdotool windowactivate "$terminal" 2>/dev/null; within 10 active_is "$terminal"; }
show() { timeout 60 sh "$program/quirpad.sh" --show >>"$work/show.log" 2>&1; }
quit() { timeout 60 sh "$program/quirpad.sh" --quit >>"$work/quit.log" 2>&1; }
menu() { WINEPREFIX=$prefix wine "$menu_command" "$1" 2>/dev/null; }
# xbindkeys with the configuration of this home's launcher.
binding_runs() { pgrep -f "xbindkeys .*$XDG_RUNTIME_DIR" >/dev/null; }
no_binding() { ! binding_runs; }
nothing_left() { ! pgrep -f "$XDG_RUNTIME_DIR" >/dev/null && [ -z "$(ls -A "$XDG_RUNTIME_DIR")" ]; }
hot_key_dialog() { xdotool search --onlyvisible --name '^Hot key$' 2>/dev/null | head -n 1; }
has_dialog() { [ -n "$(hot_key_dialog)" ]; }
no_dialog() { [ -z "$(hot_key_dialog)" ]; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Chooses keys in the real "Hot key..." dialog of the shown pad; the time it
# closed in $chosen_at. "Tab ctrl+alt+c" is a capture key: Tab goes to its control.
choose_key() {
    menu hotkey
    check "\"Hot key...\" opens its dialog" within 20 has_dialog
    xdotool windowactivate "$(hot_key_dialog)" 2>/dev/null
    xdotool key --delay 50 $1
    xdotool key Return
    check "the dialog takes $1" within 10 no_dialog
    chosen_at=$(now_ms)
}
# Chooses a key the desktop has for something else: the dialog stays.
refused_key() {
    menu hotkey
    check "\"Hot key...\" opens its dialog for $1" within 20 has_dialog
    xdotool windowactivate "$(hot_key_dialog)" 2>/dev/null
    xdotool key --delay 50 $1
    xdotool key Return
    sleep 3
    check "the dialog refuses $1, the desktop has it" has_dialog
    xdotool key Escape
    check "the refusing dialog closes with Escape" within 10 no_dialog
}
# Polls a condition until about a second (1.5 s) has gone since the key was chosen.
soon_after_choice() {
    until "$@"; do
        [ $(($(now_ms) - chosen_at)) -lt 1500 ] || return 1
        sleep 0.1
    done
}
# Waits until a second has gone since the key was chosen.
second_after_choice() { while [ $(($(now_ms) - chosen_at)) -lt 1000 ]; do sleep 0.05; done; }
# The program of this home's prefix runs with the launcher's variable $1.
program_told() {
    for pid in $(pgrep -f 'quirpad\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" &&
            tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -q "^$1=" && return 0
    done
    return 1
}
