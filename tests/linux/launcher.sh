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
. "$(dirname "$0")/session.sh"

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
check "the launcher answers the program's key" within 20 sh -c 'ls "$1"/quirpad.*/answer >/dev/null 2>&1' - "$XDG_RUNTIME_DIR"

# An idle launcher starts nothing: the processes under it, looked at five
# times a second for 30 s, and its own and its watcher's CPU time.
under() {
    ps -e -o pid=,ppid=,comm= | awk -v root="$1" '
        { parent[$1] = $2; name[$1] = $3 }
        END { for (p in parent) { q = p; while ((q in parent) && q != root && q > 1) q = parent[q]; if (q == root && p != root) print p, name[p] } }'
}
cpu_ticks() {
    total=0
    for pid in $(under "$started" | awk '$2 !~ /(^wine|\.exe$)/ { print $1 }') $started; do
        ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) && total=$((total + ticks))
    done
    echo $total
}
under "$started" | sort >"$work/idle-before"
ticks_before=$(cpu_ticks)
end=$(($(date +%s) + 30))
while [ "$(date +%s)" -lt $end ]; do under "$started" >>"$work/idle-seen"; sleep 0.2; done
ticks_after=$(cpu_ticks)
sort -u "$work/idle-seen" | comm -13 "$work/idle-before" - | grep -v ' wine\| .*\.exe$' >"$work/idle-new"
echo "idle launcher over 30 s: $(wc -l <"$work/idle-new") processes started, $((ticks_after - ticks_before)) clock ticks of CPU"
check "an idle launcher starts no process in 30 s" test ! -s "$work/idle-new"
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

# A capture key chosen in "Hot key...", for the second page, is bound with
# xbindkeys to --capture: pressed in the terminal, the X clipboard's text is
# added to that page, a note says so, and the pad stays hidden with the
# terminal focused.
show
check "--show before the capture key gives the pad the focus" within 20 active_is "$pad"
choose_key "Tab ctrl+alt+c Tab Down"
check "the capture key is bound with xbindkeys" \
    within 10 sh -c 'grep -qx "    Control+Alt+c" "$1"/quirpad.*/capture.xbindkeysrc' - "$XDG_RUNTIME_DIR"
check "the capture key's binding runs --capture" \
    sh -c 'grep -qxF "\"$2\"" "$1"/quirpad.*/capture.xbindkeysrc' - "$XDG_RUNTIME_DIR" "sh '$program/quirpad.sh' --capture"
focus_terminal
check "the pad hides before the capture key" within 20 hidden "$pad"
if [ -s "$program/Info.txt" ]; then
    { cat "$program/Info.txt"; printf '\r\n'; } >"$work/captured"
else
    : >"$work/captured"
fi
printf 'from the X clipboard' >>"$work/captured"
printf 'from the X clipboard' | xclip -selection clipboard
second_after_choice
xdotool key ctrl+alt+c
note_shows() { xdotool search --onlyvisible --name '^Added to Info$' >/dev/null 2>&1; }
check "the capture key shows its note" within 10 note_shows
check "the capture key adds the X clipboard's text to the page file" within 10 cmp -s "$program/Info.txt" "$work/captured"
check "the capture key leaves the pad hidden" hidden "$pad"
check "the capture key leaves the focus with the terminal" active_is "$terminal"
note_gone() { ! note_shows; }
check "the capture key's note goes" within 10 note_gone
check "the terminal has the focus after the note" active_is "$terminal"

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

# A key another X client has grabbed (the user's own xbindkeys here) is
# refused in the dialog, and the old key goes on working. A grabbed key
# never reaches the dialog, so the other client takes it once it is typed.
printf '"true"\n    Control+Alt+j\n' >"$work/users-xbindkeysrc"
show
check "--show before a key another client holds gives the pad the focus" within 20 active_is "$pad"
menu hotkey
check "\"Hot key...\" opens its dialog for ctrl+alt+j" within 20 has_dialog
xdotool windowactivate "$(hot_key_dialog)" 2>/dev/null
xdotool key --delay 50 ctrl+alt+j
xbindkeys -n -f "$work/users-xbindkeysrc" >/dev/null 2>&1 &
users_xbindkeys=$!
sleep 1
xdotool key Return
sleep 3
check "the dialog refuses ctrl+alt+j, another client has it" has_dialog
xdotool key Escape
check "the refusing dialog closes with Escape" within 10 no_dialog
check "the launcher says another program holds the key" \
    says "$work/plain.log" "Control+Alt+j is not bound: another program holds it"
