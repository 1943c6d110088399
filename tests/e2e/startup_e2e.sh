#!/usr/bin/env bash
# Start-up and exit: about box, editor screen, Alt-X back to a working shell;
# the ASCII edition's screen; a terminal too small at start (the notice waits
# for it to grow); an unknown TERM, a dumb terminal, output to a file.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"
tezgah_ascii="$2"

tz_start
tz_send -l "'$tezgah'; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_gone "Sürüm 2.00" || tz_fail "about box stays"
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no editor title"
tz_wait_for "F1-Yardım   F2-Sakla" || tz_fail "no status line"
# An unknown escape sequence and invalid UTF-8 bytes are dropped, not typed.
tz_send -H 1b 5b 39 39 3b 39 39 7a
tz_send -H ff fe c3
tz_send -l "ABC"
tz_wait_for "║ABC " || tz_fail "typed text missing"
tz_screen | grep -qF "║ABC      " || tz_fail "stray characters typed"
tz_screen | grep -qF "99" && tz_fail "an unknown sequence was typed as text"
tz_send M-x
tz_wait_for "kaydedilsin mi" 5 && tz_send -l "H"
tz_wait_for "RC=0" || tz_fail "Alt-X did not end the program with 0"
tz_send -l "clear"
tz_send Enter
tz_wait_gone "RC=0" || tz_fail "clear"
tz_send -l "'$tezgah'; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no editor title"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X did not end the program with 0"
# The terminal is back in cooked mode: the shell echoes and stty says icanon.
tz_send -l "stty -a | tr ' ' '\n' | grep -x -- '-*icanon' | sed 's/^/MODE:/'"
tz_send Enter
tz_wait_for "MODE:icanon" || tz_fail "terminal not restored"

tz_send -l "clear; '$tezgah_ascii'; echo RC=\$?"
tz_send Enter
tz_wait_for "Surum 2.00" || tz_fail "no ASCII about box"
tz_send Enter
tz_wait_for " ISIMSIZ (ORNEK MIB) " || tz_fail "no ASCII title"
tz_wait_for "SECENEKLER" || tz_fail "no ASCII menu bar"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "ASCII edition did not exit with 0"
tz_finish

# Too small at start: the centred notice names both sizes and waits; when the
# window grows the workbench starts. Esc during the wait ends it with 2.
tz_start 70 20
tz_send -l "clear; '$tezgah' 2>err.txt; echo RC=\$?; cat err.txt"
tz_send Enter
tz_wait_for "en az 80x25 olmalı, şu an 70x20" || tz_fail "no size notice for a small terminal"
tz_tmux resize-window -t "$TZ_SESSION" -x 80 -y 25
tz_wait_for "Sürüm 2.00" || tz_fail "the workbench did not start once the window grew"
tz_send Space
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no editor after the wait"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X after the wait"
tz_finish
tz_start 79 30
tz_send -l "clear; '$tezgah' 2>err.txt; echo RC=\$?; cat err.txt"
tz_send Enter
tz_wait_for "şu an 79x30" || tz_fail "no size notice for 79 columns"
tz_wait_for "Esc ile çıkın" || tz_fail "no hint under the notice"
tz_send Escape
tz_wait_for "RC=2" || tz_fail "Esc did not end the wait with 2"
tz_wait_for "80 sütun" || tz_fail "no message after the wait was ended"
tz_send -l "clear; '$tezgah'; echo RC=\$?"
tz_send Enter
tz_wait_for "şu an 79x30" || tz_fail "no size notice the second time"
tz_send C-c
tz_wait_for "RC=2" || tz_fail "Ctrl-C did not end the wait with 2"
tz_finish

# A terminal type terminfo does not know, and output that is not a terminal.
tz_start
tz_send -l "clear; TERM=nosuchterm '$tezgah' 2>err.txt; echo RC=\$?; cat err.txt"
tz_send Enter
tz_wait_for "RC=2" || tz_fail "an unknown TERM was accepted"
tz_wait_for "TERM=nosuchterm" || tz_fail "no message naming the unknown TERM"
tz_send -l "clear; '$tezgah_ascii' >out.txt 2>err.txt; echo RC=\$?; cat err.txt"
tz_send Enter
tz_wait_for "RC=2" || tz_fail "output to a file was accepted"
tz_wait_for "tezgah-ascii: standart giris ya da cikis bir ucbirim degil" ||
  tz_fail "no message for output that is not a terminal"
tz_finish

# A terminal that cannot place the cursor: exit code 2 and a message.
tz_start
tz_send -l "clear; TERM=dumb '$tezgah' 2>err.txt; echo RC=\$?; cat err.txt"
tz_send Enter
tz_wait_for "RC=2" || tz_fail "a dumb terminal was accepted"
tz_wait_for "uçbirim gerekli" || tz_fail "no message for a dumb terminal"
tz_finish
# A terminal of 50 rows starts in 50-line mode: the status line on row 50;
# TEZGAH_SATIR=25 keeps the 25 lines.
tz_start 80 50
tz_send -l "clear; '$tezgah'; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for "F1-Yardım   F2-Sakla" || tz_fail "no status line"
tz_screen | sed -n 50p | grep -qF "F1-Yardım   F2-Sakla" || tz_fail "not in 50-line mode at start"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X did not end the program with 0"
tz_finish
# Resized below the page: the notice names the size the line mode needs.
tz_start 80 50
tz_send -l "clear; TEZGAH_SATIR=25 '$tezgah'; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send Space
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no editor title"
tz_screen | sed -n 25p | grep -qF "F1-Yardım   F2-Sakla" || tz_fail "TEZGAH_SATIR=25 did not keep 25 lines"
tz_tmux resize-window -t "$TZ_SESSION" -x 80 -y 20
tz_wait_for "Uçbirim en az 80x25 olmalı" || tz_fail "no notice for 25 lines"
tz_tmux resize-window -t "$TZ_SESSION" -x 80 -y 50
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no redraw after the resize"
tz_send M-F9
tz_wait_for "F1-Yardım   F2-Sakla" || tz_fail "no status line"
tz_tmux resize-window -t "$TZ_SESSION" -x 80 -y 30
tz_wait_for "Uçbirim en az 80x50 olmalı" || tz_fail "the notice does not name 80x50"
tz_tmux resize-window -t "$TZ_SESSION" -x 80 -y 50
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no redraw after the resize"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X did not end the program with 0"
tz_finish
echo "startup scenario passed"
