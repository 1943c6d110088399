#!/usr/bin/env bash
# Builds the web edition when needed and serves the published page on
# 127.0.0.1 with its compressed copies and cache headers, for trying it out:
#   web/serve.sh [port]  (then open the address it prints)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ -e "$here/build-web/web/index.html" ] && [ -e "$here/build-web/web/sw.js" ] || "$here/web/build.sh" >/dev/null
exec node "$here/web/serve.mjs" "$here/build-web/web" "${1:-8080}"
