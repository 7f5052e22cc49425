#!/bin/sh
# The Linux launcher package/quirpad.sh through what a desktop and its user do
# to it over time, under openbox on a private Xvfb in fresh homes: the start at
# log-in turned off the desktops' ways and a newer package installed over it,
# a newer package over a running pad, --show racing --quit, a key another X
# client holds at the start, shortcut lists that cannot be read, a prefix
# whose code page cannot hold the keyboard's letters, and a purge beside the
# user's own files. The user's files beside each path that deletes or
# rewrites are compared byte for byte.
# Usage: upgrades.sh PROGRAM_FOLDER PAGE_TEXT_EXE MENU_COMMAND_EXE DIALOG_TEXT_EXE
set -u
[ $# -eq 4 ] || { echo "usage: upgrades.sh PROGRAM_FOLDER PAGE_TEXT_EXE MENU_COMMAND_EXE DIALOG_TEXT_EXE" >&2; exit 2; }
bin=$(cd "$1" && pwd)
page_text=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
menu_command=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
dialog_text=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
launcher=$bin/quirpad.sh
[ -f "$launcher" ] || launcher=$(cd "$(dirname "$0")/../../package" && pwd)/quirpad.sh
. "$(dirname "$0")/session.sh"

# The program's message boxes and dialogs say the text.
dialog_says() { WINEPREFIX=$prefix wine "$dialog_text" 2>/dev/null | grep -qF "$1"; }
# The launcher of this home answered the show key $1 as bound, and its xbindkeys runs.
key_bound() {
    show_xbindkeys_runs && sh -c 'for a in "$1"/quirpad.*/answer; do
        [ "$(sed -n 1p "$a" 2>/dev/null)" = "$2" ] && [ -z "$(sed -n 2p "$a")" ] && exit 0; done; exit 1' - "$XDG_RUNTIME_DIR" "$1"
}
# Our xbindkeys of the show key (not a probe of a free key) runs.
show_xbindkeys_runs() { pgrep -f "xbindkeys -n -f $XDG_RUNTIME_DIR/quirpad\.[^/]*/xbindkeysrc\$" >/dev/null; }
no_show_xbindkeys() { ! show_xbindkeys_runs; }
# The program's warning box is answered, as the user does.
no_box() { ! WINEPREFIX=$prefix wine "$dialog_text" >/dev/null 2>&1; }
close_warning() {
    box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1)
    [ -z "$box" ] || { xdotool windowactivate "$box" 2>/dev/null; xdotool key Return; }
    within 10 no_box
}

# A second keyboard layout with letters that code page 1252 has not.
setxkbmap -layout us,ru

# A newer package: the same program, its launcher longer by lines at the top,
# so that a shell reading the old file from its offset would land elsewhere.
newer=$work/newer
mkdir -p "$newer"
cp -r "$bin/quirpad.exe" "$bin/lang" "$bin/icons" "$newer/"
{
    head -n 1 "$launcher"
    i=0
    while [ $i -lt 200 ]; do echo "# a line of a newer package's launcher ($i)"; i=$((i + 1)); done
    tail -n +2 "$launcher"
} >"$newer/quirpad.sh"

# --install under en_US.UTF-8 with a Russian layout beside the US one: the
# prefix's code page 1252 cannot hold Cyrillic, and --install says so (with
# no terminal, the command that makes it under a locale that can).
new_home upgrade
test_lang=${LANG:-}
export LANG=en_US.UTF-8
unset LC_ALL LC_CTYPE
sh "$launcher" --install "$bin" >"$work/install.log" 2>&1 </dev/null
check "--install succeeds" test $? = 0
check "--install under en_US says the prefix's code page cannot hold the Russian layout's letters" says "$work/install.log" \
    "code page 1252 (from the locale en_US.UTF-8) cannot hold the letters of the keyboard layout ru (code page 1251)"
check "--install under en_US names the locale that holds them" \
    says "$work/install.log" "to have them, make the prefix under ru_RU.UTF-8 instead: --uninstall --purge (it holds nothing of yours yet), then LANG=ru_RU.UTF-8 sh quirpad.sh --install"
