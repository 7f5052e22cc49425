#!/bin/sh
# Starts quirpad under Wine, in a Wine prefix of its own, from a program folder
# under your data folder, so that your pages survive upgrades and rebuilds.
# Also shows or ends the running program, and installs a menu entry for it.
# While quirpad runs, the launcher binds its key on the desktop (see "The
# pad's key" below) and the program tells it the key through a file.
set -eu

usage() {
    cat <<'TEXT'
Usage: quirpad.sh [--desktop | --no-desktop] [--pages DIR] [PROGRAM_FOLDER]
       quirpad.sh --show [--pages DIR] | --quit | --capture
       quirpad.sh --append PAGE TEXT|-
       quirpad.sh --install [--pages DIR] [PROGRAM_FOLDER] | --uninstall [--purge]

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
  --capture     add the clipboard's text to the capture key's page, as that
                key does (the launcher binds the key chosen for it in
                "Hot key..." to this command), starting quirpad hidden first
                if it does not run; the exit code is 0 once it is added
  --append      add TEXT (- : the standard input) as a new line to the page
                PAGE without showing quirpad, starting it first if it does
                not run; the exit code is 0 once the line is in the page file
  --install     copy the program and this script under the data folder, make
                the Wine prefix, add a menu entry and a start at log-in
  --pages DIR   keep the pages in DIR (a synced folder, say) from now on,
                when the pages folder holds none of quirpad's pages yet;
                otherwise "Pages folder..." in quirpad's menu moves them
  --uninstall   remove what --install added and the program, keeping your
                pages and settings; with --purge, delete those too

Ctrl+C or a TERM signal to a running quirpad.sh ends quirpad as --quit does.
TEXT
}

fail_usage() {
    line "quirpad.sh: $1" >&2
    usage >&2
    exit 2
}

# A line as it is (echo would take a backslash in a path for an escape).
line() { printf "%s\n" "$*"; }
say() { line "quirpad.sh: $*"; }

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
pages_dir=""
while [ $# -gt 0 ]; do
    arg=$1
    shift
    case $arg in
        --pages)
            [ $# -gt 0 ] && [ -n "$1" ] || fail_usage "--pages takes a folder"
            pages_dir=$1
            shift ;;
        --desktop) mode=desktop ;;
        --no-desktop) mode=plain ;;
        --show | --quit | --capture | --install | --uninstall)
            [ $command = start ] || fail_usage "$arg and --$command cannot go together"
            command=${arg#--} ;;
        --purge) purge=1 ;;
        -h | --help) usage; exit 0 ;;
        -*) fail_usage "unknown option $arg" ;;
        *) source_dir=$(cd "$arg" 2>/dev/null && pwd) || { line "quirpad.sh: no folder $arg" >&2; exit 1; } ;;
    esac
done
[ $purge = 0 ] || [ $command = uninstall ] || fail_usage "--purge goes with --uninstall only"
case $command in start | show | install) ;; *) [ -z "$pages_dir" ] || fail_usage "--pages goes with a start, --show or --install" ;; esac

data=${XDG_DATA_HOME:-$HOME/.local/share}/quirpad
program=$data/program
applications=${XDG_DATA_HOME:-$HOME/.local/share}/applications
icons=${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor
autostart=${XDG_CONFIG_HOME:-$HOME/.config}/autostart
state=$data/launcher.state

# Whether quirpad runs changes under one lock, so that a --show during a
# --quit waits for the end and then starts it whole (key, watcher and all),
# and two starts never run two pads. A folder made atomically with the
# holder's pid in it: a lock file's descriptor would be inherited by the
# Wine server and the watcher, which outlive the command. Waiters take it in
# the order they came, each by a ticket file named after its time and pid;
# a holder or waiter that died leaves its place to the next.
lock=$data/launcher.lock
locked=0
take_lock() {
    [ $locked = 0 ] || return 0
    mkdir -p "$data"
    ticket=launcher.wait.$(date +%s%N).$$
    : >"$data/$ticket"
    tries=0
    while :; do
        for waiting in $(cd "$data" && ls -d launcher.wait.* 2>/dev/null); do
            kill -0 "${waiting##*.}" 2>/dev/null || rm -f "$data/$waiting"
        done
        if [ "$(cd "$data" && ls -d launcher.wait.* 2>/dev/null | sort | head -n 1)" = "$ticket" ]; then
            mkdir "$lock" 2>/dev/null && break
            holder=$(cat "$lock/pid" 2>/dev/null || true)
            if [ -n "$holder" ] && ! kill -0 "$holder" 2>/dev/null; then rm -rf "$lock"; continue; fi
        fi
        tries=$((tries + 1))
        [ $tries -lt 6000 ] || { rm -f "$data/$ticket"; say "another quirpad.sh has held $lock for 5 minutes: going on without it"; return 0; }
        sleep 0.05
    done
    line $$ >"$lock/pid"
    rm -f "$data/$ticket"
    locked=1
    trap drop_lock EXIT
}
drop_lock() {
    [ $locked = 1 ] || return 0
    rm -rf "$lock"
    locked=0
}

# The lock first of all, before the rest of this script is read: commands
# given in an order take it in that order.
case $command in
    start | show | append | capture) take_lock ;;
    quit) [ ! -d "$data" ] || take_lock ;;
esac

export WINEPREFIX="$data/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A word for sh (and for GLib's command lines, which parse as sh does).
sh_quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
show_command="sh $(sh_quote "$program/quirpad.sh") --show"
capture_command="sh $(sh_quote "$program/quirpad.sh") --capture"
# Earlier launchers wrote the command so; their desktop shortcuts are ours too.
earlier_show_command="sh \"$program/quirpad.sh\" --show"

# The launcher's state: lines "name=value"; "locale" the one the prefix was
# made with, "folder" each folder --install made (top first).
state_values() { [ ! -f "$state" ] || sed -n "s/^$1=//p" "$state"; }

need_wine() {
    command -v wine >/dev/null || { line "quirpad.sh: Wine is not installed (Debian: apt-get install wine wine32:i386)" >&2; exit 1; }
}

# Makes a folder with the missing ones above it, each noted in $made_folders
# (top first), so that --install can record which are its own.
made_folders=""
make_folder() {
    folder=$1
    missing=""
    while [ ! -d "$folder" ]; do
        missing="$folder
$missing"
        folder=$(dirname "$folder")
    done
    mkdir -p "$1"
    made_folders=$made_folders$missing
}

# Copies a file beside its place and renames it over the old one: a running
# launcher reads its script as it goes, and Wine maps the running program's
# file, so both keep the old file whole. Usage: replace_file FROM TO
replace_file() {
    cp "$1" "$2.new" && mv -f "$2.new" "$2" || { rm -f "$2.new"; line "quirpad.sh: $2 cannot be written" >&2; exit 1; }
}