kill "$users_xbindkeys"
focus_terminal
check "the pad hides after the refusal" within 20 hidden "$pad"
xdotool key ctrl+alt+q
check "the old key still shows the pad after the refusal" within 10 viewable "$pad"
check "the old key gives the pad the focus after the refusal" within 10 active_is "$pad"
focus_terminal
check "the pad hides again after the old key" within 20 hidden "$pad"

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

# --show right after --quit (the Wine server still runs a few seconds) starts
# a whole launcher again: the key is bound and "Start with Windows" is the
# desktop's entry. A second start while it runs writes none of its files.
start_launcher "$work/before-quit.log" "$program/quirpad.sh"
check "before --quit: the program starts" within 60 has_pad
quit
check "before --show: --quit ends the launcher" within 30 ended "$started"
start_launcher "$work/show-after-quit.log" "$program/quirpad.sh" --show
check "--show right after --quit shows the pad" within 60 sh -c 'xdotool search --onlyvisible --name "^quirpad - " >/dev/null 2>&1'
check "--show right after --quit binds the key again" within 20 binding_runs
check "--show right after --quit runs the launcher" kill -0 "$started"
# "Start with Windows" is the desktop's entry only when the launcher says where it is.
check "--show right after --quit tells the program the desktop's autostart entry" program_told QUIRPAD_AUTOSTART
stamp() { stat -c '%Y %i %s' "$program/quirpad.exe" "$program/quirpad.sh"; }
stamps=$(stamp)
sleep 1
sh "$program/quirpad.sh" >"$work/second.log" 2>&1
check "a second start while one runs says it runs" says "$work/second.log" 'runs already'
sh "$launcher" "$bin" >"$work/third.log" 2>&1
check "a start from the package folder while one runs says it runs" says "$work/third.log" 'runs already'
check "starts while one runs write none of its files" test "$(stamp)" = "$stamps"
quit
check "after two starts --quit ends the launcher" within 30 ended "$started"

# The terminal closes (its pseudo-terminal gone, so a hang-up): the launcher
# stays with the program, binds a key chosen after it, and leaves nothing
# behind when quirpad ends.
mkfifo "$work/hangup-keys"
script -qfc "sh '$program/quirpad.sh'" /dev/null <"$work/hangup-keys" >"$work/hangup.log" 2>&1 &
terminal_of_launcher=$!
exec 3>"$work/hangup-keys"
check "hang-up: the program starts" within 60 has_pad
pad=$(pad)
launcher_runs() { pgrep -f "sh $program/quirpad.sh\$" >/dev/null; }
check "hang-up: the launcher runs" launcher_runs
kill -KILL "$terminal_of_launcher"
exec 3>&-
sleep 2
check "hang-up: the launcher stays" launcher_runs
check "hang-up: the program stays" has_pad
show
check "hang-up: --show gives the pad the focus" within 20 active_is "$pad"
choose_key ctrl+alt+h
check "hang-up: the key chosen after it is bound" within 10 sh -c 'grep -qx "    Control+Alt+h" "$1"/quirpad.*/xbindkeysrc' - "$XDG_RUNTIME_DIR"
focus_terminal
check "hang-up: the pad hides" within 20 hidden "$pad"
second_after_choice
xdotool key ctrl+alt+h
check "hang-up: the key chosen after it shows the pad" within 5 viewable "$pad"
quit
check "hang-up: --quit ends the launcher" within 30 sh -c '! pgrep -f "sh $1/quirpad.sh\$" >/dev/null' - "$program"
check "hang-up: nothing of the launcher is left" within 10 nothing_left

