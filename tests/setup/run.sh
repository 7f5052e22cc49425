#!/bin/sh
# Runs the setup's tests (setup_tests.exe) in a fresh Wine prefix of their own,
# so that they start from a user who has never had quirpad, and nothing they
# install reaches the other tests' prefix. The setup is the one QUIRPAD_SETUP
# names (the package check's), else the build's own.
# SETUP_LANG gives the prefix another language than English.
# Usage: run.sh setup_tests.exe setup.exe prefix-folder
set -eu
tests=$1
setup=${QUIRPAD_SETUP:-$2}
export WINEPREFIX=$3
export LANG=${SETUP_LANG:-en_US.UTF-8}
scripts="$(dirname "$0")/../../scripts"
. "$scripts/wine-env.sh"
rm -rf "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then
    start_xvfb
    trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT
else
    trap 'wineserver -k 2>/dev/null' EXIT
fi
prepare_prefix desktop
wineserver -p
QUIRPAD_SETUP="Z:$(realpath "$setup" | tr / '\\')" "$scripts/wine-run" "$tests"