entry=$HOME/.config/autostart/quirpad.desktop
cp "$entry" "$work/enabled.desktop"

# The start at log-in turned off each way a desktop has, then a newer
# package's --install: the entry stays as the user's tools left it.
for form in Hidden=true X-GNOME-Autostart-enabled=false removed; do
    if [ $form = removed ]; then
        rm -f "$entry"
    else
        { cat "$work/enabled.desktop"; echo "$form"; } >"$entry"
        cp "$entry" "$work/users.desktop"
    fi
    sh "$newer/quirpad.sh" --install "$newer" >"$work/upgrade.log" 2>&1 </dev/null
    check "autostart off ($form): the upgrade succeeds" test $? = 0
    if [ $form = removed ]; then
        check "autostart off ($form): the upgrade makes no entry" test ! -e "$entry"
    else
        check "autostart off ($form): the upgrade leaves the entry byte for byte" cmp -s "$entry" "$work/users.desktop"
    fi
    check "autostart off ($form): the upgrade says quirpad does not start at log-in" \
        says "$work/upgrade.log" "quirpad does not start at log-in, as you chose"
    check "autostart off ($form): the upgrade does not say it starts" sh -c '! grep -q "starts at your next log-in" "$1"' - "$work/upgrade.log"
done
check "the upgrade put the newer launcher in place" cmp -s "$program/quirpad.sh" "$newer/quirpad.sh"
# Back to the older package, for the upgrade over a running pad below.
sh "$launcher" --install "$bin" >/dev/null 2>&1 </dev/null

# "Start with Windows" reads the entry as the desktop does: turned off either
# way, choosing it turns it on (the entry --install writes); on, it removes it.
start_launcher "$work/running.log" "$program/quirpad.sh"
check "the program starts" within 60 has_pad
for form in Hidden=true X-GNOME-Autostart-enabled=false; do
    { cat "$work/enabled.desktop"; echo "$form"; } >"$entry"
    menu autostart
    check "\"Start with Windows\" sees the entry with $form as off and turns it on" \
        within 10 cmp -s "$entry" "$work/enabled.desktop"
    menu autostart
    check "\"Start with Windows\" sees the entry turned on again as on, and removes it" \
        within 10 sh -c '! test -e "$1"' - "$entry"
done

# A newer package installed over the running pad: the running launcher keeps
# its own script, the upgrade says the older one runs and how to restart it,
# and --quit ends it cleanly, printing nothing of its own but its words.
sh "$newer/quirpad.sh" --install "$newer" >"$work/running-upgrade.log" 2>&1 </dev/null
check "an upgrade over a running pad succeeds" test $? = 0
check "the upgrade says the older quirpad runs still" says "$work/running-upgrade.log" "an older quirpad runs still"
check "the upgrade says how to restart it" \
    says "$work/running-upgrade.log" "to restart it: sh '$program/quirpad.sh' --quit, then sh '$program/quirpad.sh'"
check "the upgrade put the newer launcher in place under the running one" cmp -s "$program/quirpad.sh" "$newer/quirpad.sh"
sh "$program/quirpad.sh" --quit >"$work/quit.out" 2>&1
check "--quit after the upgrade succeeds" test $? = 0
check "--quit after the upgrade ends the older launcher" within 30 ended "$started"
check "--quit ended the older pad" within 30 program_gone
check "the older launcher ran none of the newer script" sh -c '! grep -q "not found\|Syntax error\|unexpected" "$1"' - "$work/running.log"
check "the older launcher printed no Terminated at its end" sh -c '! grep -q Terminated "$1"' - "$work/running.log"
check "--quit printed nothing of its own" test ! -s "$work/quit.out"

