// The M6800 execution engine: every routine with its flag rules, and the
// hooks through which the core's run loop (core/ring_run.h) opens an undo
// record and dispatches on the opcode. Included only by the single step
// (m6800_exec.cpp) and the runs (m6800_run.cpp), which instantiate the loop
// with their own controls.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/core.h"
#include "targets/m6800/m6800_exec.h"
#include "text/texts.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_undo.h"

namespace tz::m6800 {

// Every helper below is always inlined into the run loop: one left out of
// line (the compiler's growth limits reach that far in a loop of 256 cases)
// would take the address of the loop's registers and keep them in memory for
// the whole run.

inline constexpr uint8_t kC = kM6800FlagC;
inline constexpr uint8_t kV = kM6800FlagV;
inline constexpr uint8_t kZ = kM6800FlagZ;
inline constexpr uint8_t kN = kM6800FlagN;
inline constexpr uint8_t kH = kM6800FlagH;

// N and Z of every 8-bit result.
inline constexpr std::array<uint8_t, 256> kNz8 = [] {
  std::array<uint8_t, 256> t{};
  for (int r = 0; r < 256; ++r)
    t[r] = static_cast<uint8_t>((r & 0x80 ? kN : 0) | (r == 0 ? kZ : 0));
  return t;
}();

[[gnu::always_inline]] inline uint8_t Nz16(uint16_t r) {
  return static_cast<uint8_t>((r >> 12 & kN) | (r == 0 ? kZ : 0));
}

// Flags outside `affected` (bits 7 and 6 among them) keep their values.
[[gnu::always_inline]] inline void SetFlags(M6800State& s, uint8_t affected, uint8_t value) {
  s.ccr = static_cast<uint8_t>((s.ccr & ~affected) | value);
}

[[gnu::always_inline]] inline uint8_t FetchByte(M6800State& s, const uint8_t* memory) {
  const uint8_t b = memory[s.pc];
  s.pc = static_cast<uint16_t>(s.pc + 1);
  return b;
}

[[gnu::always_inline]] inline uint16_t FetchWord(M6800State& s, const uint8_t* memory) {
  const uint16_t w = ReadWordM6800(memory, s.pc);
  s.pc = static_cast<uint16_t>(s.pc + 2);
  return w;
}

// Effective address of the direct, indexed and extended modes. The indexed
// offset is unsigned and the sum wraps at FFFF.
template <int kMode>
[[gnu::always_inline]] inline uint16_t EffectiveAddress(M6800State& s, const uint8_t* memory) {
  if constexpr (kMode == kM6800Direct) {
    return FetchByte(s, memory);
  } else if constexpr (kMode == kM6800Indexed) {
    return static_cast<uint16_t>(s.ix + FetchByte(s, memory));
  } else {
    static_assert(kMode == kM6800Extended);
    return FetchWord(s, memory);
  }
}

template <int kMode>
[[gnu::always_inline]] inline uint8_t Operand8(M6800State& s, const uint8_t* memory) {
  if constexpr (kMode == kM6800Immediate) {
    return FetchByte(s, memory);
  } else {
    return memory[EffectiveAddress<kMode>(s, memory)];
  }
}

template <int kMode>
[[gnu::always_inline]] inline uint16_t Operand16(M6800State& s, const uint8_t* memory) {
  if constexpr (kMode == kM6800Immediate) {
    return FetchWord(s, memory);
  } else {
    return ReadWordM6800(memory, EffectiveAddress<kMode>(s, memory));
  }
}

// The logged write where it is known to be the instruction's first or second
// (no instruction writes more than two bytes). The count is the caller's: an
// opcode's routine notes it with the saved registers (see Execute).
[[gnu::always_inline]] inline void WriteFirst(uint8_t* memory, M6800UndoRecord& r, uint16_t address,
                                              uint8_t value) {
  r.address1 = address;
  r.oldByte1 = memory[address];
  memory[address] = value;
}

[[gnu::always_inline]] inline void WriteSecond(uint8_t* memory, M6800UndoRecord& r,
                                               uint16_t address, uint8_t value) {
  r.address2 = address;
  r.oldByte2 = memory[address];
  memory[address] = value;
}

// A push stores at SP, then decrements it; a 16-bit value goes low byte
// first, which leaves it high byte first in memory.
[[gnu::always_inline]] inline void PushWord(M6800State& s, uint8_t* memory, M6800UndoRecord& r,
                                            uint16_t value) {
  WriteFirst(memory, r, s.sp, static_cast<uint8_t>(value));
  s.sp = static_cast<uint16_t>(s.sp - 1);
  WriteSecond(memory, r, s.sp, static_cast<uint8_t>(value >> 8));
  s.sp = static_cast<uint16_t>(s.sp - 1);
}

[[gnu::always_inline]] inline uint8_t PullByte(M6800State& s, const uint8_t* memory) {
  s.sp = static_cast<uint16_t>(s.sp + 1);
  return memory[s.sp];
}

[[gnu::always_inline]] inline uint16_t PullWord(M6800State& s, const uint8_t* memory) {
  const uint8_t high = PullByte(s, memory);
  return static_cast<uint16_t>(high << 8 | PullByte(s, memory));
}

template <bool kB>
[[gnu::always_inline]] inline uint8_t& Acc(M6800State& s) {
  if constexpr (kB) {
    return s.accb;
  } else {
    return s.acca;
  }
}

template <bool kSp>
[[gnu::always_inline]] inline uint16_t& Reg16(M6800State& s) {
  if constexpr (kSp) {
    return s.sp;
  } else {
    return s.ix;
  }
}

// ---------------------------------------------------------------------------
// 8-bit arithmetic and logic.

template <M6800Alu kOp>
[[gnu::always_inline]] inline void Alu(M6800State& s, uint8_t& acc, uint8_t m) {
  const unsigned a = acc;
  if constexpr (kOp == M6800Alu::kAdd || kOp == M6800Alu::kAdc) {
    // H: carry out of bit 3; V: both operands of one sign and the result of
    // the other; C: carry out of bit 7.
    const unsigned r = a + m + (kOp == M6800Alu::kAdc ? (s.ccr & kC) : 0u);
    const unsigned h = ((a ^ m ^ r) & 0x10) << 1;
    const unsigned v = ((a ^ r) & (m ^ r) & 0x80) >> 6;
    SetFlags(s, kH | kN | kZ | kV | kC,
             static_cast<uint8_t>(h | kNz8[r & 0xFF] | v | (r >> 8 & kC)));
    acc = static_cast<uint8_t>(r);
  } else if constexpr (kOp == M6800Alu::kSub || kOp == M6800Alu::kSbc || kOp == M6800Alu::kCmp) {
    // V: operands of different signs and a result whose sign differs from
    // the accumulator's; C: a borrow into bit 7. H is left alone.
    const unsigned r = a - m - (kOp == M6800Alu::kSbc ? (s.ccr & kC) : 0u);
    const unsigned v = ((a ^ m) & (a ^ r) & 0x80) >> 6;
    SetFlags(s, kN | kZ | kV | kC, static_cast<uint8_t>(kNz8[r & 0xFF] | v | (r >> 8 & kC)));
    if constexpr (kOp != M6800Alu::kCmp) acc = static_cast<uint8_t>(r);
  } else {
    uint8_t r;
    if constexpr (kOp == M6800Alu::kAnd || kOp == M6800Alu::kBit) {
      r = static_cast<uint8_t>(a & m);
    } else if constexpr (kOp == M6800Alu::kEor) {
      r = static_cast<uint8_t>(a ^ m);
    } else if constexpr (kOp == M6800Alu::kOra) {
      r = static_cast<uint8_t>(a | m);
    } else {
      r = m;
    }
    SetFlags(s, kN | kZ | kV, kNz8[r]);
    if constexpr (kOp != M6800Alu::kBit) acc = r;
  }
}

// ---------------------------------------------------------------------------
// Read-modify-write.

// Flags of the shifts and rotates: N, Z, C and V = N xor C (new values).
[[gnu::always_inline]] inline uint8_t ShiftFlags(uint8_t r, unsigned carry) {
  const uint8_t nz = kNz8[r];
  return static_cast<uint8_t>(nz | ((nz >> 3 ^ carry) & 1) << 1 | carry);
}

template <M6800Rmw kOp>
[[gnu::always_inline]] inline uint8_t Rmw(M6800State& s, uint8_t m) {
  constexpr uint8_t kNzvc = kN | kZ | kV | kC;
  uint8_t r = 0;
  if constexpr (kOp == M6800Rmw::kClr) {
    SetFlags(s, kNzvc, kZ);
  } else if constexpr (kOp == M6800Rmw::kCom) {
    r = static_cast<uint8_t>(~m);
    SetFlags(s, kNzvc, kNz8[r] | kC);
  } else if constexpr (kOp == M6800Rmw::kNeg) {
    r = static_cast<uint8_t>(-m);
    SetFlags(s, kNzvc, static_cast<uint8_t>(kNz8[r] | (r == 0x80 ? kV : 0) | (r != 0 ? kC : 0)));
  } else if constexpr (kOp == M6800Rmw::kInc) {
    r = static_cast<uint8_t>(m + 1);
    SetFlags(s, kN | kZ | kV, static_cast<uint8_t>(kNz8[r] | (m == 0x7F ? kV : 0)));
  } else if constexpr (kOp == M6800Rmw::kDec) {
    r = static_cast<uint8_t>(m - 1);
    SetFlags(s, kN | kZ | kV, static_cast<uint8_t>(kNz8[r] | (m == 0x80 ? kV : 0)));
  } else if constexpr (kOp == M6800Rmw::kTst) {
    r = m;
    SetFlags(s, kNzvc, kNz8[r]);
  } else if constexpr (kOp == M6800Rmw::kAsl) {
    r = static_cast<uint8_t>(m << 1);
    SetFlags(s, kNzvc, ShiftFlags(r, m >> 7));
  } else if constexpr (kOp == M6800Rmw::kAsr) {
    r = static_cast<uint8_t>(m >> 1 | (m & 0x80));
    SetFlags(s, kNzvc, ShiftFlags(r, m & 1));
  } else if constexpr (kOp == M6800Rmw::kLsr) {
    r = static_cast<uint8_t>(m >> 1);
    SetFlags(s, kNzvc, ShiftFlags(r, m & 1));
  } else if constexpr (kOp == M6800Rmw::kRol) {
    r = static_cast<uint8_t>(m << 1 | (s.ccr & kC));
    SetFlags(s, kNzvc, ShiftFlags(r, m >> 7));
  } else {
    static_assert(kOp == M6800Rmw::kRor);
    r = static_cast<uint8_t>(m >> 1 | (s.ccr & kC) << 7);
    SetFlags(s, kNzvc, ShiftFlags(r, m & 1));
  }
  return r;
}

// Decimal adjust of ACCA after adding two packed decimal numbers; C is set
// when the high digit was corrected, H and V stay.
[[gnu::always_inline]] inline void Daa(M6800State& s) {
  const unsigned a = s.acca;
  const unsigned low = a & 0x0F;
  const unsigned high = a >> 4;
  unsigned correction = 0;
  if ((s.ccr & kH) || low > 9) correction |= 0x06;
  if ((s.ccr & kC) || high > 9 || (high > 8 && low > 9)) correction |= 0x60;
  s.acca = static_cast<uint8_t>(a + correction);
  SetFlags(s, kN | kZ | kC, static_cast<uint8_t>(kNz8[s.acca] | (correction & 0x60 ? kC : 0)));
}

template <M6800Cond kCond>
[[gnu::always_inline]] inline bool Taken(uint8_t ccr) {
  const bool c = ccr & kC, z = ccr & kZ, v = ccr & kV, n = ccr & kN;
  switch (kCond) {
    case M6800Cond::kAlways:
      return true;
    case M6800Cond::kHi:
      return !(c || z);
    case M6800Cond::kLs:
      return c || z;
    case M6800Cond::kCc:
      return !c;
    case M6800Cond::kCs:
      return c;
    case M6800Cond::kNe:
      return !z;
    case M6800Cond::kEq:
      return z;
    case M6800Cond::kVc:
      return !v;
    case M6800Cond::kVs:
      return v;
    case M6800Cond::kPl:
      return !n;
    case M6800Cond::kMi:
      return n;
    case M6800Cond::kGe:
      return n == v;
    case M6800Cond::kLt:
      return n != v;
    case M6800Cond::kGt:
      return !z && n == v;
    case M6800Cond::kLe:
      return z || n != v;
  }
  return false;
}

// ---------------------------------------------------------------------------
// What a routine leaves in its undo record besides PC: the registers it may
// change (kM6800Saves… bits) and the number of bytes it writes.
struct M6800Effects {
  uint8_t saved;
  uint8_t writes;
};

constexpr M6800Effects EffectsOf(const M6800RoutineInfo& info) {
  using K = M6800Kind;
  const uint8_t acc = info.second ? kM6800SavesB : kM6800SavesA;
  const uint8_t ccr = kM6800SavesCcr;
  const auto with = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a | b); };
  switch (info.kind) {
    case K::kUndefined:
    case K::kSwi:
    case K::kWai:
    case K::kNop:
    case K::kBranch:
    case K::kJmp:
      return {0, 0};
    case K::kAlu: {
      const auto op = M6800Alu(info.op);
      return {op == M6800Alu::kCmp || op == M6800Alu::kBit ? ccr : with(ccr, acc), 0};
    }
    case K::kAluAB:
      return {M6800Alu(info.op) == M6800Alu::kCmp ? ccr : with(ccr, kM6800SavesA), 0};
    case K::kStore:
      return {ccr, 1};
    case K::kRmwMemory:
      return {ccr, static_cast<uint8_t>(M6800Rmw(info.op) == M6800Rmw::kTst ? 0 : 1)};
    case K::kRmwAcc:
    case K::kTransfer:
      return {with(ccr, acc), 0};
    case K::kDaa:
      return {with(ccr, kM6800SavesA), 0};
    case K::kLoad16:
      return {with(ccr, info.second ? kM6800SavesSp : kM6800SavesIx), 0};
    case K::kStore16:
      return {ccr, 2};
    case K::kCpx:
    case K::kTap:
    case K::kFlag:
      return {ccr, 0};
    case K::kIndexStep:
      return {with(ccr, kM6800SavesIx), 0};
    case K::kTsx:
      return {kM6800SavesIx, 0};
    case K::kStackStep:
    case K::kTxs:
    case K::kRts:
      return {kM6800SavesSp, 0};
    case K::kTpa:
      return {kM6800SavesA, 0};
    case K::kBsr:
    case K::kJsr:
      return {kM6800SavesSp, 2};
    case K::kRti:
      return {kM6800SavesAll, 0};
    case K::kPush:
      return {kM6800SavesSp, 1};
    case K::kPull:
      return {with(kM6800SavesSp, acc), 0};
  }
  return {kM6800SavesAll, 0};
}

