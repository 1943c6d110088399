#!/usr/bin/env bash
# A check case whose program loops: the check window's run shows that it runs,
# Esc stops it at once (the case shown as stopped, the cases after it not
# run), and an ending signal sent during such a run ends the program the
# orderly way with the typed text in a recovery file.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"

printf '%s\n' \
  'BASLA    BRA   BASLA' '' >"$TZ_WORK/dongu.m68"
printf '%s\n' \
  'işlemci m6800' \
  'sınır 1000000000' \
  'durum Sonsuz' \
  'bekle ACCA = 1' \
  'durum Ikinci' \
  'bekle ACCA = 2' >"$TZ_WORK/dongu.tzk"

start_on_loop() {
  tz_send -l "clear; '$tezgah' dongu.m68; echo RC=\$?"
  tz_send Enter
  tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
  tz_send Space
  tz_wait_for " dongu.m68 (M6800) " || tz_fail "file not loaded"
}

tz_start
start_on_loop
tz_send M-r
tz_send -l "a"
tz_wait_for "Program çalışıyor" || tz_fail "no running window during the check"
tz_send Escape
tz_wait_for "DURDU  Sonsuz" || tz_fail "Esc did not stop the case"
tz_wait_for "1 durum denetlenmedi" || tz_fail "the rest was not left out"
tz_send Escape
tz_wait_gone "Alıştırma denetimi" || tz_fail "the window did not close"

# Typed text (a comment line below the program), a check that runs, and a
# signal while it runs.
tz_send Down
tz_send -l "* KAYIP"
tz_wait_for "KAYIP" || tz_fail "typed text not shown"
tz_send M-r
tz_send -l "a"
tz_wait_for "Program çalışıyor" || tz_fail "no running window on the second check"
pid=$(pgrep -n -f "tezgah dongu.m68") || tz_fail "no process"
kill -TERM "$pid"
tz_wait_for "RC=143" || tz_fail "SIGTERM did not end the program during the check"
tz_wait_for "kaydedilmemiş metin şu dosyaya yazıldı" || tz_fail "recovery file not named"
grep -q "KAYIP" "$TZ_WORK/dongu.m68.kurtarma" || tz_fail "the recovery file lacks the typed text"
[ "$(head -1 "$TZ_WORK/dongu.m68")" = "BASLA    BRA   BASLA" ] || tz_fail "the source file was touched"
tz_finish
echo "check stop scenario passed"
