#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then builds everything again with
# AddressSanitizer + UndefinedBehaviorSanitizer (the generated bindings included) and runs the
# core, binding and host tests and the hostile-argument sweep under it; the generator's tests
# run Debian's Python on the headers, which the sanitizers do not see, so they run once.
# TARNWICK_SKIP_SANITIZER=1 leaves the second run out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

"$root/tools/build.sh"
build="${TARNWICK_BUILD_DIR:-$root/build}"
(cd "$build" && ctest --output-on-failure -j "$jobs")

if [ "${TARNWICK_SKIP_SANITIZER:-0}" != "1" ]; then
  asan="${TARNWICK_ASAN_BUILD_DIR:-$root/build-asan}"
  TARNWICK_BUILD_DIR="$asan" "$root/tools/build.sh" -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON \
    -DTARNWICK_GENERATED_BINDINGS=ON
  (cd "$asan" && ctest --output-on-failure -j "$jobs" -L '^(core|bindings|host|sweep)$')
fi
