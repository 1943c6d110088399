#!/usr/bin/env bash
# Host instructions per executed Z80 instruction of RunProgramZ80 (undo ring,
# breakpoint test and stop-key polling all on), counted with callgrind over two
# run lengths so that start-up cost cancels out, then the benchmark's speed.
#   bench/measure_z80.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEZGAH_BENCH=ON \
  -DTEZGAH_TESTS=OFF >/dev/null
cmake --build "$build" --target z80_run_bench >/dev/null
bench="$build/z80_run_bench"

count() {  # host instructions of one run of $1 Z80 steps
  local out
  out="$(mktemp)"
  TEZGAH_RUN_STEPS="$1" valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" \
    >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
  rm -f "$out"
}

short=1000000
long=5000000
a="$(count "$short")"
b="$(count "$long")"
awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" \
  'BEGIN { printf "host instructions per Z80 instruction: %.2f\n", (b - a) / (l - s) }'
"$bench" --benchmark_filter=BM_RunProgramZ80 2>/dev/null | grep BM_
