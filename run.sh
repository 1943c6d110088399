#!/usr/bin/env bash
# Installs what is missing, builds, and starts the workbench: ./run.sh [FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/scripts_common.sh"
tz_install_missing
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target tezgah tezgah-ascii
exec "$here/build/tezgah" "$@"