// Notes the registers of `saved` that change (CCR is noted by every step,
// see Engine::Step) before the routine changes them, and the write count
// (the routine notes the bytes it writes).
template <M6800Effects kEffects>
[[gnu::always_inline]] inline void SaveRegisters(M6800UndoRecord& r, const M6800State& s) {
  r.writeCount = kEffects.writes & 3;
  r.saved = kEffects.saved & kM6800SavesAll;
  if constexpr ((kEffects.saved & kM6800SavesA) != 0) r.acca = s.acca;
  if constexpr ((kEffects.saved & kM6800SavesB) != 0) r.accb = s.accb;
  if constexpr ((kEffects.saved & kM6800SavesIx) != 0) r.ix = s.ix;
  if constexpr ((kEffects.saved & kM6800SavesSp) != 0) r.sp = s.sp;
}

// One opcode. Everything about it (routine, parameter, mode, what its undo
// record holds) is known at compile time from the decode table, so each case
// of the dispatch is straight-line code. Returns true for a stopping
// instruction, which does nothing here.

template <int kOpcode>
[[gnu::always_inline]] inline bool Execute(M6800State& s, uint8_t* memory, M6800UndoRecord& r) {
  constexpr M6800ExecRow kRow = kM6800ExecTable.rows[kOpcode];
  constexpr M6800RoutineInfo kInfo = kM6800Routines[kRow.routine];
  constexpr int kMode = kRow.mode;
  constexpr bool kB = kInfo.second;
  using K = M6800Kind;
  SaveRegisters<EffectsOf(kInfo)>(r, s);
  if constexpr (kInfo.kind == K::kUndefined || kInfo.kind == K::kSwi || kInfo.kind == K::kWai) {
    return true;
  } else if constexpr (kInfo.kind == K::kAlu) {
    const uint8_t m = Operand8<kMode>(s, memory);
    Alu<M6800Alu(kInfo.op)>(s, Acc<kB>(s), m);
  } else if constexpr (kInfo.kind == K::kAluAB) {
    Alu<M6800Alu(kInfo.op)>(s, s.acca, s.accb);
  } else if constexpr (kInfo.kind == K::kStore) {
    const uint16_t address = EffectiveAddress<kMode>(s, memory);
    const uint8_t value = Acc<kB>(s);
    WriteFirst(memory, r, address, value);
    SetFlags(s, kN | kZ | kV, kNz8[value]);
  } else if constexpr (kInfo.kind == K::kRmwMemory) {
    const uint16_t address = EffectiveAddress<kMode>(s, memory);
    const uint8_t result = Rmw<M6800Rmw(kInfo.op)>(s, memory[address]);
    // TST only reads.
    if constexpr (M6800Rmw(kInfo.op) != M6800Rmw::kTst) WriteFirst(memory, r, address, result);
  } else if constexpr (kInfo.kind == K::kRmwAcc) {
    uint8_t& acc = Acc<kB>(s);
    acc = Rmw<M6800Rmw(kInfo.op)>(s, acc);
  } else if constexpr (kInfo.kind == K::kDaa) {
    Daa(s);
  } else if constexpr (kInfo.kind == K::kLoad16) {
    const uint16_t value = Operand16<kMode>(s, memory);
    Reg16<kB>(s) = value;
    SetFlags(s, kN | kZ | kV, Nz16(value));
  } else if constexpr (kInfo.kind == K::kStore16) {
    const uint16_t address = EffectiveAddress<kMode>(s, memory);
    const uint16_t value = Reg16<kB>(s);
    WriteFirst(memory, r, address, static_cast<uint8_t>(value >> 8));
    WriteSecond(memory, r, static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value));
    SetFlags(s, kN | kZ | kV, Nz16(value));
  } else if constexpr (kInfo.kind == K::kCpx) {
    // 16-bit compare; C is left alone. V: the signed difference does not
    // fit in 16 bits.
    const uint16_t m = Operand16<kMode>(s, memory);
    int16_t result;
    const bool v = __builtin_sub_overflow(static_cast<int16_t>(s.ix), static_cast<int16_t>(m),
                                          &result);
    SetFlags(s, kN | kZ | kV,
             static_cast<uint8_t>((result < 0 ? kN : 0) | (result == 0 ? kZ : 0) | (v ? kV : 0)));
  } else if constexpr (kInfo.kind == K::kIndexStep) {
    s.ix = static_cast<uint16_t>(s.ix + static_cast<int8_t>(kInfo.op));
    SetFlags(s, kZ, s.ix == 0 ? kZ : 0);
  } else if constexpr (kInfo.kind == K::kStackStep) {
    s.sp = static_cast<uint16_t>(s.sp + static_cast<int8_t>(kInfo.op));
  } else if constexpr (kInfo.kind == K::kTsx) {
    s.ix = static_cast<uint16_t>(s.sp + 1);
  } else if constexpr (kInfo.kind == K::kTxs) {
    s.sp = static_cast<uint16_t>(s.ix - 1);
  } else if constexpr (kInfo.kind == K::kTransfer) {
    // TAB (second) and TBA.
    const uint8_t value = kB ? s.acca : s.accb;
    Acc<kB>(s) = value;
    SetFlags(s, kN | kZ | kV, kNz8[value]);
  } else if constexpr (kInfo.kind == K::kTap) {
    s.ccr = s.acca;
  } else if constexpr (kInfo.kind == K::kTpa) {
    // Bits 7 and 6, which hold no flag, read as 1.
    s.acca = static_cast<uint8_t>(s.ccr | 0xC0);
  } else if constexpr (kInfo.kind == K::kFlag) {
    SetFlags(s, kInfo.op, kB ? kInfo.op : 0);
  } else if constexpr (kInfo.kind == K::kNop) {
  } else if constexpr (kInfo.kind == K::kBranch) {
    const auto displacement = static_cast<int8_t>(FetchByte(s, memory));
    if (Taken<M6800Cond(kInfo.op)>(s.ccr)) s.pc = static_cast<uint16_t>(s.pc + displacement);
  } else if constexpr (kInfo.kind == K::kBsr) {
    const auto displacement = static_cast<int8_t>(FetchByte(s, memory));
    PushWord(s, memory, r, s.pc);
    s.pc = static_cast<uint16_t>(s.pc + displacement);
  } else if constexpr (kInfo.kind == K::kJsr) {
    const uint16_t target = EffectiveAddress<kMode>(s, memory);
    PushWord(s, memory, r, s.pc);
    s.pc = target;
  } else if constexpr (kInfo.kind == K::kJmp) {
    s.pc = EffectiveAddress<kMode>(s, memory);
  } else if constexpr (kInfo.kind == K::kRts) {
    s.pc = PullWord(s, memory);
  } else if constexpr (kInfo.kind == K::kRti) {
    s.ccr = PullByte(s, memory);
    s.accb = PullByte(s, memory);
    s.acca = PullByte(s, memory);
    s.ix = PullWord(s, memory);
    s.pc = PullWord(s, memory);
  } else if constexpr (kInfo.kind == K::kPush) {
    WriteFirst(memory, r, s.sp, Acc<kB>(s));
    s.sp = static_cast<uint16_t>(s.sp - 1);
  } else if constexpr (kInfo.kind == K::kPull) {
    Acc<kB>(s) = PullByte(s, memory);
  } else {
    static_assert(kInfo.kind == K::kPull, "routine kind without code");
  }
  return false;
}

