#!/usr/bin/env bash
# A new student's first program on the example processor, selected at start:
# typed into the editor, checked with F9, traced with F8, stepped, stepped
# back and run to SON; then the same in the ASCII edition with its plain
# spellings. Arguments: tezgah tezgah-ascii.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
tezgah="$1"
ascii="$2"

# program start-label load-mnemonic title
scenario() {
  local program="$1" label="$2" load="$3" title="$4"
  tz_start
  tz_send -l "'$program'; echo RC=\$?"
  tz_send Enter
  tz_wait_for "2.00" || tz_fail "no about box"
  tz_send Space
  tz_wait_for "F9-Derle" || tz_fail "no editor"
  tz_send -l "$label    $load   A, 5"
  tz_send Enter
  tz_send -l "SON"  # Enter puts the cursor in the mnemonic field
  tz_send F9
  tz_wait_for "Derleme tamaml" || tz_fail "the program did not check clean"
  tz_send Space
  tz_send F8
  tz_wait_for "$title" || tz_fail "no trace screen"
  tz_wait_for "PS=0000" || tz_fail "PS not on the start label"
  tz_send F7
  tz_wait_for "AB=0500" || tz_fail "F7 did not load A"
  tz_wait_for "PS=0001" || tz_fail "PS not on the next line"
  tz_send F6
  tz_wait_for "AB=0000" || tz_fail "F6 did not take the load back"
  tz_send F9
  tz_wait_for "Program sonuna gelindi" || tz_fail "the run did not end at SON"
  tz_send Space
  tz_wait_for "AB=0500" || tz_fail "wrong A after the run"
  tz_send Escape
  tz_wait_for "F9-Derle" || tz_fail "Esc did not return to the editor"
  tz_send M-x
  tz_finish
}

scenario "$tezgah" "BASLA" "YÜK" "ÖRNEK MİB - İZLE"
scenario "$ascii" "BASLA" "YUK" "ORNEK MIB - IZLE"
echo "example processor scenario passed"
