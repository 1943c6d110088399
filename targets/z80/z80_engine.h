// The Z80 execution engine: every routine of the mnemonic table with its flag
// rules, and the hooks through which the core's run loop (core/ring_run.h)
// opens an undo record and dispatches on the decoded instruction. The steps
// themselves are compiled once, in z80_loop.cpp; the single step
// (z80_exec.cpp) and the runs (z80_run.cpp) build the core's loop around them
// with their own controls.
//
// Each opcode of each prefix combination is its own case, compiled from its
// row of the decode tables (z80_decode.h, themselves derived from the opcode
// texts): routine, operand locations, width, length and the places of n and d
// are all constants there, so a step is one table-driven jump to
// straight-line code, never a scan of the text.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "core/core.h"
#include "core/undo.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_decode.h"
#include "targets/z80/z80_undo.h"
#include "text/texts.h"

namespace tz::z80 {

inline constexpr uint8_t kS = kZ80FlagS;
inline constexpr uint8_t kZ = kZ80FlagZ;
inline constexpr uint8_t kH = kZ80FlagH;
inline constexpr uint8_t kPV = kZ80FlagPV;
inline constexpr uint8_t kN = kZ80FlagN;
inline constexpr uint8_t kC = kZ80FlagC;
inline constexpr uint8_t kArith = kS | kZ | kH | kPV | kN | kC;

// S, Z and the parity (even = 1) of every 8-bit result.
inline constexpr std::array<uint8_t, 256> kSzp = [] {
  std::array<uint8_t, 256> t{};
  for (int r = 0; r < 256; ++r) {
    const bool even = (std::popcount(static_cast<unsigned>(r)) & 1) == 0;
    t[r] = static_cast<uint8_t>((r & 0x80 ? kS : 0) | (r == 0 ? kZ : 0) | (even ? kPV : 0));
  }
  return t;
}();

// The flags INC and DEC of an 8-bit operand set, by their result: S and Z;
// H, the carry out of (borrow into) the low digit; V, a step over 7F/80; N.
inline constexpr std::array<uint8_t, 256> kIncFlags = [] {
  std::array<uint8_t, 256> t{};
  for (int r = 0; r < 256; ++r) {
    t[r] = static_cast<uint8_t>((kSzp[r] & (kS | kZ)) | ((r & 0x0F) == 0 ? kH : 0) |
                                (r == 0x80 ? kPV : 0));
  }
  return t;
}();
inline constexpr std::array<uint8_t, 256> kDecFlags = [] {
  std::array<uint8_t, 256> t{};
  for (int r = 0; r < 256; ++r) {
    t[r] = static_cast<uint8_t>((kSzp[r] & (kS | kZ)) | ((r & 0x0F) == 0x0F ? kH : 0) |
                                (r == 0x7F ? kPV : 0) | kN);
  }
  return t;
}();

// S and Z alone of every 8-bit result.
inline constexpr std::array<uint8_t, 256> kSz = [] {
  std::array<uint8_t, 256> t{};
  for (int r = 0; r < 256; ++r) t[r] = static_cast<uint8_t>(kSzp[r] & (kS | kZ));
  return t;
}();

TZ_Z80_INLINE uint8_t Sz(uint8_t r) { return kSz[r]; }

// H, V and C of an 8-bit addition or subtraction, read off its carry vector
// x = a ^ m ^ r, whose bit i is the carry (borrow) into bit i: H is bit 4, C
// bit 8, and V the carry into bit 7 differing from the carry out of it. The
// index is bits 4 to 8 of x.
inline constexpr std::array<uint8_t, 32> kHvc = [] {
  std::array<uint8_t, 32> t{};
  for (int i = 0; i < 32; ++i) {
    const int in7 = i >> 3 & 1;
    const int out7 = i >> 4 & 1;
    t[i] = static_cast<uint8_t>((i & 1 ? kH : 0) | (in7 != out7 ? kPV : 0) | (out7 ? kC : 0));
  }
  return t;
}();

// The registers while one instruction runs: reads go straight to the
// register file; the first write of each field saves its old value in the
// undo record, and `saved` collects the bits of what was saved and logged.
// The instruction's code is inlined with constant registers, so the tests of
// `saved` fold away and a step stores PC and what it changes, nothing else.
class Regs {
 public:
  // The registers are copied in and out (Execute), never pointed at, so the
  // compiler keeps them in the host's registers for the whole run.
  Regs(const Z80State& s, Z80UndoRecord& r) : s_(s), r_(r) { r.before.PC = s.PC; }
  const Z80State& State() const { return s_; }

  uint32_t saved = 0;

