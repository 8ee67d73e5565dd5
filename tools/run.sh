#!/usr/bin/env bash
# Builds everything, then runs a Python script with all bindings loaded:
#   tools/run.sh [SCRIPT [ARGS...]]   (default: examples/hello.py)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build.sh"
build="${TARNWICK_BUILD_DIR:-$root/build}"
if [ $# -eq 0 ]; then set -- "$root/examples/hello.py"; fi
exec "$build/bin/tarnwick-run" "$@"
