#!/bin/sh
# Two machines on one host keeping one pad in step through a real sync engine:
# machines A and B are two Wine prefixes (each its own registry, so its own
# page list), each on its own display under its own host name, each with its
# own copy of the pages folder, and two Syncthing instances that link them
# over 127.0.0.1 only. Each pad is driven by its user through the small tool
# MACHINE_EXE run in its prefix; the checks read the pads and the files.
# Usage: two_machines.sh PROGRAM_FOLDER MACHINE_EXE
# Ends with 77 (skipped) where Syncthing cannot run here.
set -u
[ $# -eq 2 ] || { echo "usage: two_machines.sh PROGRAM_FOLDER MACHINE_EXE" >&2; exit 2; }
bin=$(cd "$1" && pwd)
machine_exe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
command -v syncthing >/dev/null || { echo "SKIPPED: syncthing is not installed (scripts/setup.sh installs it)"; exit 77; }
command -v curl >/dev/null || { echo "SKIPPED: curl is not installed (scripts/setup.sh installs it)"; exit 77; }
work=$(mktemp -d)
pids=""

cleanup() {
    for m in A B; do WINEPREFIX=$work/$m/prefix wineserver -k 2>/dev/null; done
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    # QUIRPAD_KEEP_SYNC keeps both machines' folders to look into.
    if [ -n "${QUIRPAD_KEEP_SYNC:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
. "$(dirname "$0")/../support/checks.sh"
poll=0.1
# What each machine shows and holds, after a failed check.
on_failure() { [ -z "${machine_exe_ready:-}" ] || tell; }
tell() {
    for m in A B; do
        echo "  $m tabs: $(pad "$m" tabs | tr '\n' '|')"
        echo "  $m shows: $(pad "$m" text | tr '\r\n' '  ' | cut -c1-300)"
        echo "  $m Main.txt: $(tr '\r\n' '  ' <"$work/$m/pages/Main.txt" | cut -c1-300)"
        echo "  $m folder: $(ls -A "$work/$m/pages" | tr '\n' '|')"
        echo "  $m list: $(tr '\r\n' '  ' <"$work/$m/pages/quirpad pages.list")"
    done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Each machine its own host name, as two computers have: the program's
# version names and records carry it. A user namespace where not root.
uts="unshare --uts"
$uts true 2>/dev/null || uts="unshare --user --map-root-user --uts"
$uts true 2>/dev/null || { echo "SKIPPED: no UTS namespace for the machines' own host names"; exit 77; }

# Runs a command as machine $1 does: its prefix, its display, its host name.
on() {
    m=$1
    shift
    eval "display=\$DISPLAY_$m"
    WINEPREFIX=$work/$m/prefix DISPLAY=$display $uts sh -c 'hostname "machine-$0" && exec "$@"' "$m" "$@"
}
# The tool of machine $1; its output on stdout, notices logged.
pad() {
    m=$1
    shift
    on "$m" wine "$machine_exe" "$@" >"$work/$m.last" 2>"$work/$m.err"
    rc=$?
    grep -v '^wine\|^[0-9a-f]*:' "$work/$m.err" >&2
    tr -d '\r' <"$work/$m.last" | tee -a "$work/$m.out" | grep -v '^notice: '
    return $rc
}
notices() { grep -h '^notice: ' "$work/A.out" "$work/B.out" 2>/dev/null; }
pad_running() { pad "$1" tabs >/dev/null; }
pad_shows() { pad "$1" text | grep -q -- "$2"; }
# The user reads what the pad tells, closes it, and looks at the text.
pad_shows_all() {
    m=$1
    shift
    pad "$m" read >/dev/null
    shown=$(pad "$m" text)
    for word in "$@"; do
        case "$shown" in *"$word"*) ;; *) return 1 ;; esac
    done
}
# The user reads what the pad tells, closes it, and looks at the tabs.
tabs_are() {
    pad "$1" read >/dev/null
    [ "$(pad "$1" tabs | tr '\n' '|')" = "$2" ]
}

# Ports for the engines' links and REST, free on the loopback now.
listening() { grep -qi ":$(printf '%04X' "$1") .* 0A " /proc/net/tcp 2>/dev/null; }
port=$((20000 + $$ % 20000))
free_port() {
    port=$((port + 1))
    while listening "$port"; do port=$((port + 1)); done
}

. "$scripts/wine-env.sh"
for m in A B; do
    mkdir -p "$work/$m/pages/.stfolder" "$work/$m/prefix"
    displayfile=$work/$m/display
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    pids="$pids $!"
    within 10 test -s "$displayfile" || { echo "FAILED: no Xvfb"; exit 1; }
    eval "DISPLAY_$m=:$(cat "$displayfile")"
    free_port
    eval "LINK_$m=$port"
    free_port
    eval "GUI_$m=$port"
    syncthing generate --home="$work/$m/engine" --no-default-folder --skip-port-probing >/dev/null 2>&1
    eval "ID_$m=$(syncthing --home="$work/$m/engine" --device-id 2>/dev/null)"
    eval "KEY_$m=$(sed -n 's:.*<apikey>\(.*\)</apikey>.*:\1:p' "$work/$m/engine/config.xml")"
done
# Both prefixes made at once: the slowest part.
on A sh -c '. "$0/wine-env.sh"; prepare_prefix desktop' "$scripts" &
making=$!
on B sh -c '. "$0/wine-env.sh"; prepare_prefix desktop' "$scripts"
wait "$making"
for m in A B; do
    check "machine $m has its own name" test "$(pad "$m" name)" = "MACHINE-$m"
done
echo "machines: A on $DISPLAY_A as $ID_A, B on $DISPLAY_B as $ID_B"

# The engines' configurations: loopback only, no discovery, relays, NAT or
# reports, and the pages folder shared, watched and scanned often.
configure() {
    m=$1 other=$2
    eval "self_id=\$ID_$m other_id=\$ID_$other link=\$LINK_$m other_link=\$LINK_$other gui=\$GUI_$m"
    config=$work/$m/engine/config.xml
    sed -i -e "s|<address>127.0.0.1:8384</address>|<address>127.0.0.1:$gui</address>|" \
        -e "s|<listenAddress>.*</listenAddress>|<listenAddress>tcp://127.0.0.1:$link</listenAddress>|" \
        -e "s|<globalAnnounceEnabled>true|<globalAnnounceEnabled>false|" \
        -e "s|<localAnnounceEnabled>true|<localAnnounceEnabled>false|" \
        -e "s|<relaysEnabled>true|<relaysEnabled>false|" \
        -e "s|<natEnabled>true|<natEnabled>false|" \
        -e "s|<urAccepted>0|<urAccepted>-1|" \
        -e "s|<startBrowser>true|<startBrowser>false|" \
        -e "s|<crashReportingEnabled>true|<crashReportingEnabled>false|" \
        -e "s|<autoUpgradeIntervalH>12|<autoUpgradeIntervalH>0|" \
        -e "s|<reconnectionIntervalS>60|<reconnectionIntervalS>2|" "$config"
    sed -i "s|^    <gui |    <folder id=\"pages\" label=\"pages\" path=\"$work/$m/pages\" type=\"sendreceive\" rescanIntervalS=\"5\" fsWatcherEnabled=\"true\" fsWatcherDelayS=\"1\" ignorePerms=\"false\" autoNormalize=\"true\">\\
        <filesystemType>basic</filesystemType>\\
        <maxConflicts>10</maxConflicts>\\
        <device id=\"$self_id\"></device>\\
        <device id=\"$other_id\"></device>\\
    </folder>\\
    <device id=\"$other_id\" name=\"$other\" compression=\"metadata\" introducer=\"false\">\\
        <address>tcp://127.0.0.1:$other_link</address>\\
        <paused>false</paused>\\
    </device>\\
    <gui |" "$config"
}
configure A B
configure B A

# The REST interface of machine $1's engine.
rest() {
    m=$1 method=$2 path=$3
    shift 3
    eval "gui=\$GUI_$m key=\$KEY_$m"
    curl -s -m 10 -X "$method" -H "X-API-Key: $key" "$@" "http://127.0.0.1:$gui$path"
}
engine_up() { rest "$1" GET /rest/system/ping | grep -q pong; }
unlinked() { ! linked "$1" "$2"; }
linked() {
    eval "other_id=\$ID_$2"
    rest "$1" GET /rest/system/connections | tr -d ' \n' | grep -q "\"$other_id\":{[^}]*\"connected\":true"
}
# Both engines idle with nothing to fetch and the other side complete.
side_in_sync() {
    m=$1 other=$2
    eval "other_id=\$ID_$other"
    status=$(rest "$m" GET "/rest/db/status?folder=pages" | tr -d ' \n')
    case "$status" in *'"needFiles":0,'*'"state":"idle"'*) ;; *) return 1 ;; esac
    rest "$m" GET "/rest/db/completion?folder=pages&device=$other_id" | tr -d ' \n' | grep -q '"completion":100[,}]'
}
in_sync() { side_in_sync A B && side_in_sync B A; }
scan() { rest "$1" POST "/rest/db/scan?folder=pages" >/dev/null; }
settle() {
    scan A
    scan B
    sleep 1.5
    within "$1" in_sync
}
link_paused() {
    eval "other_id=\$ID_$2"
    rest "$1" PATCH "/rest/config/devices/$other_id" -d "{\"paused\": $3}" >/dev/null
}