  TZ_Z80_INLINE uint8_t a() const { return s_.a(); }
  TZ_Z80_INLINE uint8_t f() const { return s_.f(); }
  TZ_Z80_INLINE uint8_t b() const { return s_.b(); }
  TZ_Z80_INLINE uint8_t iff2() const { return s_.iff2(); }
  TZ_Z80_INLINE uint16_t bc() const { return s_.bc(); }
  TZ_Z80_INLINE uint16_t de() const { return s_.de(); }
  TZ_Z80_INLINE uint16_t hl() const { return s_.hl(); }
  TZ_Z80_INLINE uint16_t ix() const { return s_.ix(); }
  TZ_Z80_INLINE uint16_t iy() const { return s_.iy(); }
  TZ_Z80_INLINE uint16_t sp() const { return s_.sp(); }
  TZ_Z80_INLINE uint16_t pc() const { return s_.pc(); }
  TZ_Z80_INLINE uint8_t Get(Z80Reg8 x) const { return s_.Get(x); }
  TZ_Z80_INLINE uint16_t Get(Z80Reg16 x) const { return s_.Get(x); }

  TZ_Z80_INLINE void Set(Z80Reg8 x, uint8_t v) {
    SaveByteAt(x);
    s_.Set(x, v);
  }
  TZ_Z80_INLINE void Set(Z80Reg16 x, uint16_t v) {
    SaveByteAt(x);
    if (x == kZ80AF) SaveA();
    s_.Set(x, v);
  }
  TZ_Z80_INLINE void SetA(uint8_t v) {
    SaveA();
    s_.A = v;
  }
  TZ_Z80_INLINE void SetF(uint8_t v) {
    SaveF();
    s_.F = v;
  }
  TZ_Z80_INLINE void SetB(uint8_t v) {
    SaveBC();
    s_.SetB(v);
  }
  TZ_Z80_INLINE void SetBc(uint16_t v) {
    SaveBC();
    s_.BC = v;
  }
  TZ_Z80_INLINE void SetDe(uint16_t v) {
    SaveDE();
    s_.DE = v;
  }
  TZ_Z80_INLINE void SetHl(uint16_t v) {
    SaveHL();
    s_.HL = v;
  }
  TZ_Z80_INLINE void SetSp(uint16_t v) {
    SaveSP();
    s_.SP = v;
  }
  TZ_Z80_INLINE void SetPc(uint16_t v) { s_.PC = v; }  // the record always holds PC
  TZ_Z80_INLINE void SetIff1(uint8_t v) {
    SaveIFF1();
    s_.IFF1 = v;
  }
  TZ_Z80_INLINE void SetIff2(uint8_t v) {
    SaveIFF2();
    s_.IFF2 = v;
  }

  TZ_Z80_INLINE void WriteByte(uint8_t* memory, uint16_t address, uint8_t value) {
    WriteByteLogged(memory, r_, saved, address, value);
  }
  TZ_Z80_INLINE void WriteWord(uint8_t* memory, uint16_t address, uint16_t value) {
    WriteWordLogged(memory, r_, saved, address, value);
  }

  // The record's notes are complete: `saved` goes in.
  TZ_Z80_INLINE void Close() { r_.saved = saved; }

 private:
#define TZ_Z80_SAVE(field, bit)     \
  TZ_Z80_INLINE void Save##field() { \
    if (!(saved & (bit))) {         \
      saved |= (bit);               \
      r_.before.field = s_.field;   \
    }                               \
  }
  TZ_Z80_SAVED_FIELDS(TZ_Z80_SAVE)
#undef TZ_Z80_SAVE

  // Saves the field holding the byte at an offset (PC is always held).
  TZ_Z80_INLINE void SaveByteAt(int offset) {
    switch (offset) {
      case kZ80AltF: case kZ80AltA: SaveAF2(); break;
      case kZ80AltC: case kZ80AltB: SaveBC2(); break;
      case kZ80AltE: case kZ80AltD: SaveDE2(); break;
      case kZ80AltL: case kZ80AltH: SaveHL2(); break;
      case kZ80Iff2: SaveIFF2(); break;
      case kZ80Iff1: SaveIFF1(); break;
      case kZ80R: SaveR(); break;
      case kZ80I: SaveI(); break;
      case kZ80F: SaveF(); break;
      case kZ80A: SaveA(); break;
      case kZ80C: case kZ80B: SaveBC(); break;
      case kZ80E: case kZ80D: SaveDE(); break;
      case kZ80L: case kZ80H: SaveHL(); break;
      case kZ80IYL: case kZ80IYH: SaveIY(); break;
      case kZ80IXL: case kZ80IXH: SaveIX(); break;
      case kZ80SP: case kZ80SP + 1: SaveSP(); break;
      default: break;
    }
  }

