#!/usr/bin/env bash
# Two crashes with unsaved text: each leaves its own recovery file (the second
# does not replace the first), named on standard error after the terminal is
# restored; opening the file again tells of the newest one. The signals are
# ones whose default action would end the program without a word.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"

printf 'BASLA    NOP\n' >"$TZ_WORK/prog.m68"

# Starts the program on prog.m68 and waits for its editor (the about box and,
# when expected, the recovery notice before it are dismissed).
start_on_prog() {
  local notice="$1"
  tz_send -l "clear; '$tezgah' prog.m68; echo RC=\$?"
  tz_send Enter
  if [ -n "$notice" ]; then
    tz_wait_for "Bu dosyanın kurtarma dosyası var:" || tz_fail "no recovery notice"
    tz_wait_for "$notice" || tz_fail "the notice does not name $notice"
    tz_send Space
  fi
  tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
  tz_send Space
  tz_wait_for " prog.m68 (M6800) " || tz_fail "no editor on prog.m68"
}

# Types text on a new first line, then ends the program with the signal.
crash_with() {
  local text="$1" signal="$2" code="$3"
  tz_send -l "$text"
  tz_wait_for "$text" || tz_fail "typed text not shown"
  pid=$(pgrep -n -f "tezgah prog.m68") || tz_fail "no process"
  kill "-$signal" "$pid"
  tz_wait_for "RC=$code" || tz_fail "SIG$signal did not end the program the orderly way"
  tz_wait_for "kaydedilmemiş metin şu dosyaya yazıldı" || tz_fail "recovery file not named"
}

tz_start
start_on_prog ""
crash_with "BIR" USR1 138
[ -f "$TZ_WORK/prog.m68.kurtarma" ] || tz_fail "no first recovery file"

start_on_prog "prog.m68.kurtarma"
crash_with "IKI" QUIT 131
# The message line may wrap at the terminal's edge.
tz_screen | tr -d '\n' | grep -qF "$TZ_WORK/prog.m68.kurtarma.1" ||
  tz_fail "the second recovery file is not named"
grep -q "^BIR" "$TZ_WORK/prog.m68.kurtarma" || tz_fail "the first recovery file was replaced"
grep -q "^IKI" "$TZ_WORK/prog.m68.kurtarma.1" || tz_fail "the second recovery file lacks its text"
for f in prog.m68.kurtarma prog.m68.kurtarma.1; do
  [ "$(stat -c %a "$TZ_WORK/$f")" = 600 ] || tz_fail "$f is not private (mode 0600)"
done
grep -qx "BASLA    NOP" "$TZ_WORK/prog.m68" || tz_fail "the source file was touched"

# The third start names the newest.
start_on_prog "prog.m68.kurtarma.1"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "exit failed"
tz_finish
echo "recovery scenario passed"
