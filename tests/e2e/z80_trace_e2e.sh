#!/usr/bin/env bash
# Tracing a Z80 program: assemble and enter the trace screen with F8, step
# through an LDIR one byte at a time, step back, run to HALT, return to the
# editor.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"

cat > "$TZ_WORK/kopya.z80" <<'SRC'
         ORG   4000H
BASLA    LD    HL,KAYNAK
         LD    DE,5000H
         LD    BC,3
         LDIR
         LD    A,(5002H)
         HALT
KAYNAK   DEFM  "XYZ"
SRC

tz_start
tz_send -l "'$tezgah' kopya.z80; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for " kopya.z80 (Z80) " || tz_fail "program not loaded"
tz_send F8
tz_wait_for "AF=0000" || tz_fail "no Z80 trace screen"
tz_wait_for " kopya.z80 (Z80) " || tz_fail "the trace frame lacks the editor's title"
tz_wait_for "PC=4000" || tz_fail "PC not at the start label"
tz_send F7
tz_send F7
tz_send F7
tz_send F7
tz_wait_for "BC=0002" || tz_fail "the LDIR's first step did not copy one byte"
tz_wait_for "PC=4009" || tz_fail "the LDIR did not stay on itself"
tz_send F6
tz_wait_for "BC=0003" || tz_fail "F6 did not take the LDIR step back"
tz_send F9
tz_wait_for "Program HALT komutu ile durdu" || tz_fail "run did not stop at HALT"
tz_send Space
tz_wait_for "AF=5A" || tz_fail "the copied byte was not loaded"
tz_wait_for "PC=400E" || tz_fail "PC not on HALT"
tz_send Escape
tz_wait_for "F9-Derle" || tz_fail "Esc did not return to the editor"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "exit failed"
tz_finish
echo "z80 trace scenario passed"
