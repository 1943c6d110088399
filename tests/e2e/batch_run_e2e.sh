#!/usr/bin/env bash
# The installed program's run modes: --run of a small program to its SWI,
# SIGINT stopping an endless loop, and --load-state/--save-state chained.
# Arguments: tezgah tezgah-ascii.
set -euo pipefail
tezgah="$1"
ascii="$2"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

cat >sum.m68 <<'SRC'
         ORG   $4000
BASLA    CLRA
         LDAB  #10
DONGU    ABA
         DECB
         BNE   DONGU
         STAA  SONUC
         SWI
SONUC    RMB   1
SRC
out="$("$tezgah" --run sum.m68 --dump 400B:1 2>err.txt)" || fail "--run exit code $?"
[ "$out" = "ACCA=37 ACCB=00 IX=0000 SP=5FFF PC=400A CCR=00 STEPS=33
400B: 37" ] || fail "register line: $out"
grep -qx 'Program SWI komutu ile durdu' err.txt || fail "stop message: $(cat err.txt)"
"$ascii" --run sum.m68 2>err.txt >/dev/null
grep -qx 'Program SWI komutu ile durdu' err.txt || fail "ascii stop message: $(cat err.txt)"

# An endless loop runs until SIGINT, then prints where it was.
printf '         ORG   $4000\nBASLA    INX\n         BRA   BASLA\n' >loop.m68
"$tezgah" --run loop.m68 >loop.txt 2>&1 &
pid=$!
# Wait (with a deadline) until the program catches SIGINT, so the signal
# cannot arrive before the handler is in place.
caught=0
start=$SECONDS
while (( SECONDS - start < 60 )); do
  mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)"
  if [ -n "$mask" ] && (( (16#$mask >> 1) & 1 )); then caught=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
[ "$caught" = 1 ] || fail "the run never installed its SIGINT handler"
kill -INT "$pid"
rc=0
start=$SECONDS
while (( SECONDS - start < 60 )); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
wait "$pid" || rc=$?
pid=""
[ "$rc" = 0 ] || fail "interrupted run exit code $rc"
grep -Eq '^ACCA=00 ACCB=00 IX=[0-9A-F]{4} SP=5FFF PC=400[01] CCR=0[04] STEPS=[1-9][0-9]*$' loop.txt ||
  fail "interrupted run: $(cat loop.txt)"

# A machine state saved after each single step, fed to the next run.
head -c 65544 /dev/zero >s0.bin
printf '\x86\x42\x36' | dd of=s0.bin bs=1 seek=$((0x1000)) conv=notrunc status=none
printf '\x00\x10\xff\x5f' | dd of=s0.bin bs=1 seek=65537 conv=notrunc status=none
"$tezgah" --cpu m6800 --load-state s0.bin --save-state s1.bin >/dev/null || fail "first step"
out="$("$tezgah" --cpu m6800 --load-state s1.bin --dump 5FFF:1)" || fail "second step"
[ "$out" = "ACCA=42 ACCB=00 IX=0000 SP=5FFE PC=1003 CCR=00 STEPS=1
5FFF: 42" ] || fail "chained steps: $out"
set +e
"$tezgah" --cpu m6800 --load-state sum.m68 2>err.txt
rc=$?
set -e
[ "$rc" = 2 ] || fail "short state exit code $rc"
grep -qx 'tezgah: sum.m68: Dosyadan okuyamıyorum!' err.txt || fail "short state message: $(cat err.txt)"
echo ok
