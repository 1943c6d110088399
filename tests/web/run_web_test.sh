#!/usr/bin/env bash
# The web edition's browser test: builds the page, installs what the test needs
# (Debian's chromium, playwright-core from npm, which downloads no browser of
# its own), and runs the scenario against the page served on 127.0.0.1.
#   tests/web/run_web_test.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$here/build-web}"
"$here/web/build.sh" "$build" >/dev/null
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
cd "$here/tests/web"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null
node web_e2e.mjs "$build/web"