for m in A B; do
    STNOUPGRADE=1 syncthing serve --home="$work/$m/engine" --no-browser --no-restart >"$work/$m/engine.log" 2>&1 &
    pids="$pids $!"
done
if ! within 30 engine_up A || ! within 30 engine_up B; then
    echo "SKIPPED: Syncthing does not start here:"
    tail -n 5 "$work/A/engine.log"
    exit 77
fi
check "the two engines link over the loopback" within 60 linked A B
[ "$failures" -eq 0 ] || exit 1

# Each machine's copy in its prefix's C:\quirpad, its pages folder chosen in its registry.
start_pad() {
    m=$1
    program=$work/$m/prefix/drive_c/quirpad
    mkdir -p "$program"
    cp "$bin/quirpad.exe" "$program/"
    on "$m" wine reg add 'HKCU\SOFTWARE\tolvex\quirpad\folders' /v 'C:\quirpad' \
        /d "Z:$(echo "$work/$m/pages" | tr / '\\')" /f >/dev/null 2>&1
    (cd "$program" && on "$m" wine quirpad.exe >/dev/null 2>&1) &
    pids="$pids $!"
    within 60 pad_running "$m"
    within 30 test -f "$work/$m/pages/quirpad pages.list"
}

machine_exe_ready=1
# A sets the pad up first; B joins once the engine has brought A's pages.
start_pad A
check "A's pad starts and lists its pages in the chosen folder" test -f "$work/A/pages/quirpad pages.list"
check "A's pages reach B" settle 60
check "B has A's page list before its pad starts" cmp -s "$work/A/pages/quirpad pages.list" "$work/B/pages/quirpad pages.list"
start_pad B
check "B shows A's pages" within 20 tabs_are B "Main|Info|Temp|"
check "A's pad is shown by its hot key" pad A show
check "B's pad is shown by its hot key" pad B show

