#!/usr/bin/env bash
# Tracing an M6800 program: assemble and enter the trace screen with F8, step,
# step back, run to SWI, return to the editor.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"

cat > "$TZ_WORK/topla.m68" <<'SRC'
BASLA    LDAA  #5
         LDAB  #$10
         ABA
         STAA  SONUC
         SWI
SONUC    RMB   1
SRC

tz_start
tz_send -l "'$tezgah' topla.m68; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for " topla.m68 (M6800) " || tz_fail "program not loaded"
tz_send F8
tz_wait_for "M6800 - İZLE" || tz_fail "no trace screen"
tz_wait_for "PC=0000" || tz_fail "PC not at the start label"
tz_send F7
tz_wait_for "ACCA=05" || tz_fail "F7 did not execute LDAA"
tz_wait_for "PC=0002" || tz_fail "PC not advanced"
tz_send F6
tz_wait_for "ACCA=00" || tz_fail "F6 did not take LDAA back"
tz_wait_for "PC=0000" || tz_fail "F6 did not restore PC"
tz_send F9
tz_wait_for "Program SWI komutu ile durdu" || tz_fail "run did not stop at SWI"
tz_send Space
tz_wait_for "ACCA=15" || tz_fail "wrong sum after the run"
tz_wait_for "PC=0008" || tz_fail "PC not on SWI"
tz_send Escape
tz_wait_for " topla.m68 (M6800) " || tz_fail "Esc did not return to the editor"
tz_wait_for "F9-Derle" || tz_fail "editor status line missing"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "exit failed"
tz_finish
echo "trace scenario passed"