# At a terminal the upgrade offers to restart the older pad: answered y, it
# ends it (saving) and starts the newer launcher, whose pad has its files.
start_launcher "$work/restarted-before.log" "$program/quirpad.sh"
check "before the restart: the program starts" within 60 has_pad
printf 'y\n' >"$work/restart-answer"
script -qfc "sh '$newer/quirpad.sh' --install '$newer'" /dev/null <"$work/restart-answer" >"$work/restart.log" 2>&1
check "at a terminal the upgrade offers to restart the older pad" says "$work/restart.log" "restart it now (it saves first)?"
check "answered y, the upgrade says it restarted it" says "$work/restart.log" "restarted quirpad: the new one runs"
check "answered y, the older launcher ends" within 30 ended "$started"
check "answered y, a newer pad runs with the launcher's files" within 60 program_told QUIRPAD_KEY_FILE
quit
check "the restarted pad ends with --quit" within 30 program_gone

# --show 0.05 s after --quit, ten times: each waits for the end and starts a
# whole pad again, with the launcher's files and its key, which shows it.
start_launcher "$work/race.log" "$program/quirpad.sh"
check "before the races: the program starts" within 60 has_pad
check "before the races: the key is bound" within 20 key_bound Scroll_Lock
round=1
while [ $round -le 10 ]; do
    sh "$program/quirpad.sh" --quit >"$work/race-quit.out" 2>&1 &
    quitting=$!
    sleep 0.05
    start_launcher "$work/race-$round.log" "$program/quirpad.sh" --show
    wait $quitting
    check "race $round: --quit ends with 0" test $? = 0
    check "race $round: --show shows the pad" within 60 sh -c 'xdotool search --onlyvisible --name "^quirpad - " >/dev/null 2>&1'
    check "race $round: the pad runs with the launcher's key file" program_told QUIRPAD_KEY_FILE
    check "race $round: the key is bound" within 20 key_bound Scroll_Lock
    pad=$(pad)
    focus_terminal
    check "race $round: the pad hides" within 20 hidden "$pad"
    xdotool key Scroll_Lock
    check "race $round: Scroll Lock shows it" within 10 viewable "$pad"
    round=$((round + 1))
done
quit
check "after the races --quit ends the launcher" within 30 ended "$started"

# Scroll Lock held by another X client at the start: the pad itself warns,
# naming it and a free key; "Hot key..." says so too; no xbindkeys of ours
# sits there without its key; once the other client lets go, the launcher
# binds it and Scroll Lock shows the pad.
printf '"true"\n    Scroll_Lock\n' >"$work/holder.xbindkeysrc"
xbindkeys -n -f "$work/holder.xbindkeysrc" >/dev/null 2>&1 &
holder=$!
sleep 1
start_launcher "$work/held.log" "$program/quirpad.sh"
check "held key: the program starts" within 60 has_pad
pad=$(pad)
check "held key: the pad's warning names the key" within 30 dialog_says "quirpad could not bind Scroll Lock on this desktop: another program holds it"
check "held key: the pad's warning names a free key" dialog_says "Ctrl+Alt+Q is free: choose it with"
WINEPREFIX=$prefix wine "$dialog_text" 2>/dev/null
check "held key: the launcher says it and the free key" \
    says "$work/held.log" "Scroll_Lock is not bound: another program holds it .*; no key is bound; Control+Alt+q is free"
check "held key: no xbindkeys of the launcher runs without its key" no_show_xbindkeys
check "held key: the warning closes with Return" close_warning
menu hotkey
check "held key: \"Hot key...\" opens" within 20 has_dialog
check "held key: \"Hot key...\" says the key is held and names the free one" \
    within 5 dialog_says "Scroll Lock is bound on this desktop already: another program holds it"
check "held key: \"Hot key...\" names the free key" dialog_says "Ctrl+Alt+Q is free."
xdotool windowactivate "$(hot_key_dialog)" 2>/dev/null
xdotool key Escape
check "held key: \"Hot key...\" closes" within 10 no_dialog
kill "$holder"
check "held key let go: the launcher binds it" within 20 key_bound Scroll_Lock
check "held key let go: the launcher says so" says "$work/held.log" "Scroll_Lock is bound now"
focus_terminal
check "held key let go: the pad hides" within 20 hidden "$pad"
xdotool key Scroll_Lock
check "held key let go: Scroll Lock shows the pad" within 10 viewable "$pad"
quit
check "held key: --quit ends the launcher" within 30 ended "$started"

