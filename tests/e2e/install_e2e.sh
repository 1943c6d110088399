#!/usr/bin/env bash
# The install layout from the build directory: both editions, the help file,
# the examples and the manual pages, tezgah-ascii's through a link to
# tezgah.1. Arguments: tezgah tezgah-ascii.
set -euo pipefail
build="$(cd "$(dirname "$1")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/p" >/dev/null || fail "cmake --install"
for f in bin/tezgah bin/tezgah-ascii share/tezgah/TEZ.YRD share/man/man1/tezgah.1 \
         share/man/man1/tezgah-ascii.1 share/doc/tezgah/examples/ornek.m68; do
  [ -e "$work/p/$f" ] || fail "$f not installed"
done
# The page of tezgah-ascii is tezgah's, and it speaks of the edition.
if command -v man >/dev/null; then
  page="$(MANWIDTH=80 MAN_KEEP_FORMATTING= man -M "$work/p/share/man" tezgah-ascii 2>/dev/null | sed "s/.\x08//g")"
  grep -q "tezgah-ascii" <<<"$page" || fail "man tezgah-ascii shows no page"
  grep -q "ASCII letters" <<<"$page" || fail "the page says nothing of the ASCII edition"
fi
echo "install scenario passed"