# Files beside the pages that are neither a listed page's, the list, the
# engine's marker, the history nor the user's own files named in $keep.
keep=""
strays() {
    dir=$work/$1/pages
    pages=$(pad "$1" tabs | sed 's/$/.txt/')
    ls -A "$dir" | while read -r f; do
        # The engine's own files are its business.
        case "$f" in .stfolder | .stversions | .syncthing.*.tmp) continue ;; esac
        # The program's own: the history, the page list, each copy's record of what it wrote.
        case "$f" in history | "quirpad pages.list" | "quirpad written by "*.lst) continue ;; esac
        echo "$pages" | grep -qxF -- "$f" && continue
        echo "$keep" | grep -qxF -- "$f" && continue
        echo "$f"
    done
}
no_strays() {
    left=$(strays "$1")
    [ -z "$left" ] || { echo "beside the pages of $1: $left"; return 1; }
}
same_pages() {
    for f in "$work/A/pages/"*.txt; do
        cmp -s "$f" "$work/B/pages/$(basename "$f")" || return 1
    done
}
# Both history folders alike once the engines have carried what each kept;
# a version kept while the other's was on its way takes another round. An
# engine keeps the part of a file it stopped pulling for a day: its business.
history_diff() {
    diff -rq -x '.syncthing.*.tmp' "$work/A/pages/history" "$work/B/pages/history"
}
same_history() {
    history_diff >/dev/null && return 0
    scan A
    scan B
    sleep 1
    return 1
}
# Every word on both pads and in both files, the files alike.
all_words_everywhere() {
    for m in A B; do
        pad_shows_all "$m" "$@" || return 1
        for word in "$@"; do grep -q -- "$word" "$work/$m/pages/Main.txt" || return 1; done
    done
    same_pages
}

echo "-- typed on A is shown on B, shown and idle"
pad A type "alpha from A" >/dev/null
within 20 grep -qs "alpha from A" "$work/B/pages/Main.txt"
arrived=$(now_ms)
check "A's text reaches B's file" grep -q "alpha from A" "$work/B/pages/Main.txt"
check "B shows it" within 10 pad_shows B "alpha from A"
shown_after=$(($(now_ms) - arrived))
echo "B showed A's text ${shown_after} ms after its file arrived"
check "within 3 s of the file's arrival" test "$shown_after" -le 3000
check "B stayed shown" pad B shown

type_words() {
    m=$1
    shift
    for word in "$@"; do pad "$m" type " $word" >/dev/null; done
}
words_a="a01 a02 a03 a04 a05 a06 a07 a08 a09 a10 a11 a12"
words_b="b01 b02 b03 b04 b05 b06 b07 b08 b09 b10 b11 b12"

echo "-- both typing at once"
type_words A $words_a &
typing=$!
type_words B $words_b
wait "$typing"
check "the engines settle" settle 60
check "every word of both on both pads and in both files" within 60 all_words_everywhere $words_a $words_b
settle 30
check "nothing stray beside A's pages" no_strays A
check "nothing stray beside B's pages" no_strays B

