#!/bin/sh
# The Linux launcher package/quirpad.sh as a user meets it: started from a
# terminal under a real window manager (openbox on a private Xvfb), in a fresh
# home folder each time, with its own Wine prefix. xdotool types and turns
# from one window to the other as the user does; the checks read the X
# windows, the page files and the files the launcher writes.
# Usage: launcher.sh PROGRAM_FOLDER FONT_PROBE_EXE PAGE_TEXT_EXE MENU_COMMAND_EXE
# The launcher is the one in PROGRAM_FOLDER (an unpacked package), else the
# source tree's.
set -u
[ $# -eq 4 ] || { echo "usage: launcher.sh PROGRAM_FOLDER FONT_PROBE_EXE PAGE_TEXT_EXE MENU_COMMAND_EXE" >&2; exit 2; }
bin=$(cd "$1" && pwd)
probe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
page_text=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
menu_command=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
launcher=$bin/quirpad.sh
[ -f "$launcher" ] || launcher=$(cd "$(dirname "$0")/../../package" && pwd)/quirpad.sh
work=$(mktemp -d)
failures=0
launchers=""
prefixes=""

cleanup() {
    for pid in $launchers; do kill "$pid" 2>/dev/null; done
    for prefix in $prefixes; do WINEPREFIX=$prefix wineserver -k 2>/dev/null; done
    for pid in ${TERMINAL_PID:-} ${OPENBOX_PID:-} ${XVFB_PID:-}; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

check() {
    what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

# Polls a condition for up to the given number of seconds.
within() {
    seconds=$1
    shift
    end=$(($(date +%s) + seconds))
    until "$@"; do
        [ "$(date +%s)" -lt "$end" ] || return 1
        sleep 0.2
    done
}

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
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
hidden() { ! viewable "$1"; }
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
# Chooses keys in the real "Hot key..." dialog of the shown pad; the time it closed in $chosen_at.
choose_key() {
    menu hotkey
    check "\"Hot key...\" opens its dialog" within 20 has_dialog
    xdotool windowactivate "$(hot_key_dialog)" 2>/dev/null
    xdotool key --delay 50 "$1"
    xdotool key Return
    check "the dialog takes $1" within 10 no_dialog
    chosen_at=$(now_ms)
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

# The default mode, first run: a window of the desktop, shown by the
# command a desktop key runs, hidden and saved when the user turns away.
# From a terminal (script(1)'s, its keys from a pipe held open), so that the
# program waits hidden after making the prefix.
new_home plain
focus_terminal
mkfifo "$work/plain-keys"
script -qfc "sh '$launcher' '$bin'" /dev/null <"$work/plain-keys" >"$work/plain.log" 2>&1 &
started=$!
launchers="$launchers $started"
exec 4>"$work/plain-keys"
check "the first run starts the program" within 300 has_pad
check "the first run says it makes the prefix, with progress" says "$work/plain.log" 'making the Wine prefix.*'
check "the first run says how long it took" says "$work/plain.log" '\.* done in [0-9]* s'
check "the first run has no virtual desktop" no_desktop
pad=$(pad)
check "the pad waits hidden" hidden "$pad"
check "the terminal keeps the focus" active_is "$terminal"
sh "$program/quirpad.sh" >"$work/again.log" 2>&1
check "a second plain start ends at once" test $? = 0
check "a second plain start says quirpad runs and how to show it" says "$work/again.log" 'runs already.*--show'

# Scroll Lock, pressed in another X client, through the launcher's xbindkeys.
check "the launcher binds the key with xbindkeys" within 20 binding_runs
xdotool key Scroll_Lock
check "Scroll Lock in the terminal shows the pad" within 20 viewable "$pad"
check "Scroll Lock in the terminal gives the pad the focus" within 20 active_is "$pad"
focus_terminal
check "the pad hides again" within 20 hidden "$pad"

show
check "--show makes the pad visible" within 20 viewable "$pad"
check "--show gives the pad the input focus" within 20 active_is "$pad"
check "Wine draws the pad's caption" undecorated "$pad"
xdotool type --delay 50 "typed under linux"
check "the typed text goes into the page" within 20 page_shows "typed under linux"
focus_terminal
check "turning to the terminal hides the pad" within 20 hidden "$pad"
check "turning away saves the typed text" within 20 page_has Main "typed under linux"

# --append adds a line to a page while the pad stays hidden, from the
# command line and from a pipe.
append() { timeout 60 sh "$program/quirpad.sh" --append "$@" 2>>"$work/append.log"; }
append Log "a line from a script"
check "--append ends with 0" test $? = 0
echo "piped into it" | append Log -
check "--append - reads the standard input" test $? = 0
check "--append writes the line to the page file" page_has Log "^a line from a script"
check "--append writes the piped line after it" page_has Log "^piped into it"
check "--append leaves the pad hidden" hidden "$pad"
check "--append leaves the focus with the terminal" active_is "$terminal"

# A key chosen in "Hot key..." works a second later; Scroll Lock no longer does.
show
check "--show before the dialog gives the pad the focus" within 20 active_is "$pad"
choose_key ctrl+alt+q
focus_terminal
check "turning away from the dialog's pad hides it" within 20 hidden "$pad"
second_after_choice
xdotool key ctrl+alt+q
check "the chosen key shows the pad a second after it was chosen" within 3 viewable "$pad"
check "the chosen key gives the pad the focus" within 10 active_is "$pad"
focus_terminal
check "the pad hides before Scroll Lock" within 20 hidden "$pad"
xdotool key Scroll_Lock
sleep 2
check "Scroll Lock no longer shows the pad" hidden "$pad"

# A pinned pad stays when the user turns away; --show fronts it with the focus.
show
check "--show before pinning gives the pad the focus" within 20 active_is "$pad"
menu pin
sleep 1
focus_terminal
check "the pinned pad stays on the screen" viewable "$pad"
show
check "--show gives a pinned pad the focus" within 10 active_is "$pad"
menu pin

show
check "a second --show shows the pad again" within 20 viewable "$pad"
check "a second --show gives it the focus" within 20 active_is "$pad"
xdotool key --delay 50 ctrl+End
xdotool type --delay 50 " and more"
check "more typed text goes into the page" within 20 page_shows "typed under linux and more"
quit
check "--quit ends the program and the launcher" within 30 ended "$started"
check "--quit saves the text" page_has Main "typed under linux and more"
check "nothing of the binding runs after quirpad ends" within 10 nothing_left

# With nothing running, --append starts the pad hidden and adds the line.
append Temp "started by an append"
check "--append with nothing running ends with 0" test $? = 0
check "--append with nothing running writes the page" page_has Temp "started by an append"
check "--append starts the pad, hidden" within 60 has_pad
check "the pad --append started stays hidden" hidden "$(pad)"
quit
check "--quit ends the pad that --append started" within 30 program_gone
exec 4>&-

# A restarted program, shown and typed into, then ended by what is named;
# the page shown after a restart is whichever the program shows first.
type_then_end() {
    how=$1
    words=" before $how"
    check "$how: the program starts" within 60 has_pad
    pad=$(pad)
    show
    check "$how: --show gives the pad the focus" within 20 active_is "$pad"
    xdotool key --delay 50 ctrl+End
    xdotool type --delay 50 "$words"
    check "$how: the typed text goes into the page" within 20 page_shows "$words"
    check "$how: the launcher runs while the program does" kill -0 "$started"
    eval "$2"
    check "$how ends the launcher" within 30 ended "$started"
    check "$how ends the program" within 30 program_gone
    check "$how saves the text" sh -c 'grep -q "$2" "$1"/*.txt' - "$program" "$words"
}

# A TERM to the launcher ends the program as --quit does.
start_launcher "$work/term.log" "$program/quirpad.sh"
type_then_end TERM 'kill -TERM $started'

# So does Ctrl+C in the terminal that started the launcher. The terminal is a
# pseudo-terminal of script(1) that reads its keys from a pipe. A job in the
# background of a script ignores Ctrl+C; one of a terminal does not, hence the
# default given back.
mkfifo "$work/keys"
env --default-signal=INT script -qfc "sh '$program/quirpad.sh'" /dev/null <"$work/keys" >"$work/ctrl-c.log" 2>&1 &
started=$!
launchers="$launchers $started"
exec 3>"$work/keys"
type_then_end Ctrl+C 'printf "\\003" >&3'
exec 3>&-

probe_log=$work/probe.log
check "the launcher's prefix gives a fixed-pitch Courier New and Marlett" \
    sh -c 'WINEPREFIX="$1" wine "$2" >"$3" 2>&1' - "$prefix" "$probe" "$probe_log"
cat "$probe_log"
WINEPREFIX=$prefix wineserver -k 2>/dev/null

# Each mode on the run that asks for it, from a fresh prefix and on a switch.
# The first, from no terminal (as from a log-in), says on the desktop that
# quirpad is being set up (notify-send, here one that writes what it is
# given) and shows the pad when it is ready.
new_home desktop
mkdir -p "$work/notify"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/notified" >"$work/notify/notify-send"
chmod +x "$work/notify/notify-send"
first=1
path=$PATH
PATH=$work/notify:$PATH
for run in ":no_desktop" "--desktop:has_desktop" ":no_desktop"; do
    option=${run%%:*}
    expected=${run#*:}
    start_launcher "$work/mode.log" "$launcher" $option "$bin"
    check "run with '$option': the program starts" within 300 has_pad
    check "run with '$option': $expected" within 20 "$expected"
    if [ $first = 1 ]; then
        check "a first start from no terminal says on the desktop it sets quirpad up" says "$work/notified" "being set up"
        check "a first start from no terminal shows the pad when it is ready" within 20 viewable "$(pad)"
        first=0
    fi
    quit
    check "run with '$option': --quit ends it" within 30 ended "$started"
done
PATH=$path

# Under Wayland, on a desktop it does not know, the launcher cannot bind the
# key: it says which command to bind and where.
export WAYLAND_DISPLAY=wayland-quirpad-test
start_launcher "$work/wayland.log" "$launcher" "$bin"
check "under Wayland the launcher says which command to bind and where" within 60 says "$work/wayland.log" \
    "bind Scroll_Lock to this command: sh \"$program/quirpad.sh\" --show (your desktop's keyboard shortcut settings)"
check "under Wayland no xbindkeys runs" no_binding
quit
check "under Wayland --quit ends it" within 30 ended "$started"
unset WAYLAND_DISPLAY
WINEPREFIX=$prefix wineserver -k 2>/dev/null

# --install and --uninstall write and delete the files they name, and no other.
new_home install
# Files outside the Wine prefix, and the settings file of GNOME's.
files() { (cd "$HOME" && find . -path ./.local/share/quirpad/wineprefix -prune -o ! -type d -print | grep -v '^./.config/glib-2.0/' | sort); }
announced() { sed -n "s|^  $HOME/|./|p" "$1" | sed 's/ (.*//' | grep -v '/wineprefix$' | sort; }
sh "$launcher" --install "$bin" >"$work/install.log" 2>&1
check "--install succeeds" test $? = 0
check "--install writes exactly the files it names" test "$(files)" = "$(announced "$work/install.log")"
check "--install makes the Wine prefix, with its progress" says "$work/install.log" '\.* done in [0-9]* s'
check "--install names the prefix" says "$work/install.log" "^  $prefix (the Wine prefix"
check "--install makes a menu entry that shows the pad" \
    grep -q "^Exec=sh \"$program/quirpad.sh\" --show$" "$HOME/.local/share/applications/quirpad.desktop"
check "--install makes a start at log-in" grep -q "^Exec=sh \"$program/quirpad.sh\"$" "$HOME/.config/autostart/quirpad.desktop"
check "--install puts the icon in the theme" test -f "$HOME/.local/share/icons/hicolor/32x32/apps/quirpad.png"
for desktop in GNOME KDE Xfce; do
    check "--install says how to bind a key in $desktop" says "$work/install.log" "$desktop:"
done
entry=$HOME/.config/autostart/quirpad.desktop
cp "$entry" "$work/installed.desktop"

# On a GNOME-family desktop the launcher binds the key as a custom shortcut,
# here in a settings file of this home's own.
export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$HOME/.config
gnome_path=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/quirpad/
gnome() { gsettings get org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:$gnome_path "$1"; }
gnome_lists_ours() { gsettings get org.gnome.settings-daemon.plugins.media-keys custom-keybindings | grep -q "'$gnome_path'"; }
gnome_binds() { [ "$(gnome binding)" = "'$1'" ]; }

# The first --show after --install, timed to the pad on the screen, then a later one.
timed_show() {
    begin=$(now_ms)
    start_launcher "$work/timed.log" "$program/quirpad.sh" --show
    within 120 sh -c 'xdotool search --onlyvisible --name "^quirpad - " >/dev/null 2>&1'
    shown_after=$(($(now_ms) - begin))
}
timed_show
first_show=$shown_after
check "the first --show after --install shows the pad" has_pad
check "GNOME: the key is a custom shortcut" within 10 gnome_lists_ours
check "GNOME: the shortcut's key is Scroll Lock" within 10 gnome_binds Scroll_Lock
check "GNOME: the shortcut runs --show" test "$(gnome command)" = "'sh \"$program/quirpad.sh\" --show'"
check "GNOME: the shortcut is named quirpad" test "$(gnome name)" = "'quirpad'"
choose_key ctrl+alt+q
check "GNOME: the chosen key replaces it within a second" soon_after_choice gnome_binds '<Control><Alt>q'

# "Start with Windows" is the entry --install made: checked, it turns it off;
# on again, it makes the same entry.
menu autostart
check "\"Start with Windows\" removes the entry --install made" within 10 sh -c '! test -e "$1"' - "$entry"
menu autostart
check "\"Start with Windows\" makes the entry again" within 10 test -f "$entry"
check "\"Start with Windows\" writes what --install writes" cmp -s "$entry" "$work/installed.desktop"
quit
check "the first --show's launcher ends with --quit" within 30 ended "$started"
# Timed as the first was: with no Wine server of the prefix left.
WINEPREFIX=$prefix wineserver -w
timed_show
quit
check "a later --show's launcher ends with --quit" within 30 ended "$started"
echo "first --show after --install: $first_show ms to the pad, a later one: $shown_after ms"
check "the first --show after --install is as quick as a later one" test $first_show -le $((shown_after * 2 + 2000))

printf 'a page' >"$program/Main.txt"
installed=$(announced "$work/install.log")
sh "$program/quirpad.sh" --uninstall >"$work/uninstall.log" 2>&1
check "--uninstall succeeds" test $? = 0
check "--uninstall deletes exactly the files --install wrote" test "$installed" = "$(announced "$work/uninstall.log")"
check "--uninstall keeps the pages" test "$(files | grep -v '^./.local/share/quirpad/program/[^/]*\.txt$')" = ""
check "--uninstall keeps the Main page" test -f "$program/Main.txt"
check "--uninstall keeps the prefix with the settings" test -f "$prefix/user.reg"
check "--uninstall says what it kept" says "$work/uninstall.log" "kept your pages"
check "--uninstall names a command that is still there" says "$work/uninstall.log" "(rm -r \"$HOME/.local/share/quirpad\" deletes them)"
check "GNOME: --uninstall removes the shortcut from the list" sh -c '! gsettings get org.gnome.settings-daemon.plugins.media-keys custom-keybindings | grep -q quirpad'
check "GNOME: --uninstall removes the shortcut's key" test "$(gnome binding)" = "''"
check "--uninstall leaves no empty folder it made" \
    test -z "$(cd "$HOME" && find . -path ./.local/share/quirpad/wineprefix -prune -o -type d -empty -print)"
sh "$launcher" --install "$bin" >/dev/null 2>&1
sh "$program/quirpad.sh" --uninstall --purge >"$work/purge.log" 2>&1
check "--uninstall --purge leaves nothing" test -z "$(files)"
check "--uninstall --purge leaves no folder of its own" \
    test -z "$(cd "$HOME" && find . -mindepth 1 -type d ! -path './.config' ! -path './.config/glib-2.0*')"
unset XDG_CURRENT_DESKTOP GSETTINGS_BACKEND XDG_CONFIG_HOME

# Options it does not know give the usage, exit code 2 and nothing else.
for arguments in "-x" "--bogus" "--purge" "--show --quit" "--install --uninstall"; do
    sh "$launcher" $arguments "$bin" >"$work/usage.out" 2>"$work/usage.err"
    code=$?
    check "'$arguments' exits with 2" test $code = 2
    check "'$arguments' gives the usage" says "$work/usage.err" '^Usage: quirpad.sh'
    check "'$arguments' starts nothing" test ! -e "$HOME/.local/share/quirpad"
done

check "openbox kept its log in a home of its own, not the caller's" test -f "$work/wm/.cache/openbox/openbox.log"

if [ $failures -ne 0 ]; then
    for log in "$work"/*.log; do echo "--- $log"; cat "$log"; done
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