  Z80State s_;
  Z80UndoRecord& r_;
};

// Flags outside `affected` (bits 5 and 3 among them) keep their values.
TZ_Z80_INLINE void SetFlags(Regs& s, uint8_t affected, uint8_t value) {
  s.SetF(static_cast<uint8_t>((s.f() & ~affected) | value));
}

// One instruction: the decoded row and the operands' access, all resolved at
// compile time from the row.
template <Z80Prefix kPrefix, int kOpcode>
struct Instruction : Regs {
  static constexpr Z80Decoded kRow = Z80DecodedRow(kPrefix, static_cast<uint8_t>(kOpcode));

  Instruction(const Z80State& state, Z80UndoRecord& record, uint8_t* m)
      : Regs(state, record), memory(m), at(state.PC) {}

  uint8_t* memory;
  uint16_t at;  // address of the instruction

  TZ_Z80_INLINE uint16_t Imm() const {
    if constexpr (kRow.immWidth == 1) {
      return memory[static_cast<uint16_t>(at + kRow.immOffset)];
    } else if constexpr (kRow.immWidth == 2) {
      return ReadWordZ80(memory, static_cast<uint16_t>(at + kRow.immOffset));
    } else {
      return 0;
    }
  }

  template <int kWhich>
  static constexpr Z80Operand Op() {
    return kWhich == 1 ? kRow.first : kRow.second;
  }

  // The address of a memory operand: a pair, n, or IX/IY + d (d signed).
  template <int kWhich>
  TZ_Z80_INLINE uint16_t Address() const {
    constexpr Z80Operand o = Op<kWhich>();
    using K = Z80LocationKind;
    if constexpr (o.kind == K::kMemoryAtRegister) {
      return this->Get(static_cast<Z80Reg16>(o.index));
    } else if constexpr (o.kind == K::kMemoryAtImmediate) {
      return Imm();
    } else {
      static_assert(o.kind == K::kMemoryAtIndexIX || o.kind == K::kMemoryAtIndexIY);
      const uint16_t base = o.kind == K::kMemoryAtIndexIX ? this->ix() : this->iy();
      const auto d = static_cast<int8_t>(memory[static_cast<uint16_t>(at + 2)]);
      return static_cast<uint16_t>(base + d);
    }
  }

  template <int kWhich>
  static constexpr bool IsMemory() {
    using K = Z80LocationKind;
    constexpr K k = Op<kWhich>().kind;
    return k == K::kMemoryAtRegister || k == K::kMemoryAtImmediate ||
           k == K::kMemoryAtIndexIX || k == K::kMemoryAtIndexIY;
  }

  // Reads an operand, 8 or 16 bits (the width of the instruction).
  template <int kWhich, bool kWide = kRow.wide>
  TZ_Z80_INLINE uint16_t Read() const {
    constexpr Z80Operand o = Op<kWhich>();
    static_assert(o.present, "the routine reads an operand the text does not name");
    using K = Z80LocationKind;
    if constexpr (o.kind == K::kRegister) {
      if constexpr (kWide) {
        return this->Get(static_cast<Z80Reg16>(o.index));
      } else {
        return this->Get(static_cast<Z80Reg8>(o.index));
      }
    } else if constexpr (o.kind == K::kImmediate) {
      return Imm();
    } else if constexpr (o.kind == K::kCondition) {
      return Z80ConditionHolds(this->f(), o.index) ? 1 : 0;
    } else if constexpr (o.kind == K::kBitMask) {
      return BitMasks[o.index];
    } else if constexpr (o.kind == K::kRestartVector) {
      return RestartVectors[o.index];
    } else if constexpr (kWide) {
      return ReadWordZ80(memory, Address<kWhich>());
    } else {
      return memory[Address<kWhich>()];
    }
  }

  // Writes an operand at an address already found (memory) or its register.
  template <int kWhich, bool kWide = kRow.wide>
  TZ_Z80_INLINE void WriteAt(uint16_t address, uint16_t value) {
    if constexpr (kWide) {
      this->WriteWord(memory, address, value);
    } else {
      this->WriteByte(memory, address, static_cast<uint8_t>(value));
    }
  }

