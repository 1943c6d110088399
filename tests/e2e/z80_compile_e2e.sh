#!/usr/bin/env bash
# Assembling a Z80 program in the workbench: the .z80 extension selects the
# Z80, F9 shows the summary and the first error on the status row, and a
# clean program (the shipped example) compiles and lists through "Diske
# derle...".
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"

printf '%s\n' \
  'BASLA    LD    A,(IX-5)' \
  '         JP    (HL)' \
  '         HALT' >"$TZ_WORK/hata.z80"
cp "$here/../../examples/ornek.z80" "$TZ_WORK/ornek.z80"

tz_start
tz_send -l "'$tezgah' hata.z80; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for " hata.z80 (Z80) " || tz_fail "the extension did not select the Z80"
tz_send F9
tz_wait_for " Derleme durduruldu  " || tz_fail "no summary"
tz_wait_for "Hata Sayısı : 1" || tz_fail "no error count"
tz_send Space
tz_wait_for "    1: Parametreler bu komut için uygun değil" || tz_fail "the error was not shown"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "exit failed"

tz_send -l "clear; '$tezgah' ornek.z80; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box on the second start"
tz_send Space
tz_wait_for " ornek.z80 (Z80) " || tz_fail "the example was not loaded"
tz_send F9
tz_wait_for " Derleme tamamlandı  " || tz_fail "the example did not compile"
tz_send Space
tz_wait_gone " Derleme tamamlandı  " || tz_fail "the success line did not wait for a key"
tz_send M-r
tz_send -l "i"
tz_wait_for "Çıkış dosyası" || tz_fail "no output file picker"
tz_send -l "ornek.lst"
tz_send Enter
start=$SECONDS
while [ ! -s "$TZ_WORK/ornek.lst" ] && (( SECONDS - start < TZ_DEADLINE )); do sleep 0.1; done
grep -q "^4003  DD 21 47 40           LD    IX,DIZI" "$TZ_WORK/ornek.lst" || tz_fail "listing not written"
grep -q "^BASLA     4000$" "$TZ_WORK/ornek.lst" || tz_fail "symbol list missing"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "exit failed"
tz_finish
echo "z80 compile scenario passed"