echo "-- both typing while the link is paused, then resumed"
link_paused A B true
check "the link is down" within 20 unlinked A B
words_c="c01 c02 c03 c04 c05 c06"
words_d="d01 d02 d03 d04 d05 d06"
type_words A $words_c &
typing=$!
type_words B $words_d
wait "$typing"
check "A saved its words offline" within 10 grep -q c06 "$work/A/pages/Main.txt"
check "B saved its words offline" within 10 grep -q d06 "$work/B/pages/Main.txt"
link_paused A B false
check "the link is up again" within 60 linked A B
check "the engines settle" settle 60
check "every word of both on both pads and in both files" within 90 all_words_everywhere $words_a $words_b $words_c $words_d
settle 30
check "nothing stray beside A's pages" no_strays A
check "nothing stray beside B's pages" no_strays B
check "both have the same history" within 60 same_history
history_diff | sed 's/^/  /'

echo "-- a page added, renamed and deleted on A"
# The user's own files beside the pages, named near the page's: a .txt file
# that no list names is never made a page.
printf 'mine\r\n' >"$work/A/pages/Projects.txt.keep"
printf 'work, not a page\001' >"$work/A/pages/Work notes.txt"
keep="Projects.txt.keep
Work notes.txt"
check "A adds the page Work" pad A add Work
check "A types into Work" pad A type "work one"
check "B gets the page Work" within 60 tabs_are B "Main|Info|Temp|Work|"
check "B's Work.txt holds A's text" within 60 grep -qs "work one" "$work/B/pages/Work.txt"
check "A renames Work to Projects" pad A rename Projects
check "B's tab is renamed" within 60 tabs_are B "Main|Info|Temp|Projects|"
check "B's Projects.txt holds A's text" within 60 grep -qs "work one" "$work/B/pages/Projects.txt"
check "the old file is moved on B, not left behind" within 60 test ! -e "$work/B/pages/Work.txt"
# A's old file stays where the rename was made, until the engine carries B's move.
check "and then on A" within 60 test ! -e "$work/A/pages/Work.txt"
check "A deletes Projects" pad A delete
check "B's tab is deleted" within 60 tabs_are B "Main|Info|Temp|"
check "A's tabs" tabs_are A "Main|Info|Temp|"
# A delete leaves the page's file in the folder, as it always has.
check "the engines settle" settle 60
keep="$keep
Projects.txt"
for m in A B; do
    check "$m keeps the deleted page's file" grep -q "work one" "$work/$m/pages/Projects.txt"
    check "$m: the user's files are as they were" sh -c "printf 'mine\r\n' | cmp -s - '$work/$m/pages/Projects.txt.keep' &&
        printf 'work, not a page\001' | cmp -s - '$work/$m/pages/Work notes.txt'"
    check "nothing stray beside $m's pages" no_strays "$m"
done

echo "-- earlier texts kept on both machines at once"
pages_a="Z:$(echo "$work/A/pages" | tr / '\\')"
pages_b="Z:$(echo "$work/B/pages" | tr / '\\')"
pad A versions "$pages_a" Main >"$work/versions-before"
link_paused A B true
within 20 unlinked A B
# Text typed over with much less keeps the page's text as an earlier one.
pad A select Main >/dev/null
pad B select Main >/dev/null
pad A replace "short A" >/dev/null &
typing=$!
pad B replace "short B" >/dev/null
wait "$typing"
within 10 grep -q "short A" "$work/A/pages/Main.txt"
within 10 grep -q "short B" "$work/B/pages/Main.txt"
link_paused A B false
within 60 linked A B
check "the engines settle" settle 60
settle 30
pad A versions "$pages_a" Main >"$work/versions-A"
pad B versions "$pages_b" Main >"$work/versions-B"
echo "earlier texts of Main on A:"
sed 's/^/  /' "$work/versions-A"
# What the clash added to the listing: a version of each machine.
sort "$work/versions-before" >"$work/versions-before.sorted"
sort "$work/versions-A" | comm -13 "$work/versions-before.sorted" - >"$work/versions-new"
check "A lists the version A kept in the clash" grep -q ' MACHINE-A' "$work/versions-new"
check "A lists the version B kept in the clash" grep -q ' MACHINE-B' "$work/versions-new"
check "B lists the same" cmp -s "$work/versions-A" "$work/versions-B"
check "both pads show both short texts" within 60 all_words_everywhere "short A" "short B"
check "nothing stray beside A's pages" no_strays A
check "nothing stray beside B's pages" no_strays B

echo "notices the pads showed:"
notices | sed 's/^/  /'
[ "$failures" -eq 0 ] && echo "all passed" || echo "$failures failed"
[ "$failures" -eq 0 ]
