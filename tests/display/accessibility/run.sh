#!/usr/bin/env bash
# Looks at the program's window as a screen reader does (probe.py), with
# everything it needs private: a virtual display with a window manager, a
# session bus, the accessibility bus that the session bus starts on demand,
# and the settings and runtime files those buses write.
#   run.sh PROGRAM
set -uo pipefail
here="$(dirname "$(realpath "$0")")"
program="$(realpath "$1")"

private="$(mktemp -d)"
trap 'rm -rf "$private"' EXIT
mkdir -m 700 "$private/runtime"
export XDG_RUNTIME_DIR="$private/runtime" XDG_CONFIG_HOME="$private/config" \
    XDG_CACHE_HOME="$private/cache" XDG_DATA_HOME="$private/data"

# The buses' daemons report every service they start. That goes to a log,
# shown only if the probe could not run at all, while the probe and the
# program write to the test's own output through descriptors 3 and 4.
# /usr/bin/python3: Debian's, which has the AT-SPI bindings, whatever
# python3 comes first on PATH.
# with-display's variables take over any of the same name, so the log's path
# goes in as an argument.
log="$private/log"
on_display() {
    dbus-run-session -- sh -c 'exec /usr/bin/python3 "$0" "$1" >&3 2>&4' "$2" "$3" 3>&1 4>&2 >"$1" 2>&1
}
export -f on_display

status=0
"$here/../../../scripts/with-display" bash -c 'on_display "$@"' on_display "$log" "$here/probe.py" "$program" \
    || status=$?
if [ "$status" -gt 1 ] && [ -s "$log" ]; then
    echo "run.sh: the probe ended with status $status; the session bus said:" >&2
    sed 's/^/    /' "$log" >&2
fi
exit "$status"