  template <int kWhich, bool kWide = kRow.wide>
  TZ_Z80_INLINE void Write(uint16_t value) {
    constexpr Z80Operand o = Op<kWhich>();
    if constexpr (o.kind == Z80LocationKind::kRegister) {
      if constexpr (kWide) {
        this->Set(static_cast<Z80Reg16>(o.index), value);
      } else {
        this->Set(static_cast<Z80Reg8>(o.index), static_cast<uint8_t>(value));
      }
    } else {
      static_assert(IsMemory<kWhich>(), "the routine writes an operand that holds no value");
      WriteAt<kWhich, kWide>(Address<kWhich>(), value);
    }
  }

  // Read-modify-write of one 8-bit operand, its address found once.
  template <int kWhich, class F>
  TZ_Z80_INLINE void Modify8(F f) {
    if constexpr (IsMemory<kWhich>()) {
      const uint16_t address = Address<kWhich>();
      WriteAt<kWhich, false>(address, f(memory[address]));
    } else {
      Write<kWhich, false>(f(static_cast<uint8_t>(Read<kWhich, false>())));
    }
  }

  TZ_Z80_INLINE void Push(uint16_t value) {
    const auto sp = static_cast<uint16_t>(this->sp() - 2);
    this->SetSp(sp);
    this->WriteWord(memory, sp, value);
  }

  TZ_Z80_INLINE uint16_t Pop() {
    const uint16_t sp = this->sp();
    this->SetSp(static_cast<uint16_t>(sp + 2));
    return ReadWordZ80(memory, sp);
  }

  // A repeating block instruction runs its next iteration as the next step.
  TZ_Z80_INLINE void Repeat() { this->SetPc(at); }
};

// ---------------------------------------------------------------------------
// Flag rules shared by several routines.

// 8-bit addition with carry in: S Z H V C, N = 0.
TZ_Z80_INLINE uint8_t Add8(Regs& s, unsigned a, unsigned m, unsigned carry) {
  const unsigned r = a + m + carry;
  const unsigned x = a ^ m ^ r;
  SetFlags(s, kArith, static_cast<uint8_t>(kSz[r & 0xFF] | kHvc[x >> 4 & 0x1F]));
  return static_cast<uint8_t>(r);
}

// 8-bit subtraction with borrow in: S Z H V C, N = 1. H is a borrow from bit
// 4, C a borrow from bit 8.
TZ_Z80_INLINE uint8_t Sub8(Regs& s, unsigned a, unsigned m, unsigned carry) {
  const unsigned r = a - m - carry;
  const unsigned x = a ^ m ^ r;
  SetFlags(s, kArith, static_cast<uint8_t>(kSz[r & 0xFF] | kHvc[x >> 4 & 0x1F] | kN));
  return static_cast<uint8_t>(r);
}

// Flags of a comparison that leaves C alone (CPI, CPD and their repeats).
TZ_Z80_INLINE void CompareBlock(Regs& s, unsigned a, unsigned m) {
  const unsigned r = a - m;
  SetFlags(s, kS | kZ | kH | kN,
           static_cast<uint8_t>(Sz(static_cast<uint8_t>(r)) | ((a ^ m ^ r) & kH) | kN));
}

// 16-bit addition and subtraction: H is the carry (borrow) out of bit 11.
// ADD HL,rr sets only H, N and C; ADC and SBC set S Z H V C and N.
template <bool kFull, bool kSubtract>
TZ_Z80_INLINE uint16_t Arith16(Regs& s, unsigned x, unsigned y, unsigned carry) {
  const unsigned r = kSubtract ? x - y - carry : x + y + carry;
  const uint8_t h = static_cast<uint8_t>((x ^ y ^ r) >> 8 & kH);
  const uint8_t c = static_cast<uint8_t>(r >> 16 & kC);
  if constexpr (!kFull) {
    SetFlags(s, kH | kN | kC, static_cast<uint8_t>(h | c));
  } else {
    const unsigned overflow = kSubtract ? (x ^ y) & (x ^ r) : (x ^ ~y) & (x ^ r);
    const uint8_t v = static_cast<uint8_t>(overflow >> 13 & kPV);
    const uint8_t sz = static_cast<uint8_t>((r >> 8 & kS) | ((r & 0xFFFF) == 0 ? kZ : 0));
    SetFlags(s, kArith, static_cast<uint8_t>(sz | h | v | c | (kSubtract ? kN : 0)));
  }
  return static_cast<uint16_t>(r);
}

