# The shell tests' checks, sourced: each check prints ok or FAILED with what
# it checked and counts the failures; within polls a condition. The test
# defines cleanup (run at its end, however it ends) and may define
# on_failure, run after a failed check to tell what it sees.
failures=0
trap cleanup EXIT
trap 'exit 1' INT TERM

on_failure() { :; }

check() {
    what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
        on_failure
    fi
}

# Polls a condition for up to the given number of seconds, every poll seconds.
poll=0.2
within() {
    seconds=$1
    shift
    end=$(($(date +%s) + seconds))
    until "$@"; do
        [ "$(date +%s)" -lt "$end" ] || return 1
        sleep "$poll"
    done
}