# The display ending (the log-off on Linux) ends the program at once: what
# was typed up to a moment before is in the page file. Each on a display of
# its own, with its own window manager, ended the given time after the typing.
main_display=$DISPLAY
for after in 0.2 0.5 1; do
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display-$after" >/dev/null 2>&1 &
    ending_xvfb=$!
    within 10 test -s "$work/display-$after"
    DISPLAY=":$(cat "$work/display-$after")"
    # The last with no window manager: the launcher gives the pad the focus itself.
    if [ $after != 1 ]; then
        HOME=$work/wm openbox >/dev/null 2>&1 &
        within 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
    fi
    start_launcher "$work/display-end.log" "$program/quirpad.sh"
    check "display ended $after s after typing: the program starts" within 60 has_pad
    pad=$(pad)
    show
    if [ $after != 1 ]; then
        check "display ended $after s after typing: --show gives the pad the focus" within 20 active_is "$pad"
    else
        check "with no window manager --show gives the pad the keyboard focus" \
            within 20 sh -c '[ "$(xdotool getwindowfocus)" = "$1" ]' - "$pad"
    fi
    xdotool key --delay 50 ctrl+End
    xdotool type --delay 50 " typed $after s before the end"
    sleep "$after"
    kill "$ending_xvfb"
    check "display ended $after s after typing: the launcher ends" within 30 ended "$started"
    check "display ended $after s after typing: the text is in the page file" \
        sh -c 'grep -q "$2" "$1"/*.txt' - "$program" "typed $after s before the end"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null
done
DISPLAY=$main_display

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
    "bind Scroll_Lock to this command: sh '$program/quirpad.sh' --show (your desktop's keyboard shortcut settings)"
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
# The user's own custom shortcuts, and the list's order of them, as the
# settings file holds them.
media=org.gnome.settings-daemon.plugins.media-keys
user0=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/
user1=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom1/
gsettings set $media.custom-keybinding:$user0 name Terminal
gsettings set $media.custom-keybinding:$user0 command xterm
gsettings set $media.custom-keybinding:$user0 binding '<Primary><Alt>t'
gsettings set $media.custom-keybinding:$user1 name 'Заметки'
gsettings set $media.custom-keybinding:$user1 command "sh -c 'echo \"\$HOME\" >>/dev/null'"
gsettings set $media.custom-keybinding:$user1 binding '<Super>n'
gsettings set $media custom-keybindings "['$user0', '$user1']"
users_shortcuts() {
    awk '/^\[/ { inside = ($0 ~ /custom-keybindings\/custom[01]\]$/) } inside' "$HOME/.config/glib-2.0/settings/keyfile"
    gsettings get $media custom-keybindings | tr -d "[]' " | tr , '\n' | grep -v quirpad
}
users_before=$(users_shortcuts)
users_kept() { test "$(users_shortcuts)" = "$users_before"; }
# Stand-ins: a gsettings whose reading of the list fails while the file
# "gsettings-fails" is there, and an xfconf-query on a file of
# "property<TAB>value" lines (XFCONF_STORE) that writes down its calls beside it.
mkdir -p "$work/stand-ins"
cat >"$work/stand-ins/gsettings" <<STAND_IN
#!/bin/sh
[ ! -f "$work/gsettings-fails" ] || [ "\$1 \$3" != "get custom-keybindings" ] || exit 1
exec $(command -v gsettings) "\$@"
STAND_IN
cat >"$work/stand-ins/xfconf-query" <<'STAND_IN'
#!/bin/sh
# Without a store, a desktop with no Xfce shortcuts: an empty list, no property.
store=${XFCONF_STORE:-}
[ -n "$store" ] || { [ "$3" = -l ]; exit; }
echo "$*" >>"$store.calls"
shift 2
case $1 in
    -l) awk -F '\t' '{ printf "%-50s %s\n", $1, $2 }' "$store" ;;
    -p) property=$2
        shift 2
        case ${1:-} in
            -r) awk -F '\t' -v p="$property" '$1 != p' "$store" >"$store.new" && mv "$store.new" "$store" ;;
            -n) printf '%s\t%s\n' "$property" "$5" >>"$store" ;;
            *) awk -F '\t' -v p="$property" '$1 == p { print $2; found = 1 } END { exit !found }' "$store" ;;
        esac ;;
