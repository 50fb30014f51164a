# Shared by the fault scripts: find the program's window, start a countdown in it
# and see it run, and wait for the program to end. Needs DISPLAY.

# Where a control lies in the window's client area: "X Y" for a NAME of
# tests/support/window-points.
window_point() {
    awk -v name="$1" '$1 == name { print $2, $3; found = 1 } END { exit !found }' \
        "$(dirname "${BASH_SOURCE[0]}")/../../support/window-points"
}

fail() {
    echo "FAIL: $*" >&2
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
    exit 1
}

# The window id of the program's visible window.
find_window() {
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$1" --name Pellory 2>/dev/null \
        | head -n1)
    [ -n "$window" ] && echo "$window"
}

# A picture of the window's contents.
snapshot() {
    xwd -silent -id "$1" 2>/dev/null | md5sum
}

# Clicks Start and waits until the time on show changes, which it does once a
# second while the countdown runs.
start_countdown() {
    local window="$1" before x y
    read -r x y < <(window_point StartButton) || return 1
    # The window is ready for clicks once it has settled into its place.
    sleep 0.5
    xdotool mousemove --window "$window" "$x" "$y" click 1
    # The first second passes before the time changes; the pressed button is redrawn by then.
    sleep 0.3
    before=$(snapshot "$window")
    for _ in $(seq 50); do
        sleep 0.1
        [ "$(snapshot "$window")" != "$before" ] && return 0
    done
    return 1
}

# Waits for the child process $1 to end and sets status to its exit code and
# waited to the tenths of a second it took; fails if it runs on for more than $2 seconds.
wait_for_exit() {
    local pid="$1" limit="$2"
    waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -ge $((limit * 10)) ] && return 1
    done
    status=0
    wait "$pid" || status=$?
}
