#!/usr/bin/env bash
# The display goes away in the middle of a countdown: the program must end
# within 5 seconds, by itself and not by a crash, and must not spin meanwhile.
#   display-lost.sh PROGRAM
# Starts a display of its own, as scripts/with-display does, so as to kill it.
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.sh"

fdfile="$(mktemp)"
said="$(mktemp)"
cleanup() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill -KILL "$xvfb" 2>/dev/null
    rm -f "$fdfile" "$said"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
done
[ -s "$fdfile" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$fdfile")"
export QT_QPA_PLATFORM=xcb

"$program" 2>"$said" &
pid=$!
window=$(find_window "$pid") || fail "the window did not appear"
start_countdown "$window" || fail "the countdown did not start"

# Processor time used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
ticks_before=$(cpu_ticks "$pid")
kill -KILL "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=
if ! wait_for_exit "$pid" 5; then
    ticks=$(($(cpu_ticks "$pid") - ticks_before))
    fail "still running 5 s after the display went, having used $ticks of $((5 * $(getconf CLK_TCK))) clock ticks since"
fi
echo "The program ended $((waited / 10)).$((waited % 10)) s after the display went, with exit code $status; it said:"
sed 's/^/    /' "$said"
# 128 + N is death by signal N: a crash or an abort rather than an orderly end.
[ "$status" -lt 128 ] || fail "it died of signal $((status - 128))"