# Copies the program and this script into the program folder; prints each
# file it writes when asked to. Nothing to copy when run from there.
program_files="quirpad.exe lang/by.dll lang/ru.dll icons/quirpad-16.png icons/quirpad-32.png"
copy_program() {
    [ -f "$source_dir/quirpad.exe" ] || { line "quirpad.sh: no quirpad.exe in $source_dir" >&2; exit 1; }
    make_folder "$program"
    if [ ! "$0" -ef "$program/quirpad.sh" ]; then
        replace_file "$0" "$program/quirpad.sh"
        [ "${1:-}" != announce ] || line "  $program/quirpad.sh"
    fi
    [ ! "$source_dir" -ef "$program" ] || return 0
    for file in $program_files; do
        [ -f "$source_dir/$file" ] || continue
        make_folder "$(dirname "$program/$file")"
        replace_file "$source_dir/$file" "$program/$file"
        [ "${1:-}" != announce ] || line "  $program/$file"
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
    # The file doubles each backslash of names and values.
    KEY=$(line "$1" | sed 's/\\/\\\\/g') NAME=$(line "$2" | sed 's/\\/\\\\/g') awk '
        BEGIN { key = "[" tolower(ENVIRON["KEY"]) "]"; name = "\"" tolower(ENVIRON["NAME"]) "\"=" }
        /^\[/ { inside = index(tolower($0), key) == 1; next }
        inside && index(tolower($0), name) == 1 { value = substr($0, length(name) + 1); gsub(/"/, "", value); gsub(/\\\\/, "\\", value); print value }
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
    make_folder "$WINEPREFIX"
    started=$(date +%s)
    (wineboot -i && wineserver -w) >/dev/null 2>&1 &
    boot=$!
    while kill -0 $boot 2>/dev/null; do printf .; sleep 1; done
    wait $boot || { echo; line "quirpad.sh: wineboot failed in $WINEPREFIX" >&2; exit 1; }
    line " done in $(($(date +%s) - started)) s"
    set_state locale "$LC_ALL"
}

# Sets one value of the launcher's state, the others kept.
set_state() {
    { [ ! -f "$state" ] || grep -v "^$1=" "$state"; line "$1=$2"; } >"$state.new" && mv -f "$state.new" "$state"
}

# Wine takes the code page of the page names and texts from the locale it
# starts under: the prefix keeps the one it was made with, whatever LANG a
# start has (autostart, the menu and a terminal often differ). A prefix of an
# earlier launcher has it only in its registry ("ru-RU"), from its last run.
use_prefix_locale() {
    made=$(state_values locale)
    if [ -z "$made" ] && [ -f "$WINEPREFIX/user.reg" ]; then
        made=$(sed -n 's/^"LocaleName"="\([a-z]*\)-\([A-Z]*\)"$/\1_\2.UTF-8/p' "$WINEPREFIX/user.reg" | head -n 1)
        [ -z "$made" ] || set_state locale "$made"
    fi
    LC_ALL=${made:-${LC_ALL:-${LC_CTYPE:-${LANG:-C.UTF-8}}}}
    export LC_ALL
    # "ru_RU.UTF-8" is "ru_RU.utf8" in locale -a.
    normal=$(line "$LC_ALL" | sed 's/\.[Uu][Tt][Ff]-*8$/.utf8/')
    [ ! -f "$WINEPREFIX/user.reg" ] || locale -a 2>/dev/null | sed 's/\.[Uu][Tt][Ff]-*8$/.utf8/' | grep -qxF "$normal" ||
        say "the Wine prefix was made under the locale $LC_ALL, which this system lacks: page names in other letters than English ones may read wrong (Debian: dpkg-reconfigure locales)"
}

# Said at --install of a prefix whose locale has no language, so no code page
# beyond the Western one: page names in other letters cannot be written.
tell_locale() {
    case $LC_ALL in
        C | C.* | POSIX) say "the Wine prefix uses the locale $LC_ALL: page names can hold only Western European letters; for others (Cyrillic, say) remove it (--uninstall --purge) and --install again with LANG set to your language (LANG=ru_RU.UTF-8)" ;;
    esac
}

# The ANSI code page Wine takes from a locale's language ("ru_RU.UTF-8":
# 1251); C, POSIX and the Western languages have 1252.
code_page_of() {
    language=${1%%[_.@]*}
    case $language in
        ru | be | uk | bg | sr | mk) echo 1251 ;;
        pl | cs | sk | hu | ro | hr | sl | sq | bs) echo 1250 ;;
        el) echo 1253 ;;
        tr | az) echo 1254 ;;
        he) echo 1255 ;;
        ar | fa | ur) echo 1256 ;;
        et | lv | lt) echo 1257 ;;
        vi) echo 1258 ;;
        th) echo 874 ;;
        ja) echo 932 ;;
        ko) echo 949 ;;
        zh) case $1 in zh_TW* | zh_HK*) echo 950 ;; *) echo 936 ;; esac ;;
        *) echo 1252 ;;
    esac
}

# The code page a locale's letters need: none for English's (and C's), which
# every code page holds.
letters_page() {
    case $1 in
        C | C.* | POSIX | en | en_* | en.*) echo any ;;
        *) code_page_of "$1" ;;
    esac
}

# A keyboard layout of X's ("ru", "ua") as the locale of its language.
layout_locale() {
    case $1 in
        us | gb | au | ca | ie | nz | za) echo en_US.UTF-8 ;;
        ua) echo uk_UA.UTF-8 ;; by) echo be_BY.UTF-8 ;; rs) echo sr_RS.UTF-8 ;; cz) echo cs_CZ.UTF-8 ;;
        si) echo sl_SI.UTF-8 ;; gr) echo el_GR.UTF-8 ;; il) echo he_IL.UTF-8 ;; ara) echo ar_EG.UTF-8 ;;
        ir) echo fa_IR.UTF-8 ;; ee) echo et_EE.UTF-8 ;; vn) echo vi_VN.UTF-8 ;; jp) echo ja_JP.UTF-8 ;;
        cn) echo zh_CN.UTF-8 ;; kr) echo ko_KR.UTF-8 ;; al) echo sq_AL.UTF-8 ;; ba) echo bs_BA.UTF-8 ;;
        *) printf '%s_%s.UTF-8\n' "$1" "$(line "$1" | tr a-z A-Z)" ;;
    esac
}

# The user's letters whose code page is not the prefix's: lines "WHERE
# LOCALE", for their LANG ("LANG") and each keyboard layout X has
# ("layout ru"). The user's locale is the one this command started under.
foreign_letters() {
    prefix_page=$(code_page_of "$LC_ALL")
    case $(letters_page "$user_locale") in any | "$prefix_page") ;; *) line "LANG=$user_locale $user_locale" ;; esac
    [ -n "${DISPLAY:-}" ] && command -v setxkbmap >/dev/null || return 0
    for layout in $(setxkbmap -query 2>/dev/null | sed -n 's/^layout: *//p' | tr , ' '); do
        wanted=$(layout_locale "$layout")
        case $(letters_page "$wanted") in any | "$prefix_page") ;; *) line "layout $layout $wanted" ;; esac
    done
}

