#!/usr/bin/env bash
# Under a Wayland compositor that also runs X11 programs (weston, headless,
# with XWayland), the program takes X11 when both are offered, since only
# there can it place its window itself; Wayland when it is all there is; and
# Wayland when the user asks for it. Each case ends with SIGTERM and exit code 0.
#   wayland.sh PROGRAM
set -uo pipefail
program="$1"

# The compositor's sockets go in a runtime directory of its own, so that
# compositors running side by side never meet.
runtime="$(mktemp -d)"
said="$runtime/said"
cleanup() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
    # weston, XWayland and weston's own helper programs share a process group.
    [ -n "${weston:-}" ] && kill -- "-$weston" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$said" ]; then
        echo "The program said:" >&2
        sed 's/^/    /' "$said" >&2
    fi
    exit 1
}

export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY=wayland-pellory
setsid weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --xwayland \
    --idle-time=0 </dev/null >"$runtime/weston.log" 2>&1 &
weston=$!
x11=
for _ in $(seq 200); do
    x11=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log")
    [ -n "$x11" ] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$x11" ]; then
    sed 's/^/    /' "$runtime/weston.log" >&2
    fail "weston did not start with XWayland"
fi

# A Wayland session says so, and it is this that makes Qt prefer Wayland.
export XDG_SESSION_TYPE=wayland
unset XDG_CURRENT_DESKTOP

# The platform plugin that Qt loaded into process $1: xcb or wayland, once one is.
platform() {
    local maps
    maps="$(cat "/proc/$1/maps" 2>/dev/null)"
    case "$maps" in
        *libqxcb.so*libqwayland* | *libqwayland*libqxcb.so*) echo "xcb and wayland" ;;
        *libqxcb.so*) echo xcb ;;
        *libqwayland*) echo wayland ;;
    esac
}

# Starts the program with the environment given, waits for its platform
# plugin and checks it is $1.
start() {
    local expected="$1"
    shift
    env "$@" "$program" 2>"$said" &
    pid=$!
    for _ in $(seq 200); do
        taken="$(platform "$pid")"
        [ -n "$taken" ] && break
        kill -0 "$pid" 2>/dev/null || fail "$case: the program ended at start-up"
        sleep 0.05
    done
    [ "$taken" = "$expected" ] || fail "$case: the program took ${taken:-no platform}, not $expected"
}

# The program ends on SIGTERM, by itself, with exit code 0.
stop() {
    kill -0 "$pid" 2>/dev/null || fail "$case: the program ended by itself"
    kill -TERM "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$case: still running 10 s after SIGTERM"
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "$case: exit code $status after SIGTERM"
    echo "$case: $taken, exit code 0 after SIGTERM"
}

case="X11 and Wayland both there"
start xcb -u QT_QPA_PLATFORM DISPLAY="$x11"
window=$(DISPLAY="$x11" timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null \
    | head -n1)
[ -n "$window" ] || fail "$case: no window of the program's on the X display $x11"
DISPLAY="$x11" xwininfo -id "$window" | grep -q "Map State: IsViewable" \
    || fail "$case: the window on $x11 is not shown"
stop

# A crash would come soon after start-up, as the window is first shown.
case="Wayland alone"
start wayland -u QT_QPA_PLATFORM -u DISPLAY
sleep 2
stop

case="both there, Wayland asked for"
start wayland QT_QPA_PLATFORM=wayland DISPLAY="$x11"
sleep 2
stop
