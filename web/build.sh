#!/usr/bin/env bash
# Builds the web edition into build-web/web (a folder of static files any web
# server can serve), installing Debian's emscripten when it is missing:
#   web/build.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-web}"
if ! command -v emcc >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "web/build.sh: emscripten is missing; as root: apt-get install emscripten" >&2
      exit 1
    fi
    sudo=sudo
  fi
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq emscripten
fi
# Debian's emscripten runs its JavaScript tools with the system's node, whose
# modules (acorn) live in /usr/share/nodejs; a node from elsewhere needs the path.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEZGAH_WEB=ON -DTEZGAH_TESTS=OFF >/dev/null
cmake --build "$build"
echo "$build/web"