esac
STAND_IN
chmod +x "$work/stand-ins/gsettings" "$work/stand-ins/xfconf-query"
path=$PATH
PATH=$work/stand-ins:$PATH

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
check "GNOME: the shortcut runs --show" test "$(gnome command)" = "\"sh '$program/quirpad.sh' --show\""
check "GNOME: the shortcut is named quirpad" test "$(gnome name)" = "'quirpad'"
check "GNOME: the user's shortcuts stay byte for byte after the bind" users_kept
choose_key ctrl+alt+q
check "GNOME: the chosen key replaces it within a second" soon_after_choice gnome_binds '<Control><Alt>q'
check "GNOME: the user's shortcuts stay byte for byte after a rebind" users_kept
refused_key ctrl+alt+t
check "GNOME: the launcher names the user's shortcut that has the key" \
    says "$work/timed.log" "Control+Alt+t is not bound: the GNOME shortcut 'Terminal' ('xterm') has it"
check "GNOME: the refused key leaves the old one bound" gnome_binds '<Control><Alt>q'
check "GNOME: the user's shortcuts stay byte for byte after a refusal" users_kept
touch "$work/gsettings-fails"
refused_key ctrl+alt+w
rm -f "$work/gsettings-fails"
check "GNOME: a list that cannot be read is said and not written" \
    says "$work/timed.log" "Control+Alt+w is not bound: GNOME's list of custom shortcuts cannot be read"
check "GNOME: the unread list leaves the old key bound" gnome_binds '<Control><Alt>q'
check "GNOME: the user's shortcuts stay byte for byte after a failing read" users_kept

# The capture key is a second custom shortcut of ours, bound to --capture; a
# key the user's shortcut has is refused for it too.
capture_path=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/quirpad-capture/
capture() { gsettings get org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:$capture_path "$1"; }
gnome_lists_capture() { gsettings get $media custom-keybindings | grep -q "'$capture_path'"; }
choose_key "Tab ctrl+alt+c"
check "GNOME: the capture key is a custom shortcut of its own" within 10 gnome_lists_capture
check "GNOME: the capture shortcut's key is the chosen one" within 10 sh -c '[ "$(gsettings get $1.custom-keybinding:$2 binding)" = "'"'<Control><Alt>c'"'" ]' - $media "$capture_path"
check "GNOME: the capture shortcut runs --capture" test "$(capture command)" = "\"sh '$program/quirpad.sh' --capture\""
check "GNOME: the capture shortcut is named quirpad capture" test "$(capture name)" = "'quirpad capture'"
check "GNOME: the show key stays beside the capture key" gnome_binds '<Control><Alt>q'
check "GNOME: the user's shortcuts stay byte for byte after the capture key's bind" users_kept
refused_key "Tab ctrl+alt+t"
check "GNOME: the launcher names the user's shortcut that has the capture key" \
    says "$work/timed.log" "Control+Alt+t is not bound: the GNOME shortcut 'Terminal' ('xterm') has it"
check "GNOME: the refused capture key leaves the old one bound" test "$(capture binding)" = "'<Control><Alt>c'"
check "GNOME: the user's shortcuts stay byte for byte after the capture key's refusal" users_kept

# "Start with Windows" is the entry --install made: checked, it turns it off;
# on again, it makes the same entry.
menu autostart
check "\"Start with Windows\" removes the entry --install made" within 10 sh -c '! test -e "$1"' - "$entry"
menu autostart
check "\"Start with Windows\" makes the entry again" within 10 test -f "$entry"
check "\"Start with Windows\" writes what --install writes" cmp -s "$entry" "$work/installed.desktop"
menu autostart
check "\"Start with Windows\" turned off again removes the entry" within 10 sh -c '! test -e "$1"' - "$entry"
quit
check "the first --show's launcher ends with --quit" within 30 ended "$started"
# No capture key (0) at the next start removes its shortcut.
WINEPREFIX=$prefix wine reg add 'HKCU\Software\tolvex\quirpad' /v captureKey /t REG_DWORD /d 0 /f >/dev/null 2>&1
# Timed as the first was: with no Wine server of the prefix left.
WINEPREFIX=$prefix wineserver -w
timed_show
check "GNOME: no capture key removes its shortcut from the list" within 10 sh -c '! gsettings get $1 custom-keybindings | grep -q quirpad-capture' - $media
check "GNOME: no capture key resets its shortcut's key" test "$(capture binding)" = "''"
check "GNOME: the show key stays when the capture key goes" gnome_binds '<Control><Alt>q'
check "GNOME: the user's shortcuts stay byte for byte after the capture key goes" users_kept
quit
check "a later --show's launcher ends with --quit" within 30 ended "$started"
echo "first --show after --install: $first_show ms to the pad, a later one: $shown_after ms"
check "the first --show after --install is as quick as a later one" test $first_show -le $((shown_after * 2 + 2000))

