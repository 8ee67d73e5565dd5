#!/usr/bin/env bash
# Size and build cost of the generated bindings.
#
#   benchmarks/generated_code.sh lines [BUILD_DIR]   lines of generated C++ per module, without
#                                                    and with moc's output (default: build/)
#   benchmarks/generated_code.sh cold-build          a full cold build of the committed tree
#                                                    (fresh clone, ccache disabled) on two
#                                                    cores: taskset -c 0,1 tools/build.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

count() { if [ $# -eq 0 ]; then echo 0; else cat "$@" | wc -l; fi; }

lines() {
  local build="${1:-$root/build}"
  printf '%-16s %10s %10s %10s\n' module generated moc total
  for dir in "$build"/bindings/generated/*/ "$build"/core/generated/*/; do
    [ -f "$dir/generation.stamp" ] || continue
    local module generated moc
    module="$(basename "$dir")"
    mapfile -t sources < <(find "$dir" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \))
    mapfile -t mocs < <(find "$build" -path "*tarnwick_module_${module}_autogen*" -name 'moc_*.cpp')
    generated=$(count "${sources[@]}")
    moc=$(count "${mocs[@]}")
    printf '%-16s %10d %10d %10d\n' "$module" "$generated" "$moc" $((generated + moc))
  done
}

cold_build() {
  # TARNWICK_BENCH_CPUS picks other cores (two runs side by side).
  local cpus="${TARNWICK_BENCH_CPUS:-0,1}"
  local work
  work="$(mktemp -d)"
  trap "rm -rf '$work'" EXIT
  git -C "$root" clone -q "$root" "$work/src"
  # Wall time, and the CPU time of all compiler and generator processes (less sensitive to
  # what else the machine runs).
  (cd "$work/src" && CCACHE_DISABLE=1 /usr/bin/time -f "%e %U %S" -o "$work/time" \
     taskset -c "$cpus" tools/build.sh >"$work/build.log" 2>&1) || { tail -20 "$work/build.log"; exit 1; }
  read -r wall user sys <"$work/time"
  echo "cold build on 2 cores (taskset -c $cpus, ccache disabled): ${wall} s wall, $(awk "BEGIN { print $user + $sys }") s CPU"
  lines "$work/src/build"
}

case "${1:-}" in
  lines) shift; lines "$@" ;;
  cold-build) cold_build ;;
  *) sed -n '2,9p' "$0"; exit 2 ;;
esac