# Shortcut lists that cannot be read (stand-ins of gsettings and xfconf-query
# that fail to read them while a file says so): a start says the key is not
# bound without claiming which is, and --uninstall names the shortcuts that
# may remain, with how to remove them, and ends with 1.
export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$HOME/.config
media=org.gnome.settings-daemon.plugins.media-keys
gnome_path=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/quirpad/
user0=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/
gsettings set $media.custom-keybinding:$user0 name Terminal
gsettings set $media.custom-keybinding:$user0 command xterm
gsettings set $media.custom-keybinding:$user0 binding '<Primary><Alt>t'
gsettings set $media custom-keybindings "['$user0']"
mkdir -p "$work/stand-ins"
cat >"$work/stand-ins/gsettings" <<STAND_IN
#!/bin/sh
[ ! -f "$work/lists-fail" ] || [ "\$1 \$3" != "get custom-keybindings" ] || exit 1
exec $(command -v gsettings) "\$@"
STAND_IN
cat >"$work/stand-ins/xfconf-query" <<STAND_IN
#!/bin/sh
# An Xfce with no shortcuts, whose list cannot be read while the file is there.
[ "\$3" = -l ] || exit 1
[ ! -f "$work/lists-fail" ]
STAND_IN
chmod +x "$work/stand-ins/gsettings" "$work/stand-ins/xfconf-query"
path=$PATH
PATH=$work/stand-ins:$PATH
gnome_binds() { [ "$(gsettings get $media.custom-keybinding:$gnome_path binding)" = "'$1'" ]; }
start_launcher "$work/gnome.log" "$program/quirpad.sh"
check "GNOME: the program starts" within 60 has_pad
check "GNOME: Scroll Lock is quirpad's custom shortcut" within 20 gnome_binds Scroll_Lock
quit
check "GNOME: --quit ends the launcher" within 30 ended "$started"
touch "$work/lists-fail"
start_launcher "$work/unread.log" "$program/quirpad.sh"
check "unreadable list: the program starts" within 60 has_pad
check "unreadable list: a start says the key is not bound and why" within 20 \
    says "$work/unread.log" "Scroll_Lock is not bound: GNOME's list of custom shortcuts cannot be read"
check "unreadable list: a start claims no state it did not read" \
    says "$work/unread.log" "quirpad's shortcut of an earlier run, if there is one, stays as it was"
check "unreadable list: a start does not say the key is unbound" \
    sh -c '! grep -q "stays unbound\|no key is bound" "$1"' - "$work/unread.log"
check "unreadable list: the pad says it could not bind the key, and why" \
    within 20 dialog_says "quirpad could not bind Scroll Lock on this desktop: GNOME's list of custom shortcuts cannot be read"
check "unreadable list: the warning closes with Return" close_warning
quit
check "unreadable list: --quit ends the launcher" within 30 ended "$started"
sh "$program/quirpad.sh" --uninstall >"$work/unread-uninstall.log" 2>&1
check "unreadable lists: --uninstall ends with 1" test $? = 1
check "unreadable lists: --uninstall names the GNOME shortcut that may remain" says "$work/unread-uninstall.log" \
    "GNOME's list of custom shortcuts cannot be read (.*): quirpad's shortcut $gnome_path, running sh '$program/quirpad.sh' --show, may remain; remove it in Settings, Keyboard"
check "unreadable lists: --uninstall names the Xfce shortcut that may remain" says "$work/unread-uninstall.log" \
    "Xfce's keyboard shortcuts cannot be read (.*): quirpad's shortcut running sh '$program/quirpad.sh' --show may remain; remove it in Xfce's Settings, Keyboard, Application Shortcuts"
rm -f "$work/lists-fail"
check "unreadable lists: the GNOME shortcut did remain, as said" gnome_binds Scroll_Lock
sh "$launcher" --install "$bin" >/dev/null 2>&1 </dev/null
sh "$program/quirpad.sh" --uninstall >"$work/read-uninstall.log" 2>&1
check "readable lists: --uninstall ends with 0" test $? = 0
check "readable lists: --uninstall removes the GNOME shortcut" says "$work/read-uninstall.log" "the GNOME shortcut $gnome_path"
check "readable lists: the user's GNOME shortcut stays" \
    test "$(gsettings get $media custom-keybindings)" = "['$user0']"
