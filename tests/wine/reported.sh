#!/usr/bin/env bash
# Runs a Windows program under Wine, and passes only if it ran to its end and said so: it
# exits with 0, and a line of its output is its report, which it writes last. A program
# that Wine cannot start may end with exit code 0 and print nothing: that fails here.
#
#   reported.sh REPORT PROGRAM.exe [ARGUMENT...]
#
# REPORT is an extended regular expression that a whole line must match, such as
# GoogleTest's summary of the tests that passed. Runs under scripts/with-wine.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: reported.sh REPORT PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
report="$1" program="${2##*/}"
shift
output="$(mktemp)"
trap 'rm -f "$output"' EXIT

status=0
wine "$@" 2>&1 | tee "$output" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: $program exited with $status" >&2; exit 1; }
# A Windows program's lines end in CR LF.
tr -d '\r' <"$output" | grep -qxE -- "$report" \
    || { echo "FAIL: $program ended without its report, a line like $report: did it run?" >&2; exit 1; }
