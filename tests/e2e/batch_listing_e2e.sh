#!/usr/bin/env bash
# The installed programs' batch modes: --check messages, --listing and --srec
# of a golden program, in both editions. Arguments: tezgah tezgah-ascii.
set -euo pipefail
tezgah="$1"
ascii="$2"
here="$(cd "$(dirname "$0")/../.." && pwd)"
golden="$here/tests/golden/m6800"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$work"
cp "$golden/edge_cases.m68" prog.m68
"$tezgah" --listing prog.m68 >prog.lst || fail "--listing exit code $?"
cmp -s prog.lst "$golden/edge_cases.lst" || fail "listing differs"
"$tezgah" --srec prog.m68 -o prog.s19 || fail "--srec exit code"
# The header record names the file; the rest must be equal.
cmp -s <(tail -n +2 prog.s19) <(tail -n +2 "$golden/edge_cases.s19") || fail "S-records differ"
head -1 prog.s19 | grep -q "^S00B0000" || fail "S0 header"
# The usual tools read it: objcopy, when installed, converts it to Intel hex.
if command -v objcopy >/dev/null; then
  objcopy -I srec -O ihex prog.s19 prog.hex || fail "objcopy cannot read the S-records"
  grep -q '^:100200009620B601' prog.hex || fail "objcopy placed the bytes elsewhere"
  # A whole program back to its bytes (checked by hand against the 6800
  # instruction set): the reserved bytes at its end are not part of it.
  cp "$golden/student_table.m68" student.m68
  "$tezgah" --srec student.m68 -o student.s19 || fail "--srec of student.m68"
  objcopy -I srec -O binary student.s19 student.bin || fail "objcopy cannot read student.s19"
  expected=8e01ffce01234fc605ab00085a26fab7012ace0123bd011eb7012b8d043fa60239483901020304050123
  [ "$(od -An -v -tx1 student.bin | tr -d ' \n')" = "$expected" ] || fail "student.bin bytes differ"
fi

# An unknown mnemonic on line 12.
sed -i '12s/LDAA/LDAQ/' prog.m68
set +e
"$tezgah" --check prog.m68 2>errors.txt
rc=$?
set -e
[ "$rc" = 1 ] || fail "--check exit code $rc"
grep -qx 'prog.m68:12:10: Böyle bir komut yok: LDAQ (LDAA mı?)' errors.txt || fail "message: $(cat errors.txt)"
set +e
"$ascii" --check prog.m68 2>errors.txt
set -e
grep -qx 'prog.m68:12:10: Boyle bir komut yok: LDAQ (LDAA mi?)' errors.txt || fail "ascii message: $(cat errors.txt)"

set +e
"$tezgah" --check no-such-file.m68 2>/dev/null
rc=$?
set -e
[ "$rc" = 2 ] || fail "unreadable file exit code $rc"
"$tezgah" --help | grep -q -- '--srec' || fail "--help"

# A file-size limit: the write fails with the usual message and exit 2, not
# SIGXFSZ, and the save's temporary file does not stay behind.
mkdir limited
cp "$golden/edge_cases.m68" limited/prog.m68
set +e
(ulimit -f 1; exec "$tezgah" --listing limited/prog.m68 -o limited/big.lst) 2>errors.txt
rc=$?
set -e
[ "$rc" = 2 ] || fail "file-size limit exit code $rc"
grep -q 'cannot write output file: limited/big.lst' errors.txt || fail "limit message: $(cat errors.txt)"
[ -z "$(ls -A limited | grep -v '^prog.m68$')" ] || fail "left behind: $(ls -A limited)"
echo ok
