#!/usr/bin/env bash
# Builds everything and runs every test: ./test.sh [build-dir] [extra cmake options...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/scripts_common.sh"
tz_install_missing
build="${1:-$here/build}"
shift || true
cmake -S "$here" -B "$build" -G Ninja -DTEZGAH_BENCH=ON -DTEZGAH_WERROR=ON "$@" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
