#!/usr/bin/env bash
# With no display to open, neither named nor answering, the program says so in
# a line or two that name both variables a user can set, and ends with exit
# code 1: not Qt's abort and its advice to reinstall.
#   no-display.sh PROGRAM
set -uo pipefail
program="$1"

said="$(mktemp)"
trap 'rm -f "$said"' EXIT
failed=0

# Runs the program with the environment given, shows what it said, and checks
# that and its exit code.
expect_no_display() {
    local case="$1" status=0 lines
    shift
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        timeout 20 "$program" </dev/null >/dev/null 2>"$said" || status=$?
    echo "$case: exit code $status; the program said:"
    sed 's/^/    /' "$said"
    problem() { echo "FAIL: $case: $*" >&2; failed=1; }
    # 124 is timeout's; 128 + N is death by signal N, as Qt's abort (134) would be.
    [ "$status" -ne 124 ] || { problem "still running after 20 s"; return; }
    [ "$status" -eq 1 ] || problem "exit code $status, not 1"
    lines=$(grep -c . "$said")
    [ "$lines" -ge 1 ] && [ "$lines" -le 2 ] || problem "$lines lines, not one or two"
    grep -qiE "no display|(could not|couldn't|cannot|can't|unable to|failed to) (open|connect)" \
        "$said" || problem "it does not say that no display could be opened"
    grep -qw DISPLAY "$said" || problem "it does not name DISPLAY"
    grep -q WAYLAND_DISPLAY "$said" || problem "it does not name WAYLAND_DISPLAY"
    ! grep -q "Reinstalling" "$said" || problem "Qt's advice to reinstall"
    ! grep -q "^qt\." "$said" || problem "Qt's own messages"
}

expect_no_display "no display set" -u DISPLAY

# A display number far above those that virtual displays take, which nothing answers.
for number in $(seq 900 999); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    xdpyinfo -display ":$number" >/dev/null 2>&1 || break
done
expect_no_display "DISPLAY=:$number, which nothing answers" DISPLAY=":$number"

exit "$failed"