# At --install: the letters the prefix's code page cannot hold are said (the
# pad refuses them), and the choice of a code page that holds them offered:
# asked at a terminal before a new prefix is made, told otherwise.
check_letters() {
    foreign=$(foreign_letters)
    [ -n "$foreign" ] || return 0
    first=$(line "$foreign" | head -n 1)
    wanted=${first##* }
    where=$(line "$foreign" | sed 's/ [^ ]*$//' | sed 's/^layout /the keyboard layout /' | paste -sd, - | sed 's/,/, /g')
    say "the Wine prefix's code page $(code_page_of "$LC_ALL") (from the locale $LC_ALL) cannot hold the letters of $where (code page $(code_page_of "$wanted")): quirpad refuses them in page names and texts"
    normal=$(line "$wanted" | sed 's/\.[Uu][Tt][Ff]-*8$/.utf8/')
    if ! locale -a 2>/dev/null | sed 's/\.[Uu][Tt][Ff]-*8$/.utf8/' | grep -qxF "$normal"; then
        say "this system lacks the locale $wanted for them (Debian: dpkg-reconfigure locales), then: --uninstall --purge, and LANG=$wanted sh quirpad.sh --install"
    elif [ "${1:-}" = new ] && [ -t 0 ] && [ -t 1 ]; then
        printf "quirpad.sh: make the Wine prefix under %s instead, with code page %s for those letters? [y/N] " "$wanted" "$(code_page_of "$wanted")"
        read -r answer || answer=""
        case $answer in
            [yY]*) LC_ALL=$wanted; export LC_ALL; say "the Wine prefix is made under $LC_ALL" ;;
            *) say "the Wine prefix is made under $LC_ALL, as it was" ;;
        esac
    elif [ "${1:-}" = new ]; then
        say "to have them, make the prefix under $wanted instead: --uninstall --purge (it holds nothing of yours yet), then LANG=$wanted sh quirpad.sh --install"
    else
        say "to have them, make the prefix under $wanted instead: --uninstall --purge (your pages and settings go with it), then LANG=$wanted sh quirpad.sh --install"
    fi
}

# Sets a value of the prefix's registry; a failure is said.
add_registry_value() {
    wine reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1 || {
        line "quirpad.sh: the value $2 of $1 could not be written in $WINEPREFIX (wine reg add failed)" >&2
        return 1
    }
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
        add_registry_value 'HKCU\Software\Wine\Fonts\Replacements' 'Courier New' 'Liberation Mono' || true
    fi
}

# The virtual desktop, or none with Wine drawing the window's caption itself
# so that its system menu can be reached. Wine reads the desktop setting when
# its session starts, so a change waits for the running session to end.
set_mode() {
    [ "$(current_mode)" != "$1" ] || return 0
    # The lock goes while this waits: the --quit it asks for takes it.
    relock=$locked
    if session_running; then
        drop_lock
        say "waiting for the programs of $WINEPREFIX to end (quit quirpad: quirpad.sh --quit)"
    fi
    if [ "$1" = desktop ]; then
        add_registry_value 'HKCU\Software\Wine\Explorer' Desktop Default || exit 1
        add_registry_value 'HKCU\Software\Wine\Explorer\Desktops' Default 1024x768 || exit 1
        wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1 || true
    else
        wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
        add_registry_value 'HKCU\Software\Wine\X11 Driver' Decorated N || exit 1
    fi
    wineserver -w
    [ $relock = 0 ] || take_lock
}

# Waits (up to a minute) for quirpad and each launcher of this data folder to
# end: a launcher's xbindkeys holds the key until it has.
until_ended() {
    tries=0
    while program_running || launcher_running; do
        tries=$((tries + 1))
        [ $tries -lt 600 ] || { say "quirpad has not ended within a minute"; return 1; }
        sleep 0.1
    done
}

# A launcher notes its pid and data folder in its session folder.
launcher_running() {
    for note in "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}"/quirpad.*/launcher; do
        [ -f "$note" ] || continue
        [ "$(sed -n 2p "$note")" = "$data" ] && kill -0 "$(sed -n 1p "$note")" 2>/dev/null && return 0
    done
    return 1
}

# The pages folder of this copy: a value of the prefix's registry named after
# the program folder as the program sees it, its data the folder; without it
# the program folder. --pages sets it only while the folder in use holds none
# of quirpad's page files: the program moves pages ("Pages folder..." in its
# system menu), never the launcher.
folders_key='HKCU\SOFTWARE\tolvex\quirpad\folders'

# The names of the page list's pages, one a line (Wine prints them in the
# prefix's locale).
listed_pages() {
    wine reg query 'HKCU\SOFTWARE\tolvex\quirpad\pages' 2>/dev/null | tr -d '\r' |
        awk '{ key = tolower($0); head = "hkey_current_user\\software\\tolvex\\quirpad\\pages\\"
               if (index(key, head) == 1) print substr($0, length(head) + 1) }'
}

