#!/usr/bin/env bash
# Editing and files: type a small program, save it with F2 through the picker,
# start again with the file on the command line and see the same text; a
# signal with unsaved changes leaves a recovery file.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"

tz_start
tz_send -l "'$tezgah'; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no editor"
tz_send -l "BAŞLA"
tz_send Tab
tz_send -l "LDAA"
tz_send Tab
tz_send -l "#5"
tz_send Enter
tz_send -l "* şekil ğüçö"
tz_wait_for "* şekil ğüçö" || tz_fail "typed text not shown"
tz_send F2
tz_wait_for "Kaydedilecek Dosya" || tz_fail "no picker on F2"
tz_send -l "deneme.m68"
tz_send Enter
tz_wait_for "deneme.m68 (ÖRNEK MİB)" || tz_fail "title does not name the saved file"
[ -f "$TZ_WORK/deneme.m68" ] || tz_fail "file not written"
grep -q "BAŞLA" "$TZ_WORK/deneme.m68" || tz_fail "saved file lacks the text"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "exit failed"

tz_send -l "clear; '$tezgah' deneme.m68; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box on the second start"
tz_send Space
tz_wait_for " deneme.m68 (M6800) " || tz_fail "file on the command line not loaded"
tz_wait_for "BAŞLA" || tz_fail "text not loaded"
tz_wait_for "* şekil ğüçö" || tz_fail "comment line not loaded"
# Ctrl-PgDn (a modified key, decoded from its xterm sequence) goes to the end
# of the text; an unsaved change, then a signal: the text goes to a recovery file.
tz_send C-PgDn
tz_send -l "X"
tz_wait_for "* şekil ğüçöX" || tz_fail "Ctrl-PgDn did not reach the end of the text"
tz_send C-Home
tz_send -l "Y"
tz_wait_for "║BAŞLA    LDAA  #5     Y" || tz_fail "Ctrl-Home did not reach the first row (column kept)"
pid=$(pgrep -n -f "tezgah deneme.m68") || tz_fail "no process"
kill -TERM "$pid"
tz_wait_for "RC=143" || tz_fail "SIGTERM did not end the program the orderly way"
tz_wait_for "kaydedilmemiş metin" || tz_fail "recovery file not named"
[ -f "$TZ_WORK/deneme.m68.kurtarma" ] || tz_fail "no recovery file"
tz_finish
echo "editor scenario passed"
