#!/usr/bin/env bash
# The display goes away in the middle of a countdown: the program must end
# within 5 seconds, by itself and not by a crash, and must not spin meanwhile.
#   display-lost.sh PROGRAM
# Runs itself on a display of its own with no window manager, whose X server it
# then kills.
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${PELLORY_XVFB_PID:-}" ]; then
    PELLORY_WM=none exec "$here/../../../scripts/with-display" "$0" "$@"
fi
. "$here/common.sh"

said="$(mktemp)"
cleanup() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
    rm -f "$said"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb

"$program" 2>"$said" &
pid=$!
window=$(find_window "$pid") || fail "the window did not appear"
start_countdown "$window" || fail "the countdown did not start"

# Processor time used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
ticks_before=$(cpu_ticks "$pid")
kill -KILL "$PELLORY_XVFB_PID"
if ! wait_for_exit "$pid" 5; then
    ticks=$(($(cpu_ticks "$pid") - ticks_before))
    fail "still running 5 s after the display went, having used $ticks of $((5 * $(getconf CLK_TCK))) clock ticks since"
fi
echo "The program ended $((waited / 10)).$((waited % 10)) s after the display went, with exit code $status; it said:"
sed 's/^/    /' "$said"
# 128 + N is death by signal N: a crash or an abort rather than an orderly end.
[ "$status" -lt 128 ] || fail "it died of signal $((status - 128))"
