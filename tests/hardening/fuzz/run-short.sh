#!/usr/bin/env bash
# A short fuzzing pass for scripts/test: each harness for SECONDS (default 20,
# about a minute in all). Inputs kept from earlier runs in build-fuzz/corpus
# make each pass start where the last one stopped.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec "$here/../../../scripts/fuzz" "${1:-20}"