# An upgrade keeps the start at log-in off, as the user left it, and says so.
sh "$launcher" --install "$bin" >"$work/upgrade.log" 2>&1
check "an upgrade succeeds" test $? = 0
check "an upgrade keeps the start at log-in off" test ! -e "$entry"
check "an upgrade says quirpad does not start at log-in" says "$work/upgrade.log" "does not start at log-in, as you chose"
check "an upgrade writes exactly the files it names" test "$(files)" = "$(announced "$work/upgrade.log")"

# Xfce's shortcuts: the user's, one of an earlier launcher's and one of
# ours; --uninstall from no desktop (XDG_CURRENT_DESKTOP unset) removes ours.
export XFCONF_STORE=$work/xfce-shortcuts
printf '%s\t%s\n' '/commands/custom/<Primary><Alt>t' 'xfce4-terminal' '/xfwm4/custom/<Alt>F4' 'close_window_key' \
    '/commands/custom/<Super>e' 'thunar --quit' >"$XFCONF_STORE"
cp "$XFCONF_STORE" "$work/xfce-users"
printf '%s\t%s\n' '/commands/custom/Scroll_Lock' "sh \"$program/quirpad.sh\" --show" \
    '/commands/custom/<Control><Alt>q' "sh '$program/quirpad.sh' --show" \
    '/commands/custom/<Control><Alt>c' "sh '$program/quirpad.sh' --capture" >>"$XFCONF_STORE"
# A capture shortcut of an earlier run, for --uninstall to remove.
gsettings set $media.custom-keybinding:$capture_path name 'quirpad capture'
gsettings set $media.custom-keybinding:$capture_path command "sh '$program/quirpad.sh' --capture"
gsettings set $media.custom-keybinding:$capture_path binding '<Control><Alt>c'
gsettings set $media custom-keybindings "['$user0', '$gnome_path', '$capture_path', '$user1']"

# The page as the program writes it, so that its record says it is its own.
sh "$program/quirpad.sh" --append Main 'a page' >"$work/append.log" 2>&1
check "--append writes the page" page_has Main 'a page'
installed=$(announced "$work/upgrade.log")
env -u XDG_CURRENT_DESKTOP sh "$program/quirpad.sh" --uninstall >"$work/uninstall.log" 2>&1
check "--uninstall succeeds" test $? = 0
check "--uninstall deletes exactly the files --install wrote but its state" \
    test "$(echo "$installed" | grep -vxF ./.local/share/quirpad/launcher.state)" = "$(announced "$work/uninstall.log")"
check "--uninstall keeps the pages and the launcher's state" \
    test "$(files | grep -v -e '^./.local/share/quirpad/program/[^/]*\.txt$' \
        -e '^./.local/share/quirpad/program/quirpad written by [^/]*\.lst$')" = "./.local/share/quirpad/launcher.state"
check "--uninstall keeps the Main page" test -f "$program/Main.txt"
check "--uninstall keeps the prefix with the settings" test -f "$prefix/user.reg"
check "--uninstall says what it kept" says "$work/uninstall.log" "kept your pages"
check "--uninstall names the package's purge, which deletes only quirpad's own files" \
    says "$work/uninstall.log" "(quirpad.sh --uninstall --purge from the package deletes them, and only them)"
check "GNOME: --uninstall removes the shortcut from the list" sh -c '! gsettings get org.gnome.settings-daemon.plugins.media-keys custom-keybindings | grep -q quirpad'
check "GNOME: --uninstall removes the shortcut's key" test "$(gnome binding)" = "''"
check "GNOME: --uninstall removes the capture shortcut's key" test "$(capture binding)" = "''"
check "GNOME: --uninstall from no desktop keeps the user's shortcuts byte for byte" users_kept
check "Xfce: --uninstall from no desktop removes our shortcuts and keeps the user's byte for byte" \
    cmp -s "$XFCONF_STORE" "$work/xfce-users"
check "Xfce: --uninstall says it removed the shortcut" says "$work/uninstall.log" "the Xfce shortcut of"
unset XFCONF_STORE
check "--uninstall leaves no empty folder it made" \
    test -z "$(cd "$HOME" && find . -path ./.local/share/quirpad/wineprefix -prune -o -type d -empty -print)"
