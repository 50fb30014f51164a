#!/usr/bin/env bash
# Run on a display (scripts/with-display): SIGTERM and SIGINT in the middle of
# a countdown end the program cleanly, with exit code 0, within 10 seconds.
#   signals.sh PROGRAM
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.sh"

for signal in TERM INT; do
    "$program" &
    pid=$!
    window=$(find_window "$pid") || fail "SIG$signal: the window did not appear"
    start_countdown "$window" || fail "SIG$signal: the countdown did not start"
    kill -s "$signal" "$pid"
    wait_for_exit "$pid" 10 || fail "SIG$signal: still running 10 s later"
    [ "$status" -eq 0 ] || fail "SIG$signal: exit code $status"
    echo "SIG$signal during a countdown: exit code 0"
done
