#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in their own build directory and runs each for a
# bounded time: ./tests/fuzz/run_fuzz.sh [build-dir] [seconds per target]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$here/build-fuzz}"
seconds="${2:-30}"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DTEZGAH_FUZZ=ON \
  -DTEZGAH_SANITIZE=ON -DTEZGAH_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
for src in "$here"/tests/fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # Seed the check-file corpus with the examples' check files.
  if [[ "$name" == check_file_fuzz ]]; then
    cp "$here"/examples/*.tzk "$corpus"/ 2>/dev/null || true
  fi
  # Seed the assemblers' corpora with their golden programs.
  if [[ "$name" == m6800_* ]]; then
    cp "$here"/tests/golden/m6800/*.m68 "$corpus"/ 2>/dev/null || true
  fi
  # The example processor's corpus starts from the shipped example programs.
  if [[ "$name" == example_* ]]; then
    cp "$here"/examples/*.exm "$corpus"/ 2>/dev/null || true
  fi
  if [[ "$name" == z80_asm* ]]; then
    cp "$here"/tests/golden/z80/*.z80 "$corpus"/ 2>/dev/null || true
  fi
  # The help file's corpus starts from the shipped one (code page 857) and its
  # UTF-8 source.
  if [[ "$name" == help_file* ]]; then
    cp "$build/data/TEZ.YRD" "$corpus"/ 2>/dev/null || true
    cp "$here/help/tez_yrd.txt" "$corpus"/ 2>/dev/null || true
  fi
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/$name" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$corpus"
done
