#!/usr/bin/env bash
# Every speed figure of the run loops, with the goal beside each:
#   bench/speed.sh [build-dir] [--web BUILD_WEB_DIR]
# 1. Host instructions per executed instruction (per line for ÖRNEK MİB) of
#    each processor's free run on bench/programs (loop, copy, branch-heavy),
#    with the undo ring and the stop-key polling on, and no breakpoint, one or
#    a hundred set; counted with callgrind over two run lengths so that
#    start-up cancels out.
# 2. Instructions per second of the same runs (speed_bench, one process, the
#    median of five runs each, so that a moment of load elsewhere weighs little).
# 3. With --web, bench/web_speed.mjs: the web edition beside the terminal one.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-bench"
web=""
while [ $# -gt 0 ]; do
  case "$1" in
    --web) web="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEZGAH_BENCH=ON \
  -DTEZGAH_TESTS=OFF >/dev/null
cmake --build "$build" --target speed_bench tezgah >/dev/null
bench="$build/speed_bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

programs="loop.m68 copy.m68 branch.m68 loop.z80 copy.z80 branch.z80 loop.exm copy.exm branch.exm"
count() {  # program breakpoints steps: writes the host instruction total to a file
  local out="$work/$1.$2.$3"
  TEZGAH_RUN_PROGRAM="$1" TEZGAH_RUN_BREAKPOINTS="$2" TEZGAH_RUN_STEPS="$3" \
    valgrind --tool=callgrind --callgrind-out-file="$out.cg" "$bench" >/dev/null 2>&1
  callgrind_annotate "$out.cg" 2>/dev/null |
    awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }' >"$out"
}
export -f count
export work bench
jobs=()
for p in $programs; do
  case "$p" in *.exm) short=200000 long=600000 ;; *) short=1000000 long=3000000 ;; esac
  for b in 0 1 100; do jobs+=("$p $b $short" "$p $b $long"); done
done
printf '%s\n' "${jobs[@]}" | xargs -P "${TEZGAH_BENCH_JOBS:-6}" -L 1 bash -c 'count "$@"' _

per() {  # program breakpoints: host instructions per step
  local short long
  case "$1" in *.exm) short=200000 long=600000 ;; *) short=1000000 long=3000000 ;; esac
  awk -v a="$(cat "$work/$1.$2.$short")" -v b="$(cat "$work/$1.$2.$long")" \
    -v s="$short" -v l="$long" 'BEGIN { printf "%.1f", (b - a) / (l - s) }'
}

echo "Host instructions per step (callgrind)"
printf '%-12s %8s %8s %8s %10s\n' program none one hundred breakpoint
for p in $programs; do
  n="$(per "$p" 0)"; o="$(per "$p" 1)"; h="$(per "$p" 100)"
  cost="$(awk -v n="$n" -v o="$o" -v h="$h" 'BEGIN { m = o > h ? o : h; printf "%+.1f", m - n }')"
  printf '%-12s %8s %8s %8s %10s\n' "$p" "$n" "$o" "$h" "$cost"
  echo "$p $n $o $h $cost" >>"$work/table"
done
echo
echo "Goals"
awk '
  function worst(a, b) { return a > b ? a : b }
  { split($1, pe, "."); cpu = pe[2]; with = worst($3, $4)
    if (cpu == "m68") { m68 = worst(m68, with); m68cost = worst(m68cost, $5 + 0) }
    if (cpu == "z80") { z80 = worst(z80, $2); z80with = worst(z80with, with)
                        z80cost = worst(z80cost, $5 + 0) }
    if (cpu == "exm") exm = worst(exm, worst($2, with)) }
  function goal(text, value, limit) {
    printf "%-54s %6.1f  %s\n", text, value, (value <= limit ? "met" : "NOT MET") }
  END {
    goal("Z80 at most 28 per instruction, no breakpoint set:", z80, 28)
    goal("Z80 at most 31 with breakpoints set:", z80with, 31)
    goal("M6800 at most 30 with breakpoints set:", m68, 30)
    goal("a breakpoint costs at most 3 per step (M6800):", m68cost, 3)
    goal("a breakpoint costs at most 3 per step (Z80):", z80cost, 3)
    goal("ÖRNEK MİB at most 110 per executed line:", exm, 110)
  }' "$work/table"

echo
echo "Instructions per second (speed_bench, one process; the median of five runs each)"
"$bench" --benchmark_format=csv --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    2>/dev/null |
  awk -F, '/^"run\/.*_median"/ {
      gsub("\"", "", $1); sub("_median$", "", $1); split($1, f, "/"); split(f[2], pe, ".")
      rate[pe[2] " " pe[1] " " f[3]] = $7
      printf "%-12s %-16s %8.1f M/s\n", f[2], f[3], $7 / 1e6 }
    END {
      printf "\nZ80 at least the M6800, program by program:\n"
      split("loop copy branch", kinds, " ")
      split("breakpoints:0 breakpoints:1 breakpoints:100", sets, " ")
      for (k = 1; k <= 3; ++k) for (b = 1; b <= 3; ++b) {
        z = rate["z80 " kinds[k] " " sets[b]]; m = rate["m68 " kinds[k] " " sets[b]]
        printf "  %-7s %-16s Z80 %7.1f M/s  M6800 %7.1f M/s  %.2fx  %s\n", kinds[k], sets[b],
               z / 1e6, m / 1e6, (m > 0 ? z / m : 0), (z >= m ? "met" : "NOT MET") } }'

if [ -n "$web" ]; then
  echo
  node "$here/bench/web_speed.mjs" "$web" "$build/tezgah"
fi
