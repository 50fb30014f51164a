#!/usr/bin/env bash
# Runs a command with a sound server of its own: a private PulseAudio whose only
# output is a null sink named "rec", so that what is played there can be
# recorded from "rec.monitor". The command finds the server through
# PULSE_SERVER, its process id in PELLORY_SOUND_SERVER_PID (to stop and resume
# it) and its log, which lists every stream with its properties, in
# PELLORY_SOUND_SERVER_LOG. Each run has its own folders, so several can run
# side by side.
set -euo pipefail

dir="$(mktemp -d)"
cleanup() {
    if [ -n "${server:-}" ]; then
        # A test may have left the server stopped; a stopped process ends only
        # once it runs again.
        kill -CONT "$server" 2>/dev/null || true
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

# A home of its own: libcanberra remembers sounds it did not find in
# ~/.cache, and PulseAudio keeps its state in ~/.config.
export HOME="$dir" XDG_RUNTIME_DIR="$dir"
unset XDG_CACHE_HOME XDG_CONFIG_HOME
export PULSE_SERVER="unix:$dir/native"
export PELLORY_SOUND_SERVER_LOG="$dir/server.log"

# As root PulseAudio warns that it is not meant to run so, and runs.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --realtime=no \
    --high-priority=no --log-target=stderr --log-level=info \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    -L "module-null-sink sink_name=rec" 2>"$PELLORY_SOUND_SERVER_LOG" &
server=$!
export PELLORY_SOUND_SERVER_PID="$server"

for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
pactl info >/dev/null 2>&1 || {
    echo "with-sound-server: PulseAudio did not start:" >&2
    cat "$PELLORY_SOUND_SERVER_LOG" >&2
    exit 1
}
pactl set-default-sink rec

"$@"
