#!/usr/bin/env bash
# Assembling in the workbench: F9 shows the progress window and the summary,
# the errors are walked on the status row with Alt-F8/Alt-F7, a letter typed
# during the walk goes into the text, and "Diske derle..." writes the listing.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"

printf '%s\n' \
  'BASLA    LDAA  #1' \
  '         NOP' \
  '         LDAQ  #2' \
  '         LDAA  5*2' \
  '         RTS' >"$TZ_WORK/hata.m68"
printf '%s\n' \
  '         ORG   $0100' \
  'BASLA    LDAA  #$10' \
  '         RTS' >"$TZ_WORK/iyi.m68"

tz_start
tz_send -l "'$tezgah' hata.m68; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for " hata.m68 (M6800) " || tz_fail "file not loaded"
tz_send F9
tz_wait_for " Derleme durduruldu  " || tz_fail "no summary"
tz_wait_for "Derleniyor" || tz_fail "no progress window"
tz_wait_for "Satır Sayısı: 5" || tz_fail "no line count"
tz_wait_for "Hata Sayısı : 2" || tz_fail "no error count"
tz_send Space
tz_wait_for "    1: Böyle bir komut yok" || tz_fail "first error not shown"
tz_wait_for "ALT F7/F8" || tz_fail "no hint on the status row"
tz_send M-F8
tz_wait_for "    2: Kullanılan işaret herhangi bir anlam taşımıyor" || tz_fail "Alt-F8 did not go on"
tz_send M-F8
tz_wait_for "    2: Kullanılan" || tz_fail "Alt-F8 passed the last error"
tz_send M-F7
tz_wait_for "    1: Böyle bir komut yok" || tz_fail "Alt-F7 did not go back"
# A letter leaves the walk and is typed at the error's position (the mnemonic).
tz_send -l "Q"
tz_wait_gone "ALT F7/F8" || tz_fail "the walk did not end on a letter"
tz_wait_for "         QLDAQ #2" || tz_fail "the letter was not typed at the mnemonic"
tz_send M-x
tz_wait_for "kaydedilsin mi" || tz_fail "no question about the changed text"
tz_send -l "H"
tz_wait_for "RC=0" || tz_fail "exit failed"

tz_send -l "clear; '$tezgah' iyi.m68; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box on the second start"
tz_send Space
tz_wait_for " iyi.m68 (M6800) " || tz_fail "second file not loaded"
tz_send F9
tz_wait_for " Derleme tamamlandı  " || tz_fail "no success line"
tz_send Space
tz_wait_gone " Derleme tamamlandı  " || tz_fail "the success line did not wait for a key"
# DERLE, "Diske derle...", a name in the picker.
tz_send M-r
tz_send -l "i"
tz_wait_for "Çıkış dosyası" || tz_fail "no output file picker"
tz_send -l "iyi.lst"
tz_send Enter
start=$SECONDS
while [ ! -s "$TZ_WORK/iyi.lst" ] && (( SECONDS - start < TZ_DEADLINE )); do sleep 0.1; done
grep -q "^0100  86 10        BASLA    LDAA  #\$10$" "$TZ_WORK/iyi.lst" || tz_fail "listing not written"
grep -q "^BASLA     0100$" "$TZ_WORK/iyi.lst" || tz_fail "symbol list missing"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "exit failed"
tz_finish
echo "compile scenario passed"
