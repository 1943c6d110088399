#!/usr/bin/env bash
# The instruction reference from the real program in tmux: Ctrl-F1 and
# Shift-F1 arrive from the terminal as the keys they are, in both editions.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tz_src="$(cd "$here/../.." && pwd)"
cp "$tz_src/examples/ornek.m68" "$tz_src/examples/ornek.exm" "$TZ_WORK/"

tz_start
tz_send -l "cd '$TZ_WORK' && '$1' ornek.m68; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for "ORNEK.M68" || tz_wait_for "ornek.m68" || tz_fail "no editor"
# The cursor goes to the line "SAYI EQU 5".
for _ in $(seq 1 12); do tz_send Down; done
tz_send C-F1
tz_wait_for "KOMUT BAŞVURUSU (M6800)" || tz_fail "Ctrl-F1 opened no reference"
tz_wait_for " EQU  (Yönergeler)" || tz_fail "not the entry of the line's directive"
tz_send Escape
tz_wait_gone "KOMUT BAŞVURUSU" || tz_fail "Esc did not close the entry"
tz_send S-F1
tz_wait_for " Veri aktarma" || tz_fail "Shift-F1 opened no index"
tz_send Right
tz_send Enter
tz_wait_for " STAA, STAB" || tz_fail "Enter did not open the chosen entry"
tz_send Escape
tz_wait_gone " STAA, STAB  (" || tz_fail "Esc did not give the index back"
tz_send Escape
tz_wait_gone "KOMUT BAŞVURUSU" || tz_fail "Esc did not leave the index"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X"

tz_send -l "clear; '$2' ornek.exm; echo RC=\$?"
tz_send Enter
tz_wait_for "Surum 2.00" || tz_fail "no ASCII about box"
tz_send Space
tz_send S-F1
tz_wait_for "KOMUT BASVURUSU (ORNEK MIB)" || tz_fail "no ASCII index"
tz_wait_for " YUK " || tz_fail "the index is not in ASCII letters"
tz_send Escape
tz_wait_gone "KOMUT BASVURUSU" || tz_fail "Esc did not leave the ASCII index"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X in the ASCII edition"
tz_finish
echo "reference scenario passed"
