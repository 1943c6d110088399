#!/usr/bin/env bash
# Builds the web edition when needed and serves it on 127.0.0.1 for trying it
# out: web/serve.sh [port]  (then open the address it prints)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ -e "$here/build-web/web/tezgah.wasm" ] || "$here/web/build.sh" >/dev/null
exec node "$here/web/serve.mjs" "$here/build-web/web" "${1:-8080}"