sh "$launcher" --install "$bin" >/dev/null 2>&1
sh "$program/quirpad.sh" --uninstall --purge >"$work/purge.log" 2>&1
check "--uninstall --purge leaves nothing" test -z "$(files)"
check "--uninstall --purge leaves no folder of its own" \
    test -z "$(cd "$HOME" && find . -mindepth 1 -type d ! -path './.config' ! -path './.config/glib-2.0*')"
unset XDG_CURRENT_DESKTOP GSETTINGS_BACKEND XDG_CONFIG_HOME
PATH=$path

# A prefix made under ru_RU.UTF-8 keeps its code page under another LANG:
# a page named in Cyrillic shows with its text when quirpad is started under
# C.UTF-8, and no page of another name is made beside it.
new_home cyrillic
test_lang=${LANG:-}
export LANG=ru_RU.UTF-8
unset LC_ALL LC_CTYPE
start_launcher "$work/ru.log" "$launcher" "$bin"
check "under ru_RU: the program starts" within 300 has_pad
quit
check "under ru_RU: --quit ends the launcher" within 30 ended "$started"
check "the launcher's state keeps the prefix's locale" grep -qx 'locale=ru_RU.UTF-8' "$HOME/.local/share/quirpad/launcher.state"
WINEPREFIX=$prefix wineserver -w
pages='HKCU\SOFTWARE\tolvex\quirpad\pages'
order=0
for page in Покупки Main Info Temp; do
    LC_ALL=ru_RU.UTF-8 WINEPREFIX=$prefix wine reg add "$pages\\$page" /v Order /t REG_DWORD /d $order /f >/dev/null 2>&1
    order=$((order + 1))
done
WINEPREFIX=$prefix wineserver -w
printf 'молоко и хлеб' | iconv -f UTF-8 -t CP1251 >"$program/Покупки.txt"
cp "$program/Покупки.txt" "$work/cyrillic-page"
export LANG=C.UTF-8
start_launcher "$work/c.log" "$program/quirpad.sh"
check "under C.UTF-8: the program starts" within 60 has_pad
# The text is that page's alone: it shows only when the name reads as it was made.
check "under C.UTF-8: the Cyrillic page shows its text" \
    within 20 sh -c 'LC_ALL=ru_RU.UTF-8 WINEPREFIX="$1" wine "$2" 2>/dev/null | iconv -f CP1251 -t UTF-8 | grep -q "молоко и хлеб"' - "$prefix" "$page_text"
quit
check "under C.UTF-8: --quit ends the launcher" within 30 ended "$started"
LANG=$test_lang
check "under C.UTF-8: the Cyrillic page file keeps its bytes" cmp -s "$program/Покупки.txt" "$work/cyrillic-page"
check "under C.UTF-8: no page file of another name is made" test -z "$(cd "$program" && ls -A | grep -v '^Покупки.txt$\|^Main.txt$\|^Info.txt$\|^Temp.txt$\|^quirpad.exe$\|^quirpad.sh$\|^lang$\|^icons$')"

# On Xfce (the stand-in xfconf-query on a file) the key is an application
# shortcut of ours: a key the user's shortcut has is refused, a new key
# replaces ours, and the user's shortcuts stay byte for byte.
export XDG_CURRENT_DESKTOP=XFCE XFCONF_STORE=$work/xfce-running
printf '%s\t%s\n' '/commands/custom/<Primary><Alt>t' 'xfce4-terminal' '/xfwm4/custom/<Alt>F4' 'close_window_key' \
    >"$XFCONF_STORE"
cp "$XFCONF_STORE" "$work/xfce-running-users"
ours="sh '$program/quirpad.sh' --show"
xfce_binds() { grep -qxF "/commands/custom/$1	$ours" "$XFCONF_STORE"; }
xfce_users_kept() { grep -vxF -e "/commands/custom/Scroll_Lock	$ours" -e "/commands/custom/<Control><Alt>e	$ours" "$XFCONF_STORE" | cmp -s - "$work/xfce-running-users"; }
path=$PATH
PATH=$work/stand-ins:$PATH
start_launcher "$work/xfce.log" "$program/quirpad.sh"
check "Xfce: the program starts" within 60 has_pad
pad=$(pad)
check "Xfce: Scroll Lock is a shortcut of ours" within 20 xfce_binds Scroll_Lock
show
check "Xfce: --show gives the pad the focus" within 20 active_is "$pad"
refused_key ctrl+alt+t
check "Xfce: the launcher names the user's shortcut that has the key" \
    says "$work/xfce.log" "Control+Alt+t is not bound: the Xfce shortcut <Primary><Alt>t (xfce4-terminal) has it"