PATH=$path
unset XDG_CURRENT_DESKTOP GSETTINGS_BACKEND XDG_CONFIG_HOME

# --uninstall --purge beside the user's own files in quirpad's folders: it
# deletes the pages, the prefix and the launcher's state, naming each, and
# leaves the user's files byte for byte, naming those left. A link named as
# a page, to a file outside, stops it first (Wine deletes a link's target):
# nothing is purged then, and the settings stay for the next purge.
sh "$launcher" --install "$bin" >/dev/null 2>&1 </dev/null
start_launcher "$work/purge-run.log" "$program/quirpad.sh"
check "purge: the program starts" within 60 has_pad
pad=$(pad)
show
check "purge: --show gives the pad the focus" within 20 active_is "$pad"
xdotool type --delay 50 "a page of quirpad's"
check "purge: the typed text goes into the page" within 20 page_shows "a page of quirpad's"
quit
check "purge: --quit ends the launcher" within 30 ended "$started"
check "purge: the page is saved" page_has Main "a page of quirpad's"
data=$HOME/.local/share/quirpad
mkdir -p "$work/decoys"
printf 'my own notes\n' >"$program/notes.txt"
printf 'a copy I made\n' >"$program/Main.txt.bak"
printf 'mine too\n' >"$data/my-list.txt"
printf 'beside the language modules\n' >"$program/lang/readme.txt"
printf 'outside, reached by a link\n' >"$HOME/outside.txt"
ln -s "$HOME/outside.txt" "$program/Temp.txt"
decoys="$program/notes.txt $program/Main.txt.bak $data/my-list.txt $program/lang/readme.txt $HOME/outside.txt"
for decoy in $decoys; do cp "$decoy" "$work/decoys/$(echo "$decoy" | tr / _)"; done
cp "$program/Main.txt" "$work/decoys/page"
sh "$program/quirpad.sh" --uninstall --purge >"$work/link-purge.log" 2>&1
check "purge beside a link: --uninstall --purge ends with 1" test $? = 1
check "purge beside a link: it names the link" says "$work/link-purge.log" "^  $program/Temp.txt$"
check "purge beside a link: the file outside stays byte for byte" cmp -s "$HOME/outside.txt" "$work/decoys/$(echo "$HOME/outside.txt" | tr / _)"
check "purge beside a link: the link stays" test -L "$program/Temp.txt"
check "purge beside a link: the page stays byte for byte" cmp -s "$program/Main.txt" "$work/decoys/page"
check "purge beside a link: the prefix with the page list stays" test -f "$prefix/user.reg"
rm "$program/Temp.txt"
# The program went with the first: the package's launcher lends it for the purge.
sh "$launcher" --uninstall --purge "$bin" >"$work/purge.log" 2>&1
check "purge: --uninstall --purge ends with 0" test $? = 0
for decoy in $decoys; do
    check "purge: the user's $(basename "$decoy") stays byte for byte" cmp -s "$decoy" "$work/decoys/$(echo "$decoy" | tr / _)"
done
check "purge: the page is deleted" test ! -e "$program/Main.txt"
check "purge: the page is named as deleted" says "$work/purge.log" "^  $program/Main.txt$"
check "purge: the prefix is deleted and named" sh -c '! test -e "$1" && grep -q "^  $1 (the Wine prefix" "$2"' - "$prefix" "$work/purge.log"
check "purge: the launcher's state is deleted and named" \
    sh -c '! test -e "$1" && grep -qxF "  $1" "$2"' - "$data/launcher.state" "$work/purge.log"
check "purge: the user's files are named as left" sh -c 'grep -q "left, as they are not quirpad.s own" "$1" &&
    grep -qxF "  $2/notes.txt" "$1" && grep -qxF "  $3/my-list.txt" "$1"' - "$work/purge.log" "$program" "$data"
check "purge: the program's files are gone, the lent one too" test ! -e "$program/quirpad.exe" -a ! -e "$program/quirpad.sh"
LANG=$test_lang