# True when the folder holds a page file of the list's, or, for names that
# cannot be compared here (letters other than ASCII), any text file.
holds_page_files() {
    pages=$(listed_pages)
    [ -n "$pages" ] || return 1
    if line "$pages" | LC_ALL=C grep -q '[^ -~]'; then
        for file in "$1"/*.txt; do [ ! -e "$file" ] || return 0; done
        return 1
    fi
    printf '%s\n' "$pages" | while IFS= read -r name; do [ ! -e "$1/$name.txt" ] || exit 1; done && return 1
    return 0
}

# The pages folder in use, as a path of this system where it is one (drive
# Z:), else as the program sees it.
pages_folder() {
    folder=$(registry_value "${folders_key#HKCU\\}" "$(windows_path "$program")")
    case $folder in
        "") line "$program" ;;
        [Zz]:*) line "${folder#??}" | tr '\\' / ;;
        *) line "$folder" ;;
    esac
}

set_pages_folder() {
    [ -n "$pages_dir" ] || return 0
    if program_running; then
        say "quirpad runs: --pages is not taken (quit it first: sh $(sh_quote "$program/quirpad.sh") --quit)" >&2
        return 0
    fi
    mkdir -p "$pages_dir" && pages_dir=$(cd "$pages_dir" && pwd) || { line "quirpad.sh: no folder $pages_dir" >&2; exit 1; }
    name=$(windows_path "$program")
    current=$(registry_value "${folders_key#HKCU\\}" "$name")
    current_dir=$(pages_folder)
    [ -n "$current" ] || current_dir=$program
    case $current in "" | [Zz]:*) ;; *) current_dir="" ;; esac
    if [ -n "$current_dir" ] && [ "$current_dir" -ef "$pages_dir" ]; then
        say "the pages are kept in $pages_dir already"
    elif [ -z "$current_dir" ] || holds_page_files "$current_dir"; then
        say "the pages stay in ${current_dir:-$current}, which holds quirpad's page files: \"Pages folder...\" in quirpad's system menu moves them to $pages_dir"
    else
        add_registry_value "$folders_key" "$name" "$(windows_path "$pages_dir")" || exit 1
        say "the pages are kept in $pages_dir from now on"
    fi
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
        *:KDE:*) line "KDE Plasma: System Settings, Shortcuts, Add New, Command or Script" ;;
        *:GNOME:* | *:Unity:* | *:Budgie:*) line "GNOME: Settings, Keyboard, View and Customise Shortcuts, Custom Shortcuts, +" ;;
        *:XFCE:*) line "Xfce: Settings, Keyboard, Application Shortcuts, + Add" ;;
        *) if [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${XDG_SESSION_TYPE:-}" != wayland ]; then
               line "your desktop's keyboard shortcuts, or install xbindkeys (Debian: apt-get install xbindkeys)"
           else
               line "your desktop's keyboard shortcut settings"
           fi ;;
    esac
}

# "Control+Alt+q" as GNOME and Xfce write it: "<Control><Alt>q".
desktop_key() { line "$1" | sed 's/Control+/<Control>/; s/Alt+/<Alt>/; s/Shift+/<Shift>/; s/Mod4+/<Super>/'; }

# An awk function: one key as GNOME or Xfce writes it ("<Primary><Alt>T"),
# in one spelling, so that two ways of writing a key compare equal.
accelerator_awk='
function key(a,   n, i, j, m, t, rest) {
    a = tolower(a)
    gsub(/<(primary|ctrl)>/, "<control>", a)
    gsub(/<mod4>/, "<super>", a)
    n = 0
    while (match(a, /^<[^>]*>/)) { m[++n] = substr(a, 1, RLENGTH); a = substr(a, RLENGTH + 1) }
    for (i = 2; i <= n; i++) for (j = i; j > 1 && m[j - 1] > m[j]; j--) { t = m[j]; m[j] = m[j - 1]; m[j - 1] = t }
    rest = ""
    for (i = 1; i <= n; i++) rest = rest m[i]
    return rest a
}'

# True when the two keys are the same key.
same_key() { A=$1 B=$2 awk "$accelerator_awk"' BEGIN { exit !(key(ENVIRON["A"]) == key(ENVIRON["B"])) }'; }

# A GVariant string, as gsettings takes it.
gvariant_string() { printf "'%s'" "$(printf '%s' "$1" | sed "s/[\\\\']/\\\\&/g")"; }

# GNOME's keys of its own, in the schemas this system has, and which of them
# holds the key ("org.gnome.desktop.wm.keybindings close").
gnome_keys="org.gnome.desktop.wm.keybindings org.gnome.shell.keybindings org.gnome.mutter.keybindings $gnome_schema"
gnome_holder() {
    schemas=$(gsettings list-schemas 2>/dev/null)
    for schema in $gnome_keys; do
        line "$schemas" | grep -qxF "$schema" || continue
        gsettings list-recursively "$schema" 2>/dev/null | WANTED=$1 awk "$accelerator_awk"'
            { rest = $0
              while (match(rest, /'"'"'[^'"'"']+'"'"'/)) {
                  word = substr(rest, RSTART + 1, RLENGTH - 2); rest = substr(rest, RSTART + RLENGTH)
                  if (word ~ /^(<[^>]*>)*[^<> ]+$/ && key(word) == key(ENVIRON["WANTED"])) { print "GNOME'"'"'s key " $1 " " $2 " has it"; exit }
              } }'
    done | head -n 1
}

# The files and settings of a named key of ours: "show" (the key file
# QUIRPAD_KEY_FILE names, GNOME's shortcut "quirpad") or another ("capture":
# capture.key, "quirpad capture").
key_file() { if [ "$1" = show ]; then line "$run/key"; else line "$run/$1.key"; fi; }
answer_file() { if [ "$1" = show ]; then line "$run/answer"; else line "$run/$1.answer"; fi; }
gnome_path_of() { if [ "$1" = show ]; then line "$gnome_path"; else line "${gnome_path%/}-$1/"; fi; }

# A custom shortcut of ours (GNOME_PATH, named GNOME_NAME) in GNOME's list of
# them, or out of it; KEY, when given, bound to COMMAND. The user's shortcuts
# stay as they are: a list that cannot be read is not written, and a key one
# of them (or GNOME itself) has is refused, the reason in $refusal.
# Usage: bind_gnome GNOME_PATH GNOME_NAME KEY COMMAND
bind_gnome() {
    our_path=$1
    our_name=$2
    shift 2
    list=$(gsettings get $gnome_schema custom-keybindings 2>/dev/null) || {
        refusal="GNOME's list of custom shortcuts cannot be read (gsettings get $gnome_schema custom-keybindings failed)"
        return 1
    }
    # "@as []" or "['/a/', '/b/']"; the paths of settings hold no quotes or commas.
    others=$(line "$list" | sed 's/^@as //' | tr -d "[]' " | tr , '\n' | grep -vxF "$our_path" | grep . || true)
    # Nothing of ours to remove: the list stays as it is, unwritten.
    [ -n "$1" ] || line "$list" | grep -qF "'$our_path'" || return 0
    binding=$gnome_schema.custom-keybinding:$our_path
    if [ -n "$1" ]; then
        wanted=$(desktop_key "$1")
        for other in $others; do
            if same_key "$(gsettings get "$gnome_schema.custom-keybinding:$other" binding 2>/dev/null | tr -d "'")" "$wanted"; then
                refusal="the GNOME shortcut $(gsettings get "$gnome_schema.custom-keybinding:$other" name 2>/dev/null) ($(gsettings get "$gnome_schema.custom-keybinding:$other" command 2>/dev/null)) has it"
                return 1
            fi
        done
        holder=$(gnome_holder "$wanted")
        [ -z "$holder" ] || { refusal=$holder; return 1; }
        gsettings set "$binding" name "$(gvariant_string "$our_name")" &&
            gsettings set "$binding" command "$(gvariant_string "$2")" &&
            gsettings set "$binding" binding "$(gvariant_string "$wanted")" ||
            { refusal="GNOME did not take the shortcut (gsettings set failed)"; return 1; }
        others="$others $our_path"
    else
        for name in name command binding; do
            gsettings reset "$binding" $name 2>/dev/null ||
                { refusal="GNOME did not reset the shortcut (gsettings reset failed)"; return 1; }
        done
    fi
    new_list=""
    for path in $others; do new_list="$new_list${new_list:+, }'$path'"; done
    gsettings set $gnome_schema custom-keybindings "@as [$new_list]" ||
        { refusal="GNOME did not take the list of custom shortcuts (gsettings set failed)"; return 1; }
}

# Xfce's shortcut of COMMAND, the old one of it gone first (also one of
# EARLIER, the form an earlier launcher wrote). A key another shortcut has is
# refused, the reason in $refusal.
# Usage: bind_xfce KEY COMMAND [EARLIER]
bind_xfce() {
    ours=$2
    earlier=${3:-$2}
    shortcuts=$(xfconf-query -c $xfce_channel -l -v 2>/dev/null) || {
        refusal="Xfce's keyboard shortcuts cannot be read (xfconf-query -c $xfce_channel -l -v failed)"
        return 1
    }
    # Lines "property  value"; ours are the commands of the command.
    if [ -n "$1" ]; then
        holder=$(line "$shortcuts" | WANTED=$(desktop_key "$1") OURS=$ours EARLIER=$earlier awk "$accelerator_awk"'
            $1 ~ "^/(commands|xfwm4)/custom/" {
                value = $0; sub(/^[^ ]+ +/, "", value)
                if (value == ENVIRON["OURS"] || value == ENVIRON["EARLIER"]) next
                name = $1; sub(/^\/[^\/]+\/custom\//, "", name)
                if (key(name) == key(ENVIRON["WANTED"])) { print "the Xfce shortcut " name " (" value ") has it"; exit }
            }')
        [ -z "$holder" ] || { refusal=$holder; return 1; }
    fi
    line "$shortcuts" | while read -r property value; do
        case $property in
            /commands/custom/*)
                [ "$value" != "$ours" ] && [ "$value" != "$earlier" ] ||
                    xfconf-query -c $xfce_channel -p "$property" -r || exit 1 ;;
        esac
    done || { refusal="Xfce did not let quirpad's old shortcut go (xfconf-query -r failed)"; return 1; }
    [ -z "$1" ] || xfconf-query -c $xfce_channel -p "/commands/custom/$(desktop_key "$1")" -n -t string -s "$ours" ||
        { refusal="Xfce did not take the shortcut (xfconf-query failed)"; return 1; }
}

# One xbindkeys with a configuration of its own per key: a new key ends the
# one of the old key first. Its configuration's command is a line in double
# quotes, run by sh. A key another X client has grabbed is refused (xbindkeys
# says so within a moment, and runs on without it), and the old key is bound
# again.
# Usage: bind_xbindkeys NAME KEY COMMAND (the pid in $xbindkeys_NAME).
bind_xbindkeys() {
    eval "running_xbindkeys=\${xbindkeys_$1:-}"
    if [ -n "$running_xbindkeys" ]; then
        kill "$running_xbindkeys" 2>/dev/null || true
        wait "$running_xbindkeys" 2>/dev/null || true
    fi
    eval "xbindkeys_$1="
    [ -n "$2" ] || return 0
    if [ "$1" = show ]; then rc=$run/xbindkeysrc; else rc=$run/$1.xbindkeysrc; fi
    printf '"%s"\n    %s\n' "$3" "$2" >"$rc"
    stdbuf -oL xbindkeys -n -f "$rc" >"$rc.out" 2>&1 &
    eval "xbindkeys_$1=$!"
    tries=0
    while [ $tries -lt 10 ] && ! grep -q "can't" "$rc.out"; do sleep 0.1; tries=$((tries + 1)); done
    grep -q "can't" "$rc.out" || return 0
    # Without its key it would only sit there.
    eval "bind_xbindkeys $1 '' ''"
    refusal="another program holds it (xbindkeys could not grab it)"
    eval "old=\${bound_$1:-}"
    [ "$2" = "$old" ] || [ -z "$old" ] || bind_xbindkeys "$1" "$old" "$3" || true
    return 1
}

# Binds the named key to COMMAND (an empty KEY unbinds it); false with the
# reason in $refusal when the desktop has it for something else or cannot
# be asked. Usage: bind_key NAME KEY COMMAND
bind_key() {
    refusal=""
    earlier=$3
    [ "$1" != show ] || earlier=$earlier_show_command
    if [ "$1" = show ]; then gnome_name=quirpad; else gnome_name="quirpad $1"; fi
    case $binder in
        gnome) bind_gnome "$(gnome_path_of "$1")" "$gnome_name" "$2" "$3" || return 1 ;;
        xfce) bind_xfce "$2" "$3" "$earlier" || return 1 ;;
        xbindkeys) bind_xbindkeys "$1" "$2" "$3" || return 1 ;;
    esac
    [ $binder != wine ] || return 0
    # The capture key's empty line is none: its binding is gone now.
    if [ -z "$2" ] && [ "$1" != show ]; then
        return 0
    elif [ -z "$2" ]; then
        say "the key chosen in \"Hot key...\" has no name on this desktop: choose another"
    elif [ $binder = none ]; then
        say "bind $2 to this command: $3 ($(bind_place))"
    fi
}

# The answer to the program, one file written whole: the key, then nothing
# when it is bound or what holds it otherwise, then a free key (or nothing)
# the program suggests instead. Usage: answer_key NAME KEY REFUSAL [FREE]
answer_key() {
    answer=$(answer_file "$1")
    printf '%s\n%s\n%s\n' "$2" "$3" "${4:-}" >"$answer.new" && mv -f "$answer.new" "$answer"
}

# True when no other X client has grabbed KEY: a throwaway xbindkeys tries
# it. Without X or xbindkeys there is no grab to check.
x_key_free() {
    [ -n "${DISPLAY:-}" ] && command -v xbindkeys >/dev/null || return 0
    probe_rc=$run/probe.xbindkeysrc
    printf '"true"\n    %s\n' "$1" >"$probe_rc"
    stdbuf -oL xbindkeys -n -f "$probe_rc" >"$probe_rc.out" 2>&1 &
    probe=$!
    tries=0
    while [ $tries -lt 10 ] && ! grep -q "can't" "$probe_rc.out"; do sleep 0.1; tries=$((tries + 1)); done
    kill $probe 2>/dev/null
    wait $probe 2>/dev/null
    held=0
    ! grep -q "can't" "$probe_rc.out" || held=1
    rm -f "$probe_rc" "$probe_rc.out"
    [ $held = 0 ]
}

# True when the desktop's shortcuts (GNOME's own and custom ones, Xfce's)
# leave KEY free, those of quirpad aside, and X does too.
key_is_free() {
    wanted=$(desktop_key "$1")
    case $binder in
        gnome)
            list=$(gsettings get $gnome_schema custom-keybindings 2>/dev/null) || return 1
            for other in $(line "$list" | sed 's/^@as //' | tr -d "[]' " | tr , '\n' |
                grep -vxF -e "$gnome_path" -e "$(gnome_path_of capture)" || true); do
                ! same_key "$(gsettings get "$gnome_schema.custom-keybinding:$other" binding 2>/dev/null | tr -d "'")" "$wanted" ||
                    return 1
            done
            [ -z "$(gnome_holder "$wanted")" ] || return 1 ;;
        xfce)
            shortcuts=$(xfconf-query -c $xfce_channel -l -v 2>/dev/null) || return 1
            line "$shortcuts" | WANTED=$wanted awk "$accelerator_awk"'
                $1 ~ "^/(commands|xfwm4)/custom/" { name = $1; sub(/^\/[^\/]+\/custom\//, "", name); if (key(name) == key(ENVIRON["WANTED"])) found = 1 }
                END { exit found }' || return 1 ;;
    esac
    x_key_free "$1"
}

# A key to suggest instead of a held one: the first of a few that the
# program can take and that the desktop and X leave free, neither the held
# one nor the other key of quirpad's. Usage: free_key NAME HELD
free_key() {
    if [ "$1" = show ]; then eval "other=\${bound_capture:-}"; else eval "other=\${bound_show:-}"; fi
    eval "current=\${bound_$1:-}"
    # Each X probe takes up to a second, and "Hot key..." waits 5 s for the answer.
    tried=0
    for candidate in Scroll_Lock Control+Alt+q Control+Alt+n Control+Alt+Insert Control+Shift+F12 Control+Mod4+q; do
        for taken in "$2" "$other" "$current"; do
            [ -z "$taken" ] || ! same_key "$(desktop_key "$candidate")" "$(desktop_key "$taken")" || continue 2
        done
        [ $tried -lt 3 ] || return 0
        tried=$((tried + 1))
        key_is_free "$candidate" && { line "$candidate"; return; }
    done
}

# A key another X client holds is tried again every few seconds while it is
# asked for: a touch of this file wakes the watcher.
retry_file() { line "$run/$1.retry"; }
retry_later() { (sleep 5; [ ! -d "$run" ] || : >"$(retry_file "$1")") >/dev/null 2>&1 & }

# Binds the named key the program writes when it differs from the one asked
# for last; a key asked for again (the file's answer taken) is answered
# again. Usage: take_key NAME COMMAND
take_key() {
    file=$(key_file "$1")
    [ -f "$file" ] || return 0
    key=$(tr -d '\r\n' <"$file")
    # Nothing bound yet in this run: a binding of an earlier one (GNOME's and
    # Xfce's stay) is replaced, or removed for none.
    eval "asked=\${asked_$1:-} bound=\${bound_$1:-} known=\${bound_$1+yes}"
    retry=0
    if [ -f "$(retry_file "$1")" ]; then
        rm -f "$(retry_file "$1")"
        # A retry of the key still asked for, not yet bound.
        [ "$key" != "$asked" ] || [ "$key" = "$bound" ] || retry=1
    fi
    [ $retry = 1 ] || [ "$key" != "$asked" ] || [ ! -f "$(answer_file "$1")" ] || return 0
    eval "asked_$1=\$key"
    refusal=""
    free=""
    if [ $retry = 1 ]; then
        # Looked at with a probe first: the binding's own xbindkeys starts only for a free key.
        if x_key_free "$key" && bind_key "$1" "$key" "$2"; then
            eval "bound_$1=\$key"
            say "$key is bound now: the program that held it let it go"
            answer_key "$1" "$key" "" || say "the answer to quirpad cannot be written in $run"
        else
            retry_later "$1"
        fi
        return 0
    fi
    if { [ "$key" = "$bound" ] && [ "$known" = yes ]; } || bind_key "$1" "$key" "$2"; then
        eval "bound_$1=\$key"
    else
        # GNOME's and Xfce's shortcut of an earlier run stays: unread, it is not known.
        if [ -n "$bound" ]; then
            stays="the key stays $bound"
        elif [ $binder = gnome ] || [ $binder = xfce ]; then
            stays="quirpad's shortcut of an earlier run, if there is one, stays as it was"
        else
            stays="no key is bound"
        fi
        [ -z "$key" ] || free=$(free_key "$1" "$key")
        say "$key is not bound: $refusal; $stays${free:+; $free is free}"
        # Held by an X client, it may be let go; the desktop's own shortcuts
        # are the user's to change.
        # Only at the start: a key refused in "Hot key..." is not the program's.
        [ $binder != xbindkeys ] || [ -z "$key" ] || [ "$known" = yes ] || retry_later "$1"
    fi
    answer_key "$1" "$key" "$refusal" "$free" || say "the answer to quirpad cannot be written in $run"
}

# The keys the program writes, each bound to its command.
take_keys() { take_key show "$show_command"; take_key capture "$capture_command"; }

# The xbindkeys of each key end with the program.
end_xbindkeys() { [ $binder != xbindkeys ] || { bind_xbindkeys show "" ""; bind_xbindkeys capture "" ""; }; }

# Binds the keys each time the program writes them, until the launcher ends
# the watch (end_watch). It waits on the run folder's changes (inotifywait) and
# starts nothing while nothing changes. A failing command is told and the
# watcher goes on; a hang-up of the terminal leaves it (and xbindkeys) running.
watch_key() {
    trap '' HUP
    set +e
    if command -v inotifywait >/dev/null; then
        # "Watches established." comes once the watch is set: a key written
        # before it is taken then. end_watch ends inotifywait with a TERM, which
        # sh reports as "Terminated" on the pipeline's standard error: that
        # goes nowhere, the watcher's own errors to the launcher's.
        {
            sh -c 'echo $$ >"$1/watch"; exec inotifywait -m -e close_write -e moved_to -e delete --format %f "$1" 2>&1' \
                - "$run" 2>&3 | {
                while IFS= read -r change; do take_keys; done
                end_xbindkeys
            } 2>&3
        } 3>&2 2>/dev/null
    else
        say "inotify-tools is not installed (Debian: apt-get install inotify-tools): the key is looked for three times a second"
        while kill -0 "$running" 2>/dev/null; do take_keys; sleep 0.3; done
        end_xbindkeys
    fi
}

# Ends the watcher once the program has ended.
end_watch() {
    while kill -0 "$watcher" 2>/dev/null; do
        [ ! -s "$run/watch" ] || kill "$(cat "$run/watch")" 2>/dev/null || true
        sleep 0.1
    done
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
            # With no window manager to ask, the focus is given directly.
            [ -z "$window" ] || { xdotool windowactivate "$window" >/dev/null 2>&1 ||
                xdotool windowfocus "$window" >/dev/null 2>&1 || true; return 0; }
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
    [ -f "$source_dir/quirpad.exe" ] || { line "quirpad.sh: no quirpad.exe in $source_dir" >&2; exit 1; }
    take_lock
    # A running program's files are never written over: a start in its mode
    # ends here, one in the other mode waits for it to end (set_mode).
    if program_running && { [ -z "$mode" ] || [ "$(current_mode)" = "$mode" ]; }; then
        say "quirpad runs already; show it with: $show_command"
        exit 0
    fi
    # Without a terminal to show the progress, the pad shows when it is ready.
    [ $# != 0 ] || [ -t 1 ] || [ -f "$WINEPREFIX/system.reg" ] || set -- /show
    make_prefix
    set_mode "${mode:-plain}"
    copy_program
    install_fonts
    set_pages_folder
    # Inside Wine's virtual desktop Wine itself gives the program its key.
    binder=wine
    if [ "$(current_mode)" = desktop ]; then
        say "click into the Wine desktop window, then press Scroll Lock"
    else
        binder=$(key_binder)
        [ $binder = none ] || say "the key that shows quirpad is bound while it runs ($binder); show it also with: $show_command"
    fi
    say "pages are kept in $(pages_folder)"
    run=$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/quirpad.XXXXXX")
    printf '%s\n%s\n' $$ "$data" >"$run/launcher"
    write_entry "$run/autostart.desktop" "" >/dev/null
    export QUIRPAD_AUTOSTART QUIRPAD_AUTOSTART_ENTRY
    if [ $binder != wine ]; then
        export QUIRPAD_KEY_FILE QUIRPAD_KEY_ANSWER QUIRPAD_CAPTURE_KEY_FILE QUIRPAD_CAPTURE_KEY_ANSWER
        QUIRPAD_KEY_FILE=$(windows_path "$(key_file show)")
        QUIRPAD_KEY_ANSWER=$(windows_path "$(answer_file show)")
        QUIRPAD_CAPTURE_KEY_FILE=$(windows_path "$(key_file capture)")
        QUIRPAD_CAPTURE_KEY_ANSWER=$(windows_path "$(answer_file capture)")
    fi
    # The end of the X display (the log-off here) ends the program at once:
    # typing is saved after a short pause, so little is lost then.
    export QUIRPAD_SAVE_PAUSE_MS=100
    QUIRPAD_AUTOSTART=$(windows_path "$autostart/quirpad.desktop")
    QUIRPAD_AUTOSTART_ENTRY=$(windows_path "$run/autostart.desktop")
    if [ $binder = none ]; then
        export QUIRPAD_BIND_COMMAND="$show_command" QUIRPAD_BIND_PLACE
        QUIRPAD_BIND_PLACE=$(bind_place)
    fi
    trap 'say "ending quirpad"; run_program /quit >/dev/null 2>&1 || true' INT TERM
    # The terminal closed: the launcher stays with the program, without it.
    trap 'exec >/dev/null 2>&1 </dev/null' HUP
    cd "$program"
    setsid wine quirpad.exe "$@" &
    running=$!
    watch_key &
    watcher=$!
    # Running, it is found by the next command; then the lock goes.
    while ! program_running && kill -0 $running 2>/dev/null; do sleep 0.1; done
    drop_lock
    [ "${1:-}" != /show ] || front_pad
    # A signal ends the wait early; the program's end ends the loop.
    while kill -0 $running 2>/dev/null; do wait $running || true; done
    end_watch
    rm -rf "$run"
}

# A show that has to start the program keeps the prefix's mode unless asked.
show_program() {
    take_lock
    if program_running; then
        run_program /show
        drop_lock
        front_pad
        return
    fi
    [ -n "$mode" ] || [ ! -f "$WINEPREFIX/user.reg" ] || [ "$(current_mode)" = none ] || mode=$(current_mode)
    start_program /show
}

# A program that does not run is started as a plain start would be, hidden,
# and goes on after the request.
start_hidden() {
    need_wine
    take_lock
    running_now=0
    ! program_running || running_now=1
    # The start takes the lock itself, and starts nothing when another
    # command's start came first.
    drop_lock
    if [ $running_now = 0 ]; then
        setsid sh "$source_dir/quirpad.sh" </dev/null >/dev/null 2>&1 &
        tries=0
        until program_running; do
            tries=$((tries + 1))
            [ $tries -lt 3000 ] || { echo "quirpad.sh: quirpad did not start" >&2; exit 1; }
            sleep 0.1
        done
    fi
}

# The line goes to the running program, or the clipboard's text (the capture key's command).
append_program() {
    start_hidden
    cd "$program" && exec wine quirpad.exe /append "$append_page" "$append_text"
}
capture_program() {
    start_hidden
    cd "$program" && exec wine quirpad.exe /capture
}

# Ends quirpad and waits for it and its launcher to end, under the lock.
quit_program() {
    [ ! -d "$data" ] || take_lock
    code=0
    if program_running; then
        run_program /quit && until_ended || code=$?
    else
        say "quirpad does not run"
    fi
    drop_lock
    return $code
}

# The script as the first word of a desktop entry's Exec: in double quotes,
# with \ " ` $ escaped, then the value's own escapes (\ doubled) and % doubled.
exec_script() {
    printf '"%s"' "$(printf '%s' "$program/quirpad.sh" | sed 's/[\\"`$]/\\&/g')" | sed 's/\\/\\\\/g; s/%/%%/g'
}

# Writes one desktop entry file (beside it, then renamed over it) and announces it.
write_entry() {
    make_folder "$(dirname "$1")"
    cat >"$1.new" <<ENTRY
[Desktop Entry]
Type=Application
Name=quirpad
Comment=A scratch pad one key away
Exec=sh $(exec_script)${2:+ $2}
Icon=quirpad
Terminal=false
Categories=Utility;TextEditor;
ENTRY
    mv -f "$1.new" "$1"
    printf "  %s\n" "$1"
}

# How the autostart entry is: "on", "absent", or the line of its [Desktop
# Entry] group that turns it off the desktop's way: "Hidden=true" (the XDG
# way, Xfce's "Session and Startup") or "X-GNOME-Autostart-enabled=false"
# (GNOME's tools). The program reads it the same way (app/LauncherLink.cpp).
autostart_state() {
    [ -f "$autostart/quirpad.desktop" ] || { echo absent; return; }
    awk '
        /^\[/ { inside = ($0 == "[Desktop Entry]"); next }
        inside && /^Hidden[ \t]*=[ \t]*true[ \t]*$/ { print "Hidden=true"; off = 1; exit }
        inside && /^X-GNOME-Autostart-enabled[ \t]*=[ \t]*false[ \t]*$/ { print "X-GNOME-Autostart-enabled=false"; off = 1; exit }
        END { if (!off) print "on" }
    ' "$autostart/quirpad.desktop"
}

# An older quirpad that runs on over an upgrade keeps its files (replace_file):
# it is said, and restarted when the user at the terminal wants it.
tell_running() {
    line "quirpad.sh: an older quirpad runs still, as it was: the new one starts at its next start"
    if [ -t 0 ] && [ -t 1 ]; then
        printf "quirpad.sh: restart it now (it saves first)? [y/N] "
        read -r answer || answer=""
        case $answer in
            [yY]*)
                if quit_program; then
                    setsid sh "$program/quirpad.sh" </dev/null >/dev/null 2>&1 &
                    say "restarted quirpad: the new one runs"
                    return
                fi ;;
        esac
    fi
    say "to restart it: sh $(sh_quote "$program/quirpad.sh") --quit, then sh $(sh_quote "$program/quirpad.sh")"
}

# A first install makes the start at log-in; an upgrade keeps it as the user
# left it (on or off with "Start with Windows").
install_program() {
    # Installed before: by this launcher (its state says so) or an earlier
    # one (its menu entry is there); a start without --install is neither.
    upgrade=0
    [ "$(state_values installed)" != yes ] && [ ! -f "$applications/quirpad.desktop" ] || upgrade=1
    running_before=0
    ! program_running || running_before=1
    say "installing:"
    copy_program announce
    # The prefix now, with its progress here, so that the first show is quick.
    if [ -f "$WINEPREFIX/system.reg" ]; then check_letters; else check_letters new; fi
    if command -v wine >/dev/null && ! session_running; then
        make_prefix
        [ "$(current_mode)" != none ] || set_mode plain
        install_fonts
        wineserver -w
        line "  $WINEPREFIX (the Wine prefix, kept with your settings by --uninstall)"
    fi
    if [ -n "$pages_dir" ] && command -v wine >/dev/null && [ -f "$WINEPREFIX/system.reg" ]; then
        set_pages_folder
    elif [ -n "$pages_dir" ]; then
        say "--pages is not taken: Wine is not installed" >&2
    fi
    write_entry "$applications/quirpad.desktop" --show
    # Turned off the desktop's way, the entry stays as the user's tools left it.
    autostart_was=$(autostart_state)
    if [ "$autostart_was" = on ] || { [ $upgrade = 0 ] && [ "$autostart_was" = absent ]; }; then
        write_entry "$autostart/quirpad.desktop" ""
        starts="quirpad starts at your next log-in"
    elif [ "$autostart_was" = absent ]; then
        starts="quirpad does not start at log-in, as you chose (\"Start with Windows\" in its menu turns it on)"
    else
        starts="quirpad does not start at log-in, as you chose ($autostart/quirpad.desktop says $autostart_was, left as it is; \"Start with Windows\" in its menu turns it on)"
    fi
    for size in 16 32; do
        [ -f "$program/icons/quirpad-$size.png" ] || continue
        make_folder "$icons/${size}x$size/apps"
        replace_file "$program/icons/quirpad-$size.png" "$icons/${size}x$size/apps/quirpad.png"
        line "  $icons/${size}x$size/apps/quirpad.png"
    done
    # The folders made now join those of earlier installs, for --uninstall.
    printf '%s' "$made_folders" | while IFS= read -r folder; do
        [ -z "$folder" ] || state_values folder | grep -qxF "$folder" || line "folder=$folder" >>"$state"
    done
    set_state installed yes
    line "  $state (the launcher's state: the prefix's locale, the folders it made)"
    tell_locale
    [ $running_before = 0 ] || tell_running
    cat <<TEXT
$starts; to start it now: sh $(sh_quote "$program/quirpad.sh")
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
    printf "  %s\n" "$1"
}

# The desktop's shortcuts of the show and capture commands go wherever they
# are, whatever desktop this is (an uninstall from a text console or over ssh
# has none). Usage: unbind_desktop GNOME_PATH COMMAND [EARLIER]
# A list that cannot be read or written is said, with the shortcut that may
# remain and how to remove it, and the uninstall ends with 1.
unbind_failed=0
unbind_desktop() {
    if command -v gsettings >/dev/null && gsettings list-schemas 2>/dev/null | grep -qx $gnome_schema; then
        if ! list=$(gsettings get $gnome_schema custom-keybindings 2>/dev/null); then
            say "GNOME's list of custom shortcuts cannot be read (gsettings get $gnome_schema custom-keybindings failed): quirpad's shortcut $1, running $2, may remain; remove it in Settings, Keyboard, View and Customise Shortcuts, Custom Shortcuts" >&2
            unbind_failed=1
        elif line "$list" | grep -qF "'$1'"; then
            if bind_gnome "$1" quirpad "" ""; then
                line "  the GNOME shortcut $1"
            else
                say "$refusal: quirpad's shortcut $1, running $2, remains; remove it in Settings, Keyboard, View and Customise Shortcuts, Custom Shortcuts" >&2
                unbind_failed=1
            fi
        fi
    fi
    command -v xfconf-query >/dev/null || return 0
    if ! shortcuts=$(xfconf-query -c $xfce_channel -l -v 2>/dev/null); then
        say "Xfce's keyboard shortcuts cannot be read (xfconf-query -c $xfce_channel -l -v failed): quirpad's shortcut running $2 may remain; remove it in Xfce's Settings, Keyboard, Application Shortcuts" >&2
        unbind_failed=1
    elif line "$shortcuts" | grep -qF -e "$2" -e "${3:-$2}"; then
        if bind_xfce "" "$2" "${3:-$2}"; then
            line "  the Xfce shortcut of $2"
        else
            say "$refusal: quirpad's shortcut running $2 remains; remove it in Xfce's Settings, Keyboard, Application Shortcuts" >&2
            unbind_failed=1
        fi
    fi
}
unbind_desktops() {
    unbind_desktop "$gnome_path" "$show_command" "$earlier_show_command"
    unbind_desktop "$(gnome_path_of capture)" "$capture_command"
}

# The pages, their kept files and history and the settings, by the program's
# own rules (quirpad.exe /purge, which deletes only what its page list and
# naming rules prove its own); each file it deleted is named. A program an
# earlier --uninstall removed comes back from the package for it, and goes.
purge_pages() {
    [ -d "$program" ] && [ -f "$WINEPREFIX/system.reg" ] || return 0
    command -v wine >/dev/null || {
        say "Wine is not installed: the pages cannot be told from other files, and stay in $program" >&2
        purge_code=1
        return 0
    }
    # Wine deletes the target of a link, not the link: a link in the pages'
    # folder named as a page would take the user's file elsewhere with it.
    links=$(find "$program" -type l | sort)
    if [ -n "$links" ]; then
        say "the pages are not purged: the program folder holds links, and Wine would delete the files they point to instead:" >&2
        line "$links" | sed 's/^/  /' >&2
        say "remove the links (rm does not follow them), then quirpad.sh --uninstall --purge from the package again" >&2
        purge_code=1
        return 0
    fi
    lent=0
    if [ ! -f "$program/quirpad.exe" ]; then
        [ -f "$source_dir/quirpad.exe" ] && [ ! "$source_dir" -ef "$program" ] || {
            say "no quirpad.exe to purge the pages with: run --uninstall --purge with the package's quirpad.sh" >&2
            purge_code=1
            return 0
        }
        cp "$source_dir/quirpad.exe" "$program/quirpad.exe"
        lent=1
    fi
    (cd "$program" && find . ! -type d | sort) >"$data/purge.before"
    purge_code=0
    # The uninstaller's word: --uninstall --purge is the user's answer already.
    (cd "$program" && wine quirpad.exe /purge /uninstalling) || purge_code=$?
    wineserver -w
    [ $lent = 0 ] || rm -f "$program/quirpad.exe"
    (cd "$program" && find . ! -type d | sort) | comm -23 "$data/purge.before" - | grep -vxF ./quirpad.exe |
        while IFS= read -r file; do line "  $program/${file#./}"; done
    rm -f "$data/purge.before"
    case $purge_code in
        0) ;;
        3) say "another copy of quirpad in $WINEPREFIX uses the settings: they stay, and so does the prefix" ;;
        5) say "these page files stay, because this copy of quirpad has no record of writing them (an earlier version, another copy or you may have made them); the settings and the prefix stay with them" >&2 ;;
        6) say "quirpad still runs from $program: nothing is purged (quirpad.sh --quit first)" >&2 ;;
        *) say "quirpad could not delete each of its page files (quirpad.exe /purge ended with $purge_code)" >&2 ;;
    esac
}

uninstall_program() {
    if session_running; then run_program /quit >/dev/null 2>&1 || true; wineserver -w; fi
    say "removing:"
    purge_code=0
    [ $purge = 0 ] || purge_pages
    remove "$applications/quirpad.desktop"
    remove "$autostart/quirpad.desktop"
    for size in 16 32; do remove "$icons/${size}x$size/apps/quirpad.png"; done
    for file in quirpad.sh $program_files; do remove "$program/$file"; done
    unbind_desktops
    # The folders --install made (deepest first), where they are empty now;
    # an earlier launcher's install recorded none, and only the program's own
    # go then.
    folders=$(state_values folder | tac)
    [ -n "$folders" ] || folders="$program/lang
$program/icons"
    if [ $purge = 1 ]; then
        # The prefix and the launcher's state are ours by name; nothing else
        # in the data folder is deleted, and what stays is named.
        # Without a whole purge the settings stay: their page list proves the
        # pages quirpad's at the next purge.
        if [ $purge_code = 0 ]; then
            if [ -d "$WINEPREFIX" ]; then
                rm -rf "$WINEPREFIX"
                line "  $WINEPREFIX (the Wine prefix with your settings)"
            fi
            remove "$state"
        elif [ -d "$WINEPREFIX" ]; then
            say "kept the Wine prefix $WINEPREFIX with your settings and the launcher's state $state"
        fi
        folders="$folders
$program/lang
$program/icons
$program
$data"
    fi
    line "$folders" | while IFS= read -r folder; do
        [ -z "$folder" ] || [ ! -d "$folder" ] || rmdir "$folder" 2>/dev/null || true
    done
    if [ $purge = 1 ] && [ -d "$data" ]; then
        left=$(cd "$data" && find . ! -type d ! -path './wineprefix/*' ! -path ./launcher.state | sort | sed "s|^\./|  $data/|")
        [ -z "$left" ] || { say "left, as they are not quirpad's own:"; line "$left"; }
    fi
    # Kept with the prefix: its locale, and the folders made that are still there.
    if [ $purge = 0 ] && [ -f "$state" ]; then
        while IFS= read -r entry; do
            case $entry in
                folder=*) [ -d "${entry#folder=}" ] || continue ;;
                installed=*) continue ;;
            esac
            line "$entry"
        done <"$state" >"$state.new" && mv -f "$state.new" "$state"
    fi
    if [ $purge = 0 ] && [ -d "$data" ]; then
        if [ -d "$program" ]; then
            say "kept your pages in $program and your settings in the Wine prefix $WINEPREFIX"
        else
            say "kept your settings in the Wine prefix $WINEPREFIX"
        fi
        say "kept the launcher's state in $state"
        # The purge proves each page file quirpad's with the program, which
        # is gone from here now: the package's launcher brings it.
        if [ -f "$0" ]; then
            say "(sh $(sh_quote "$0") --uninstall --purge deletes them)"
        else
            say "(quirpad.sh --uninstall --purge from the package deletes them, and only them)"
        fi
    fi
    [ $unbind_failed = 0 ] && { [ $purge_code = 0 ] || [ $purge_code = 3 ]; } || exit 1
}

# The user's own, before the prefix's replaces it.
user_locale=${LC_ALL:-${LC_CTYPE:-${LANG:-}}}
use_prefix_locale
case $command in
    start) start_program ;;
    show) show_program ;;
    quit) quit_program ;;
    append) append_program ;;
    capture) capture_program ;;
    install) install_program ;;
    uninstall) uninstall_program ;;
esac