#define TZ_M6800_CASE(n) \
  case n:                \
    return Execute<n>(s, memory, r);
#define TZ_M6800_CASE4(n) \
  TZ_M6800_CASE(n) TZ_M6800_CASE(n + 1) TZ_M6800_CASE(n + 2) TZ_M6800_CASE(n + 3)
#define TZ_M6800_CASE16(n) \
  TZ_M6800_CASE4(n) TZ_M6800_CASE4(n + 4) TZ_M6800_CASE4(n + 8) TZ_M6800_CASE4(n + 12)
#define TZ_M6800_CASE64(n) \
  TZ_M6800_CASE16(n) TZ_M6800_CASE16(n + 16) TZ_M6800_CASE16(n + 32) TZ_M6800_CASE16(n + 48)

// The hooks of the core's run loop (core/ring_run.h).
struct Engine {
  using State = M6800State;
  using Record = M6800UndoRecord;
  static State& StateOf(Core& core) { return M6800Of(core); }
  static uint16_t Pc(const State& s) { return s.pc; }
  // The step fills the record: PC and CCR here, the rest in the opcode's
  // routine (SaveRegisters).
  static void OpenRecord(Record&, const State&) {}
  // Fetches the opcode and runs its routine; true for SWI, WAI and an
  // undefined opcode.
  //
  // CCR is noted for every instruction, since nearly all change it: noted
  // in the routines beside ACCB, the two bytes get paired by the compiler
  // into one vector value that it carries through the whole loop. The empty
  // asm names IX where every step passes, at no cost: the compiler weighs a
  // register by the blocks that use it, and with only single opcodes' cases
  // using IX it would keep it in memory for the run, even in a DEX, BNE
  // loop. (Naming more registers there measured slower.)
  [[gnu::always_inline]] static bool Step(State& s, uint8_t* memory, Record& r) {
    r.pc = s.pc;
    r.ccr = s.ccr;
    asm("" : : "r"(s.ix));
    const uint8_t opcode = memory[s.pc];
    s.pc = static_cast<uint16_t>(s.pc + 1);
    switch (opcode) {
      TZ_M6800_CASE64(0)
      TZ_M6800_CASE64(64)
      TZ_M6800_CASE64(128)
      TZ_M6800_CASE64(192)
    }
    return false;
  }
  // The opcode was fetched: PC goes back onto it.
  static void Unstep(State& s, const Record&) { s.pc = static_cast<uint16_t>(s.pc - 1); }
  static const char* StopMessage(const Core& core, const State& s) {
    switch (M6800KindOf(core.Memory()[s.pc])) {
      case M6800Kind::kSwi:
        return text::kM6800SwiStop;
      case M6800Kind::kWai:
        return text::kM6800WaiStop;
      default:
        return text::kM6800UndefinedOpcode;
    }
  }
};

#undef TZ_M6800_CASE
#undef TZ_M6800_CASE4
#undef TZ_M6800_CASE16
#undef TZ_M6800_CASE64

}  // namespace tz::m6800