check "Xfce: the refused key leaves Scroll Lock bound" xfce_binds Scroll_Lock
show
choose_key ctrl+alt+e
check "Xfce: the chosen key replaces ours" within 5 xfce_binds '<Control><Alt>e'
check "Xfce: the old key of ours is gone" sh -c '! grep -q "^/commands/custom/Scroll_Lock	" "$1"' - "$XFCONF_STORE"
check "Xfce: the user's shortcuts stay byte for byte" xfce_users_kept
quit
check "Xfce: --quit ends the launcher" within 30 ended "$started"
PATH=$path
unset XDG_CURRENT_DESKTOP XFCONF_STORE
WINEPREFIX=$prefix wineserver -k 2>/dev/null

# A home whose path has the characters each format quotes differently: the
# menu and autostart entries run the script with its path whole (GLib's
# launcher, with a stand-in sh that writes its arguments down), and so does
# the command the GNOME and Xfce shortcuts and xbindkeys are given. Folders
# the user made before (empty) stay after --uninstall --purge. Without Wine on
# the PATH, --install makes no prefix.
new_home 'o"d $x `b` \c %d it'"'"'s'
mkdir -p "$HOME/.config/autostart" "$HOME/.local/share/applications" "$HOME/.local/share/icons"
mkdir -p "$work/no-wine" "$work/args-sh"
for tool in /usr/bin/*; do
    case ${tool##*/} in wine*) ;; *) ln -sf "$tool" "$work/no-wine/" ;; esac
done
printf '#!/bin/sh
for a in "$@"; do printf "[%%s]\\n" "$a"; done >"%s"
' "$work/args" >"$work/args-sh/sh"
chmod +x "$work/args-sh/sh"
PATH=$work/no-wine sh "$launcher" --install "$bin" >"$work/odd-install.log" 2>&1
check "odd home: --install succeeds" test $? = 0
launched_with() {
    rm -f "$work/args"
    PATH=$work/args-sh:$PATH gio launch "$1" >/dev/null 2>&1
    within 10 test -s "$work/args" && test "$(cat "$work/args")" = "$2"
}
check "odd home: the menu entry runs the script with its path whole" \
    launched_with "$HOME/.local/share/applications/quirpad.desktop" "[$program/quirpad.sh]
[--show]"
check "odd home: the autostart entry runs the script with its path whole" \
    launched_with "$HOME/.config/autostart/quirpad.desktop" "[$program/quirpad.sh]"
show_command=$(sed -n 's/^  \(sh .* --show\)$/\1/p' "$work/odd-install.log")
check "odd home: the shortcuts' command parses to the script's path whole" \
    sh -c 'path=$2; eval "set -- $1"; [ $# -eq 3 ] && [ "$1" = sh ] && [ "$2" = "$path" ] && [ "$3" = --show ]' \
    - "$show_command" "$program/quirpad.sh"
PATH=$work/no-wine sh "$program/quirpad.sh" --uninstall --purge >"$work/odd-purge.log" 2>&1
check "odd home: --uninstall --purge leaves the user's own empty folders" \
    test -d "$HOME/.config/autostart" -a -d "$HOME/.local/share/applications" -a -d "$HOME/.local/share/icons"
check "odd home: --uninstall --purge leaves no file" test -z "$(cd "$HOME" && find . ! -type d)"
check "odd home: --uninstall --purge leaves no folder of its own" \
    test -z "$(cd "$HOME" && find . -mindepth 1 -type d ! -path ./.config ! -path ./.config/autostart ! -path ./.local ! -path ./.local/share ! -path ./.local/share/applications ! -path ./.local/share/icons)"

# Options it does not know give the usage, exit code 2 and nothing else.
for arguments in "-x" "--bogus" "--purge" "--show --quit" "--install --uninstall" "--uninstall --pages"; do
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
