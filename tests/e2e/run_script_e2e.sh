#!/usr/bin/env bash
# ./run.sh's installer as a user who is not root and has no sudo, on a machine
# that lacks a package: a message naming the packages to install, then exit 1.
set -u
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(
  bash -c '
    . "$1/scripts_common.sh"
    id() { echo 1000; }
    command() {
      case "$2" in sudo | ninja) return 1 ;; esac
      builtin command "$@"
    }
    tz_install_missing
    echo "went on"
  ' _ "$here" 2>&1
)"
rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: exit code $rc, output: $out" >&2; exit 1; }
case "$out" in
  *"went on"*) echo "FAIL: the script went on: $out" >&2; exit 1 ;;
esac
echo "$out" | grep -qF "root olarak bir kez kurun" || { echo "FAIL: no Turkish message: $out" >&2; exit 1; }
echo "$out" | grep -qF "install them once as root" || { echo "FAIL: no English message: $out" >&2; exit 1; }
echo "$out" | grep -qE "apt-get install .*ninja-build" || { echo "FAIL: packages not listed: $out" >&2; exit 1; }
echo "run script scenario passed"
