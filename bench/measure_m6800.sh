#!/usr/bin/env bash
# Host instructions per executed M6800 instruction of RunProgram (undo ring,
# breakpoint test and stop-key polling all on; then with no breakpoint set, so
# the breakpoint test is skipped), counted with callgrind over two
# run lengths so that start-up cost cancels out, then the benchmark's speed.
#   bench/measure_m6800.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEZGAH_BENCH=ON \
  -DTEZGAH_TESTS=OFF >/dev/null
cmake --build "$build" --target m6800_run_bench >/dev/null
bench="$build/m6800_run_bench"

count() {  # host instructions of one run of $1 M6800 steps; $2 0: no breakpoints
  local out
  out="$(mktemp)"
  TEZGAH_RUN_STEPS="$1" TEZGAH_RUN_BREAKPOINTS="$2" valgrind --tool=callgrind \
    --callgrind-out-file="$out" "$bench" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
  rm -f "$out"
}

short=1000000
long=5000000
for breakpoints in 1 0; do
  a="$(count "$short" "$breakpoints")"
  b="$(count "$long" "$breakpoints")"
  label="with breakpoints"
  [ "$breakpoints" = 0 ] && label="without breakpoints"
  awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" -v label="$label" \
    'BEGIN { printf "host instructions per M6800 instruction, %s: %.2f\n", label, (b - a) / (l - s) }'
done
"$bench" --benchmark_filter=BM_RunProgramM6800 2>/dev/null | grep BM_