// Rotates and shifts of the CB page: the result with S Z P, H = 0, N = 0 and
// C the bit shifted out.
template <Z80Routine kRoutine>
TZ_Z80_INLINE uint8_t Shift(Regs& s, uint8_t m) {
  const unsigned c = s.f() & kC;
  unsigned r = 0;
  unsigned out = 0;
  if constexpr (kRoutine == Z80Routine::kRlc) {
    r = m << 1 | m >> 7;
    out = m >> 7;
  } else if constexpr (kRoutine == Z80Routine::kRrc) {
    r = m >> 1 | m << 7;
    out = m & 1;
  } else if constexpr (kRoutine == Z80Routine::kRl) {
    r = m << 1 | c;
    out = m >> 7;
  } else if constexpr (kRoutine == Z80Routine::kRr) {
    r = m >> 1 | c << 7;
    out = m & 1;
  } else if constexpr (kRoutine == Z80Routine::kSla) {
    r = m << 1;
    out = m >> 7;
  } else if constexpr (kRoutine == Z80Routine::kSll) {
    r = m << 1 | 1;
    out = m >> 7;
  } else if constexpr (kRoutine == Z80Routine::kSra) {
    r = m >> 1 | (m & 0x80);
    out = m & 1;
  } else {
    static_assert(kRoutine == Z80Routine::kSrl);
    r = m >> 1;
    out = m & 1;
  }
  const auto result = static_cast<uint8_t>(r);
  SetFlags(s, kArith, static_cast<uint8_t>(kSzp[result] | out));
  return result;
}

// Decimal adjustment after an addition (N = 0) or a subtraction (N = 1),
// from A and C before the instruction. H follows the documented chip: after
// an addition, whether the low digit was above 9; after a subtraction,
// whether H was set and the low digit is below 6.
TZ_Z80_INLINE void Daa(Regs& s) {
  const unsigned a = s.a();
  const unsigned f = s.f();
  const bool subtract = f & kN;
  unsigned correction = 0;
  uint8_t carry = 0;
  if ((a & 0x0F) > 9 || (f & kH)) correction |= 0x06;
  if (a > 0x99 || (f & kC)) {
    correction |= 0x60;
    carry = kC;
  }
  const auto result = static_cast<uint8_t>(subtract ? a - correction : a + correction);
  const uint8_t h = subtract ? ((f & kH) && (a & 0x0F) < 6 ? kH : 0) : ((a & 0x0F) > 9 ? kH : 0);
  s.SetA(result);
  SetFlags(s, kS | kZ | kH | kPV | kC, static_cast<uint8_t>(kSzp[result] | h | carry));
}

// ---------------------------------------------------------------------------
// One opcode of one prefix combination. Returns true for HALT, which does
// nothing here.