# A first --install at a terminal, under en_US with the Russian layout: it
# offers the locale that holds the layout's letters, and made under it (the
# answer y), the prefix keeps it.
new_home letters
export LANG=en_US.UTF-8
printf 'y\n' >"$work/answers"
script -qfc "sh '$launcher' --install '$bin'" /dev/null <"$work/answers" >"$work/letters.log" 2>&1
check "at a terminal, --install asks whether to make the prefix under ru_RU.UTF-8" \
    says "$work/letters.log" "make the Wine prefix under ru_RU.UTF-8 instead"
check "answered y, the prefix is made under ru_RU.UTF-8" \
    grep -qx 'locale=ru_RU.UTF-8' "$HOME/.local/share/quirpad/launcher.state"
LANG=$test_lang
setxkbmap -layout us

# --pages DIR sets the pages folder (the value named after the program
# folder as the program sees it) while the folder in use holds none of the
# page list's files; once it does, the value stays and the launcher says
# that "Pages folder..." moves them.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
pages_value() {
    WINEPREFIX=$prefix wine reg query 'HKCU\SOFTWARE\tolvex\quirpad\folders' /v "$(winpath "$program")" 2>/dev/null |
        tr -d '\r' | grep -qF "REG_SZ    $(winpath "$1")"
}
sh "$launcher" --install --pages "$work/synced-a" "$bin" >"$work/pages-a.log" 2>&1 </dev/null
check "--pages with no page file yet succeeds" test $? = 0
check "--pages with no page file yet says where the pages go" says "$work/pages-a.log" "the pages are kept in $work/synced-a from now on"
check "--pages with no page file yet sets the pages folder" pages_value "$work/synced-a"
start_launcher "$work/pages-run.log" "$program/quirpad.sh"
check "--pages: the program starts" within 60 has_pad
check "--pages: a start says where the pages are kept" within 20 says "$work/pages-run.log" "pages are kept in $work/synced-a$"
quit
check "--pages: --quit ends the launcher" within 30 ended "$started"
# The page file the program keeps there.
printf 'a page in the synced folder' >"$work/synced-a/Main.txt"
sh "$launcher" --install --pages "$work/synced-b" "$bin" >"$work/pages-b.log" 2>&1 </dev/null
check "--pages beside page files succeeds" test $? = 0
check "--pages beside page files says \"Pages folder...\" moves them" says "$work/pages-b.log" \
    "the pages stay in $work/synced-a, which holds quirpad's page files: \"Pages folder...\" in quirpad's system menu moves them to $work/synced-b"
check "--pages beside page files leaves the pages folder" pages_value "$work/synced-a"
check "--pages beside page files leaves the page byte for byte" \
    test "$(cat "$work/synced-a/Main.txt")" = "a page in the synced folder"

# The display ending right after the last of 40 keys typed 30 ms apart: all
# 40 on disk at once, in the page's typing journal, and in the page file from
# the next start on.
new_home display-end
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/ending-display" >/dev/null 2>&1 &
ending_xvfb=$!
within 10 test -s "$work/ending-display"
main_display=$DISPLAY
DISPLAY=":$(cat "$work/ending-display")"
HOME=$work/wm openbox >/dev/null 2>&1 &
within 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
start_launcher "$work/display-end.log" "$launcher" "$bin"
check "display end: the program starts" within 300 has_pad
pad=$(pad)
show
check "display end: --show gives the pad the focus" within 20 active_is "$pad"
keys=abcdefghijklmnopqrstuvwxyz0123456789WXYZ
xdotool type --delay 30 "$keys"
kill "$ending_xvfb"
check "display end: the launcher ends" within 30 ended "$started"
DISPLAY=$main_display
start_launcher "$work/display-end-again.log" "$launcher" "$bin"
check "display end: the program starts again" within 60 has_pad
check "display end: all 40 keys typed 30 ms apart are in the page file" within 20 page_has Main "$keys"
quit
check "display end: --quit ends the launcher" within 30 ended "$started"

if [ $failures -ne 0 ]; then
    for log in "$work"/*.log; do echo "--- $log"; cat "$log"; done
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
