#!/usr/bin/env bash
# trfont, the real program, away from a text console: in a terminal emulator's
# pseudo-terminal (tmux) and with no terminal at all it refuses with its
# message and exit code 255, though FONT16 lies beside it. It never reaches a
# real console here. Arguments: tezgah tezgah-ascii (trfont lies beside them).
set -u
trfont="$(dirname "$1")/trfont"
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$(dirname "$0")/lib.sh"
[ -x "$trfont" ] || tz_fail "no trfont beside $1"
head -c 4096 /dev/zero >"$TZ_WORK/FONT16"

tz_start
tz_send -l "'$trfont'; echo \"rc=\$?\""
tz_send Enter
tz_wait_for "rc=255" || tz_fail "no exit code 255 in a terminal emulator"
tz_screen | grep -qF "BURASI BIR METIN KONSOLU DEGIL" || tz_fail "no refusal on the screen"
tz_finish

cd "$TZ_WORK" || tz_fail "no scratch directory"
setsid -w "$trfont" </dev/null >out.txt 2>&1
rc=$?
[ "$rc" = 255 ] || tz_fail "exit code $rc without a terminal"
grep -qF "BURASI BIR METIN KONSOLU DEGIL" out.txt || tz_fail "message: $(cat out.txt)"
version="$(sed -n 's/^project(tezgah VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
[ "$("$trfont" --version)" = "trfont $version" ] || tz_fail "--version: $("$trfont" --version)"
echo ok
