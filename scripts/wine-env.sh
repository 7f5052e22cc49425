# Sourced by the scripts that run the program or the tests under Wine.
# Needs WINEPREFIX set by the caller.

export WINEDEBUG=-all
# No prompts for Wine's optional .NET and HTML engines, and no menu entries on
# the host's desktop for the shortcuts that a program makes.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export WINEARCH=win32

# Starts a private Xvfb on a free display and exports DISPLAY. It runs in a
# session of its own, so that Ctrl+C in the terminal does not take the display
# from programs that still need it to end properly; the caller's EXIT trap
# stops it, also after Ctrl+C.
start_xvfb() {
    displayfile=$(mktemp)
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    trap 'exit 130' INT TERM
    for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$displayfile")"
    rm -f "$displayfile"
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# Creates the prefix if needed. With "desktop", every program runs inside one
# Wine virtual desktop, where Wine handles focus and hot keys as Windows does.
prepare_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
    fi
    # Wine's Marlett for the caption buttons and a monospaced "Courier New",
    # as the launcher package/quirpad.sh gives its own prefix.
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1
    if [ "${1:-}" = desktop ]; then
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    else
        wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
    fi
    wineserver -w
}

# For the tests and the benchmark: a fresh prefix (kept with QUIRPAD_KEEP_PREFIX)
# in a virtual desktop on a private Xvfb, and one Wine server for the whole run,
# so that each program starts fast. All of it goes when the script exits.
start_private_wine() {
    [ -n "${QUIRPAD_KEEP_PREFIX:-}" ] || rm -rf "$WINEPREFIX"
    start_xvfb
    trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT
    prepare_prefix desktop
    wineserver -p
}
