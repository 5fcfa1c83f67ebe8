#!/usr/bin/env bash
# Runs the paint, query and resource benchmarks against the stand-in engine and prints their
# main figures as one table, each beside its floor (a plain JNI up-call, a memcpy) and the ratio
# of the two, so that the bridge's cost shows at a glance.
#
#   bash tools/bench.sh [build dir]     (default: build/bench, or $BRIVON_BUILD_DIR/bench)
#
# The figures are the cost of optimized code: a folder that is not a build tree yet is
# configured as a host-only Release tree (the main build in build/ is a Debug build, whose
# unoptimized bridge would overstate its share; name it to measure it anyway). Only the
# benchmarks and what they run are built. Each benchmark's own table goes to
# <build dir>/bench-<name>.log. A benchmark reports a figure by printing a line
# "figure|name|value|unit|floor name|floor value" (brivon-native/bench/.../Figures.java); every
# such line becomes a row here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BRIVON_BUILD_DIR:-$root/build}/bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIVON_WINDOWS_BUILDS=OFF >/dev/null
fi
# Built first, all together; then run one at a time, so that no build shares the machine with a
# measurement.
cmake --build "$build" -j "$(nproc)" --target brivon-bench-paint brivon-bench-query \
  brivon-bench-resources brivon brivon-probe brivon-sub cefsim-driver-jni >/dev/null
figures=()
for name in paint query resources; do
  log=$build/bench-$name.log
  if ! cmake --build "$build" --target "bench-$name" >"$log" 2>&1; then
    echo "bench-$name failed; its output is in $log" >&2
    exit 1
  fi
  mapfile -t -O "${#figures[@]}" figures < <(grep '^figure|' "$log")
done
printf '%s\n' "${figures[@]}" | awk -F'|' '
  BEGIN {
    line = sprintf("%-48s %14s  %-22s %14s %10s", "figure", "value", "floor", "floor value", "ratio")
    print line
    gsub(/./, "-", line)
    print line
  }
  {
    ratio = $6 > 0 ? $3 / $6 : 0
    printf "%-48s %11.2f %-2s  %-22s %11.2f %-2s %10s\n", $2, $3, $4, $5, $6, $4,
      sprintf(ratio >= 1 ? "%.2f" : "%.5f", ratio)
  }'