template <Z80Prefix kPrefix, int kOpcode>
TZ_Z80_INLINE bool Run(Instruction<kPrefix, kOpcode>& in) {
  using I = Instruction<kPrefix, kOpcode>;
  Regs& s = in;
  uint8_t* const memory = in.memory;
  using R = Z80Routine;
  constexpr Z80Decoded kRow = I::kRow;
  constexpr R kRoutine = kRow.routine;
  constexpr bool kWide = kRow.wide;
  constexpr bool kTwo = kRow.second.present;
  s.SetPc(static_cast<uint16_t>(in.at + kRow.length));

  if constexpr (kRoutine == R::kNone || kRoutine == R::kNop || kRoutine == R::kIm ||
                kRoutine == R::kOut) {
    // NOP and the prefixes passed over advance PC by the length only; OUT
    // has no device to reach.
  } else if constexpr (kRoutine == R::kHalt) {
    return true;
  } else if constexpr (kRoutine == R::kLd) {
    const uint16_t value = in.template Read<2>();
    in.template Write<1>(value);
    constexpr Z80Operand kFrom = kRow.second;
    constexpr Z80Operand kTo = kRow.first;
    if constexpr (kFrom.kind == Z80LocationKind::kRegister &&
                  (kFrom.index == kZ80I || kFrom.index == kZ80R) &&
                  kTo.kind == Z80LocationKind::kRegister && kTo.index == kZ80A) {
      // LD A,I and LD A,R: P/V shows IFF2.
      SetFlags(s, kS | kZ | kH | kPV | kN,
               static_cast<uint8_t>(Sz(static_cast<uint8_t>(value)) | (s.iff2() ? kPV : 0)));
    }
  } else if constexpr (kRoutine == R::kAdd || kRoutine == R::kAdc) {
    const unsigned carry = kRoutine == R::kAdc ? (s.f() & kC) : 0;
    if constexpr (kWide) {
      in.template Write<1>(Arith16<kRoutine == R::kAdc, false>(s, in.template Read<1>(),
                                                               in.template Read<2>(), carry));
    } else {
      in.template Write<1>(Add8(s, in.template Read<1>(), in.template Read<2>(), carry));
    }
  } else if constexpr (kRoutine == R::kSbc) {
    const unsigned carry = s.f() & kC;
    if constexpr (kWide) {
      in.template Write<1>(
          Arith16<true, true>(s, in.template Read<1>(), in.template Read<2>(), carry));
    } else {
      in.template Write<1>(Sub8(s, in.template Read<1>(), in.template Read<2>(), carry));
    }
  } else if constexpr (kRoutine == R::kSub) {
    s.SetA(Sub8(s, s.a(), in.template Read<1>(), 0));
  } else if constexpr (kRoutine == R::kCp) {
    Sub8(s, s.a(), in.template Read<1>(), 0);
  } else if constexpr (kRoutine == R::kAnd || kRoutine == R::kOr || kRoutine == R::kXor) {
    const unsigned m = in.template Read<1>();
    const auto result = static_cast<uint8_t>(
        kRoutine == R::kAnd ? s.a() & m : kRoutine == R::kOr ? s.a() | m : s.a() ^ m);
    s.SetA(result);
    SetFlags(s, kArith, static_cast<uint8_t>(kSzp[result] | (kRoutine == R::kAnd ? kH : 0)));
  } else if constexpr (kRoutine == R::kInc || kRoutine == R::kDec) {
    constexpr bool kUp = kRoutine == R::kInc;
    if constexpr (kWide) {
      in.template Write<1>(static_cast<uint16_t>(in.template Read<1>() + (kUp ? 1 : -1)));
    } else {
      in.template Modify8<1>([&s](uint8_t m) TZ_Z80_INLINE_LAMBDA {
        const auto result = static_cast<uint8_t>(kUp ? m + 1 : m - 1);
        SetFlags(s, kS | kZ | kH | kPV | kN, kUp ? kIncFlags[result] : kDecFlags[result]);
        return result;
      });
    }
  } else if constexpr (kRoutine == R::kNeg) {
    s.SetA(Sub8(s, 0, s.a(), 0));
  } else if constexpr (kRoutine == R::kCpl) {
    s.SetA(static_cast<uint8_t>(~s.a()));
    SetFlags(s, kH | kN, kH | kN);
  } else if constexpr (kRoutine == R::kDaa) {
    Daa(s);
  } else if constexpr (kRoutine == R::kCcf) {
    // H takes the old carry.
    const uint8_t c = s.f() & kC;
    SetFlags(s, kH | kN | kC, static_cast<uint8_t>((c ? kH : 0) | (c ^ kC)));
  } else if constexpr (kRoutine == R::kScf) {
    SetFlags(s, kH | kN | kC, kC);
  } else if constexpr (kRoutine == R::kRlca || kRoutine == R::kRla || kRoutine == R::kRrca ||
                       kRoutine == R::kRra) {
    const unsigned a = s.a();
    const unsigned c = s.f() & kC;
    unsigned result;
    unsigned out;
    if constexpr (kRoutine == R::kRlca) {
      result = a << 1 | a >> 7;
      out = a >> 7;
    } else if constexpr (kRoutine == R::kRla) {
      result = a << 1 | c;
      out = a >> 7;
    } else if constexpr (kRoutine == R::kRrca) {
      result = a >> 1 | a << 7;
      out = a & 1;
    } else {
      result = a >> 1 | c << 7;
      out = a & 1;
    }
    s.SetA(static_cast<uint8_t>(result));
    SetFlags(s, kH | kN | kC, static_cast<uint8_t>(out));
  } else if constexpr (kRoutine == R::kRlc || kRoutine == R::kRrc || kRoutine == R::kRl ||
                       kRoutine == R::kRr || kRoutine == R::kSla || kRoutine == R::kSra ||
                       kRoutine == R::kSrl || kRoutine == R::kSll) {
    in.template Modify8<1>([&s](uint8_t m) TZ_Z80_INLINE_LAMBDA { return Shift<kRoutine>(s, m); });
  } else if constexpr (kRoutine == R::kRld || kRoutine == R::kRrd) {
    const uint16_t hl = s.hl();
    const unsigned m = memory[hl];
    const unsigned a = s.a();
    unsigned stored;
    unsigned result;
    if constexpr (kRoutine == R::kRld) {
      stored = m << 4 | (a & 0x0F);
      result = (a & 0xF0) | m >> 4;
    } else {
      stored = a << 4 | m >> 4;
      result = (a & 0xF0) | (m & 0x0F);
    }
    s.WriteByte(memory, hl, static_cast<uint8_t>(stored));
    s.SetA(static_cast<uint8_t>(result));
    SetFlags(s, kS | kZ | kH | kPV | kN, kSzp[static_cast<uint8_t>(result)]);
  } else if constexpr (kRoutine == R::kBit) {
    const bool zero = (in.template Read<2, false>() & in.template Read<1, false>()) == 0;
    SetFlags(s, kZ | kH | kN, static_cast<uint8_t>((zero ? kZ : 0) | kH));
  } else if constexpr (kRoutine == R::kSet || kRoutine == R::kRes) {
    const auto mask = static_cast<uint8_t>(in.template Read<1, false>());
    in.template Modify8<2>([mask](uint8_t m) TZ_Z80_INLINE_LAMBDA {
      return static_cast<uint8_t>(kRoutine == R::kSet ? m | mask : m & ~mask);
    });
  } else if constexpr (kRoutine == R::kEx) {
    if constexpr (I::template IsMemory<1>()) {
      // EX (SP),HL / IX / IY: the word at SP changes through the logged write.
      const uint16_t address = in.template Address<1>();
      const uint16_t old = ReadWordZ80(memory, address);
      in.template WriteAt<1, true>(address, in.template Read<2, true>());
      in.template Write<2, true>(old);
    } else {
      const uint16_t first = in.template Read<1, true>();
      in.template Write<1, true>(in.template Read<2, true>());
      in.template Write<2, true>(first);
    }
  } else if constexpr (kRoutine == R::kExx) {
    const auto swap = [&s](Z80Reg16 main, Z80Reg16 alt) TZ_Z80_INLINE_LAMBDA {
      const uint16_t t = s.Get(main);
      s.Set(main, s.Get(alt));
      s.Set(alt, t);
    };
    swap(kZ80BC, kZ80AltBC);
    swap(kZ80DE, kZ80AltDE);
    swap(kZ80HL, kZ80AltHL);
  } else if constexpr (kRoutine == R::kPush) {
    in.Push(in.template Read<1, true>());
  } else if constexpr (kRoutine == R::kPop) {
    in.template Write<1, true>(in.Pop());
  } else if constexpr (kRoutine == R::kJp || kRoutine == R::kCall) {
    constexpr int kTarget = kTwo ? 2 : 1;
    bool taken = true;
    if constexpr (kTwo) taken = in.template Read<1, false>() != 0;
    if (taken) {
      const uint16_t target = in.template Read<kTarget, true>();
      if constexpr (kRoutine == R::kCall) in.Push(s.pc());
      s.SetPc(target);
    }
  } else if constexpr (kRoutine == R::kJr) {
    constexpr int kTarget = kTwo ? 2 : 1;
    bool taken = true;
    if constexpr (kTwo) taken = in.template Read<1, false>() != 0;
    if (taken) {
      const auto d = static_cast<int8_t>(in.template Read<kTarget, false>());
      s.SetPc(static_cast<uint16_t>(s.pc() + d));
    }
  } else if constexpr (kRoutine == R::kDjnz) {
    const auto b = static_cast<uint8_t>(s.b() - 1);
    s.SetB(b);
    if (b != 0) {
      const auto d = static_cast<int8_t>(in.template Read<1, false>());
      s.SetPc(static_cast<uint16_t>(s.pc() + d));
    }
  } else if constexpr (kRoutine == R::kRst) {
    in.Push(s.pc());
    s.SetPc(in.template Read<1, false>());
  } else if constexpr (kRoutine == R::kRet) {
    if constexpr (kRow.first.present) {
      if (in.template Read<1, false>() != 0) s.SetPc(in.Pop());
    } else {
      s.SetPc(in.Pop());
    }
  } else if constexpr (kRoutine == R::kReti || kRoutine == R::kRetn) {
    s.SetPc(in.Pop());
    if constexpr (kRoutine == R::kRetn) s.SetIff1(s.iff2());
  } else if constexpr (kRoutine == R::kDi || kRoutine == R::kEi) {
    const uint8_t on = kRoutine == R::kEi ? 1 : 0;
    s.SetIff1(on);
    s.SetIff2(on);
  } else if constexpr (kRoutine == R::kIn) {
    // Every port reads FF. IN r,(C) (the ED forms) sets S Z P from it; IN
    // F,(C) only sets the flags.
    if constexpr (kRow.first.present) in.template Write<1, false>(0xFF);
    if constexpr (kPrefix == kZ80PrefixEd) SetFlags(s, kS | kZ | kH | kPV | kN, kSzp[0xFF]);
  } else if constexpr (kRoutine == R::kLdi || kRoutine == R::kLdd || kRoutine == R::kLdir ||
                       kRoutine == R::kLddr) {
    constexpr int kStep = kRoutine == R::kLdi || kRoutine == R::kLdir ? 1 : -1;
    const uint16_t hl = s.hl();
    const uint16_t de = s.de();
    s.WriteByte(memory, de, memory[hl]);
    s.SetHl(static_cast<uint16_t>(hl + kStep));
    s.SetDe(static_cast<uint16_t>(de + kStep));
    const auto bc = static_cast<uint16_t>(s.bc() - 1);
    s.SetBc(bc);
    SetFlags(s, kH | kPV | kN, bc != 0 ? kPV : 0);
    if constexpr (kRoutine == R::kLdir || kRoutine == R::kLddr) {
      if (bc != 0) in.Repeat();
    }
  } else if constexpr (kRoutine == R::kCpi || kRoutine == R::kCpd || kRoutine == R::kCpir ||
                       kRoutine == R::kCpdr) {
    constexpr int kStep = kRoutine == R::kCpi || kRoutine == R::kCpir ? 1 : -1;
    const uint16_t hl = s.hl();
    const uint8_t t = memory[hl];
    s.SetHl(static_cast<uint16_t>(hl + kStep));
    CompareBlock(s, s.a(), t);
    const auto bc = static_cast<uint16_t>(s.bc() - 1);
    s.SetBc(bc);
    SetFlags(s, kPV, bc != 0 ? kPV : 0);
    if constexpr (kRoutine == R::kCpir || kRoutine == R::kCpdr) {
      if (bc != 0 && t != s.a()) in.Repeat();
    }
  } else if constexpr (kRoutine == R::kIni || kRoutine == R::kInd || kRoutine == R::kInir ||
                       kRoutine == R::kIndr || kRoutine == R::kOuti || kRoutine == R::kOutd ||
                       kRoutine == R::kOtir || kRoutine == R::kOtdr) {
    constexpr bool kInput = kRoutine == R::kIni || kRoutine == R::kInd ||
                            kRoutine == R::kInir || kRoutine == R::kIndr;
    constexpr int kStep = kRoutine == R::kIni || kRoutine == R::kInir || kRoutine == R::kOuti ||
                                  kRoutine == R::kOtir
                              ? 1
                              : -1;
    constexpr bool kRepeat = kRoutine == R::kInir || kRoutine == R::kIndr ||
                             kRoutine == R::kOtir || kRoutine == R::kOtdr;
    const uint16_t hl = s.hl();
    if constexpr (kInput) s.WriteByte(memory, hl, 0xFF);
    s.SetHl(static_cast<uint16_t>(hl + kStep));
    const auto b = static_cast<uint8_t>(s.b() - 1);
    s.SetB(b);
    SetFlags(s, kZ | kN, static_cast<uint8_t>((b == 0 ? kZ : 0) | kN));
    if constexpr (kRepeat) {
      if (b != 0) in.Repeat();
    }
  } else {
    static_assert(kRoutine == R::kNone, "routine without code");
  }
  if constexpr (kRow.copyTo >= 0) {
    // DD CB d / FD CB d with a register: the byte written to (IX+d) goes to
    // the register too.
    constexpr int kMemory = I::template IsMemory<1>() ? 1 : 2;
    s.Set(static_cast<Z80Reg8>(kRow.copyTo), memory[in.template Address<kMemory>()]);
  }
  return false;
}

// The instruction with its undo record: PC, what it changed, what it wrote.
template <Z80Prefix kPrefix, int kOpcode>
TZ_Z80_INLINE bool Execute(Z80State& state, uint8_t* memory, Z80UndoRecord& rec) {
  Instruction<kPrefix, kOpcode> in(state, rec, memory);
  const bool stop = Run<kPrefix, kOpcode>(in);
  in.Close();
  state = in.State();
  return stop;
}

// The hooks of the core's run loop (core/ring_run.h).
struct Engine {
  using State = Z80State;
  using Record = Z80UndoRecord;
  static State& StateOf(Core& core) { return Z80Of(core); }
  static uint16_t Pc(const State& s) { return s.pc(); }
  // The steps of one budget (z80_loop.cpp): each instruction fills its own
  // record (Execute), and the first byte, then a prefix's own table, selects
  // its code.
  template <class StopTest>
  static bool RunBudget(State& state, uint8_t* memory, uintptr_t& slot, uint64_t& budget,
                        StopTest stopsAt);
  // HALT changed only PC: back onto it.
  static void Unstep(State& s, const Record& r) { s.PC = r.before.PC; }
  static const char* StopMessage(const Core&, const State&) { return text::kZ80HaltStop; }
};

}  // namespace tz::z80
