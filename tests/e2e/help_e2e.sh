#!/usr/bin/env bash
# Context help from an installed program run in another folder: F1 in the
# editor shows the editor's section, paging works, F1 inside the viewer does
# nothing, Esc gives the editor back; the ASCII edition spells it in ASCII.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(dirname "$1")"

cmake --install "$build" --prefix "$TZ_WORK/inst" >/dev/null || tz_fail "install failed"
[ -f "$TZ_WORK/inst/share/tezgah/TEZ.YRD" ] || tz_fail "TEZ.YRD not installed"
[ -f "$TZ_WORK/inst/share/man/man1/tezgah.1" ] || tz_fail "manual page not installed"
[ -f "$TZ_WORK/inst/share/doc/tezgah/README.md" ] || tz_fail "README not installed"
mkdir -p "$TZ_WORK/elsewhere"

tz_start
tz_send -l "cd '$TZ_WORK/elsewhere' && '$TZ_WORK/inst/bin/tezgah'; echo RC=\$?"
tz_send Enter
tz_wait_for "Sürüm 2.00" || tz_fail "no about box"
tz_send F1
tz_wait_for " TEZGAH" || tz_fail "no help in the about box"
tz_wait_for "İlk adımlar" || tz_fail "the about box's help section is missing"
tz_send Escape
tz_wait_gone "İlk adımlar" || tz_fail "Esc did not close the help"
tz_send Space
tz_wait_for " İSİMSİZ (ÖRNEK MİB) " || tz_fail "no editor"
tz_send F1
tz_wait_for "YARDIM" || tz_fail "F1 opened no help window in the editor"
tz_wait_for "Sembolik programınızı bu ekranda yazarsınız" || tz_fail "not the editor's section"
tz_send PgDn
tz_wait_for "Ctrl-K B" || tz_fail "PgDn did not page"
tz_send F1
tz_send Up
tz_send Up
tz_wait_for "Tab, Shift-Tab" || tz_fail "F1 inside the viewer did something"
tz_screen | grep -qF "Ctrl-PgUp, Ctrl-PgDn" && tz_fail "Up moved more than a line"
tz_send Escape
tz_wait_gone "YARDIM" || tz_fail "Esc did not close the help"
tz_wait_for "F1-Yardım   F2-Sakla" || tz_fail "editor not restored"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X"

tz_send -l "clear; '$TZ_WORK/inst/bin/tezgah-ascii'; echo RC=\$?"
tz_send Enter
tz_wait_for "Surum 2.00" || tz_fail "no ASCII about box"
tz_send Space
tz_send F1
tz_wait_for "Sembolik programinizi bu ekranda yazarsiniz" || tz_fail "no ASCII help text"
tz_send Escape
tz_wait_gone "YARDIM" || tz_fail "Esc did not close the ASCII help"
tz_send M-x
tz_wait_for "RC=0" || tz_fail "Alt-X in the ASCII edition"
tz_finish
echo "help scenario passed"
