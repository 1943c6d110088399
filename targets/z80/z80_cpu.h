// The simulated Zilog Z80: its register file, the flag bits, the condition
// bytes that conditional instructions test and the two constant operand
// tables (bit masks and restart vectors). Read by the executor, the
// disassembler, the assembler, the trace panel and the machine-state files.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// The executor's small helpers (register access here, the engine's operand
// and flag code) are forced inline into the run loop when the compiler
// optimizes, so that the registers stay in the host's registers. Builds that
// only check (no optimizing, or a sanitizer) leave the choice to the
// compiler: forced there, the one large loop function grows past what it can
// compile.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define TZ_Z80_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TZ_Z80_CHECKED_BUILD 1
#endif
#endif
#if defined(__OPTIMIZE__) && !defined(TZ_Z80_CHECKED_BUILD)
#define TZ_Z80_INLINE [[gnu::always_inline]] inline
#define TZ_Z80_INLINE_LAMBDA __attribute__((always_inline))
#else
#define TZ_Z80_INLINE inline
#define TZ_Z80_INLINE_LAMBDA
#endif

namespace tz {

struct Core;

// Byte offsets of the registers inside Z80State's storage, in storage order.
// A pair is a little-endian word: its low half (F, C, E, L) at the pair's
// offset, its high half (A, B, D, H) at the next byte. Every register is an
// offset, so the executor and the trace panel can name any of them as an
// operand location of 8 or 16 bits.
enum Z80Reg8 : uint8_t {
  kZ80AltF = 0,
  kZ80AltA = 1,
  kZ80AltC = 2,
  kZ80AltB = 3,
  kZ80AltE = 4,
  kZ80AltD = 5,
  kZ80AltL = 6,
  kZ80AltH = 7,
  kZ80Iff2 = 8,
  kZ80Iff1 = 9,
  kZ80R = 10,
  kZ80I = 11,
  kZ80F = 12,
  kZ80A = 13,
  kZ80C = 14,
  kZ80B = 15,
  kZ80E = 16,
  kZ80D = 17,
  kZ80L = 18,
  kZ80H = 19,
  // The halves of IY and IX, reached only by the undocumented forms.
  kZ80IYL = 20,
  kZ80IYH = 21,
  kZ80IXL = 22,
  kZ80IXH = 23,
};

enum Z80Reg16 : uint8_t {
  kZ80AltAF = 0,
  kZ80AltBC = 2,
  kZ80AltDE = 4,
  kZ80AltHL = 6,
  kZ80AF = 12,
  kZ80BC = 14,
  kZ80DE = 16,
  kZ80HL = 18,
  kZ80IY = 20,
  kZ80IX = 22,
  kZ80SP = 24,
  kZ80PC = 26,
};

inline constexpr int kZ80StateBytes = 28;

// The register file. All zero at program start and never cleared as a whole
// afterwards: a second stay in the trace screen starts with what the first
// left. Each register the executor touches as a unit is its own field, so a
// run keeps them in the host's registers: A and F apart, the other pairs
// whole (their halves are the pair's high and low byte). The offsets above
// name every byte of it for the panel, the machine-state file and the checks
// (ByteAt, Get), whatever the host's byte order.
struct Z80State {
  uint16_t BC = 0, DE = 0, HL = 0, IX = 0, IY = 0, SP = 0, PC = 0;
  uint16_t AF2 = 0, BC2 = 0, DE2 = 0, HL2 = 0;  // the alternate set, F' low
  uint8_t A = 0, F = 0, I = 0, R = 0, IFF1 = 0, IFF2 = 0;

  static constexpr uint8_t Lo(uint16_t w) { return static_cast<uint8_t>(w); }
  static constexpr uint8_t Hi(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
  static constexpr uint16_t WithLo(uint16_t w, uint8_t v) {
    return static_cast<uint16_t>((w & 0xFF00) | v);
  }
  static constexpr uint16_t WithHi(uint16_t w, uint8_t v) {
    return static_cast<uint16_t>((w & 0x00FF) | v << 8);
  }

  // The byte at an offset of the storage order (0 to kZ80StateBytes - 1).
  TZ_Z80_INLINE constexpr uint8_t ByteAt(int offset) const {
    switch (offset) {
      case kZ80AltF: return Lo(AF2);
      case kZ80AltA: return Hi(AF2);
      case kZ80AltC: return Lo(BC2);
      case kZ80AltB: return Hi(BC2);
      case kZ80AltE: return Lo(DE2);
      case kZ80AltD: return Hi(DE2);
      case kZ80AltL: return Lo(HL2);
      case kZ80AltH: return Hi(HL2);
      case kZ80Iff2: return IFF2;
      case kZ80Iff1: return IFF1;
      case kZ80R: return R;
      case kZ80I: return I;
      case kZ80F: return F;
      case kZ80A: return A;
      case kZ80C: return Lo(BC);
      case kZ80B: return Hi(BC);
      case kZ80E: return Lo(DE);
      case kZ80D: return Hi(DE);
      case kZ80L: return Lo(HL);
      case kZ80H: return Hi(HL);
      case kZ80IYL: return Lo(IY);
      case kZ80IYH: return Hi(IY);
      case kZ80IXL: return Lo(IX);
      case kZ80IXH: return Hi(IX);
      case kZ80SP: return Lo(SP);
      case kZ80SP + 1: return Hi(SP);
      case kZ80PC: return Lo(PC);
      case kZ80PC + 1: return Hi(PC);
      default: return 0;
    }
  }
  TZ_Z80_INLINE constexpr void SetByteAt(int offset, uint8_t v) {
    switch (offset) {
      case kZ80AltF: AF2 = WithLo(AF2, v); break;
      case kZ80AltA: AF2 = WithHi(AF2, v); break;
      case kZ80AltC: BC2 = WithLo(BC2, v); break;
      case kZ80AltB: BC2 = WithHi(BC2, v); break;
      case kZ80AltE: DE2 = WithLo(DE2, v); break;
      case kZ80AltD: DE2 = WithHi(DE2, v); break;
      case kZ80AltL: HL2 = WithLo(HL2, v); break;
      case kZ80AltH: HL2 = WithHi(HL2, v); break;
      case kZ80Iff2: IFF2 = v; break;
      case kZ80Iff1: IFF1 = v; break;
      case kZ80R: R = v; break;
      case kZ80I: I = v; break;
      case kZ80F: F = v; break;
      case kZ80A: A = v; break;
      case kZ80C: BC = WithLo(BC, v); break;
      case kZ80B: BC = WithHi(BC, v); break;
      case kZ80E: DE = WithLo(DE, v); break;
      case kZ80D: DE = WithHi(DE, v); break;
      case kZ80L: HL = WithLo(HL, v); break;
      case kZ80H: HL = WithHi(HL, v); break;
      case kZ80IYL: IY = WithLo(IY, v); break;
      case kZ80IYH: IY = WithHi(IY, v); break;
      case kZ80IXL: IX = WithLo(IX, v); break;
      case kZ80IXH: IX = WithHi(IX, v); break;
      case kZ80SP: SP = WithLo(SP, v); break;
      case kZ80SP + 1: SP = WithHi(SP, v); break;
      case kZ80PC: PC = WithLo(PC, v); break;
      case kZ80PC + 1: PC = WithHi(PC, v); break;
      default: break;
    }
  }

  TZ_Z80_INLINE constexpr uint8_t Get(Z80Reg8 r) const { return ByteAt(r); }
  TZ_Z80_INLINE constexpr void Set(Z80Reg8 r, uint8_t value) { SetByteAt(r, value); }
  TZ_Z80_INLINE constexpr uint16_t Get(Z80Reg16 r) const {
    switch (r) {
      case kZ80AltAF: return AF2;
      case kZ80AltBC: return BC2;
      case kZ80AltDE: return DE2;
      case kZ80AltHL: return HL2;
      case kZ80AF: return static_cast<uint16_t>(A << 8 | F);
      case kZ80BC: return BC;
      case kZ80DE: return DE;
      case kZ80HL: return HL;
      case kZ80IY: return IY;
      case kZ80IX: return IX;
      case kZ80SP: return SP;
      case kZ80PC: return PC;
    }
    return 0;
  }
  TZ_Z80_INLINE constexpr void Set(Z80Reg16 r, uint16_t value) {
    switch (r) {
      case kZ80AltAF: AF2 = value; break;
      case kZ80AltBC: BC2 = value; break;
      case kZ80AltDE: DE2 = value; break;
      case kZ80AltHL: HL2 = value; break;
      case kZ80AF:
        A = Hi(value);
        F = Lo(value);
        break;
      case kZ80BC: BC = value; break;
      case kZ80DE: DE = value; break;
      case kZ80HL: HL = value; break;
      case kZ80IY: IY = value; break;
      case kZ80IX: IX = value; break;
      case kZ80SP: SP = value; break;
      case kZ80PC: PC = value; break;
    }
  }

  // The whole file from bytes in storage order (pairs little-endian).
  void SetBytes(const uint8_t* bytes) {
    for (int i = 0; i < kZ80StateBytes; ++i) SetByteAt(i, bytes[i]);
  }

  uint8_t a() const { return A; }
  uint8_t f() const { return F; }
  uint8_t b() const { return Hi(BC); }
  uint8_t c() const { return Lo(BC); }
  uint8_t d() const { return Hi(DE); }
  uint8_t e() const { return Lo(DE); }
  uint8_t h() const { return Hi(HL); }
  uint8_t l() const { return Lo(HL); }
  uint8_t i() const { return I; }
  uint8_t r() const { return R; }
  uint8_t iff1() const { return IFF1; }
  uint8_t iff2() const { return IFF2; }
  uint16_t af() const { return Get(kZ80AF); }
  uint16_t bc() const { return BC; }
  uint16_t de() const { return DE; }
  uint16_t hl() const { return HL; }
  uint16_t ix() const { return IX; }
  uint16_t iy() const { return IY; }
  uint16_t sp() const { return SP; }
  uint16_t pc() const { return PC; }
  uint16_t altAf() const { return AF2; }
  uint16_t altBc() const { return BC2; }
  uint16_t altDe() const { return DE2; }
  uint16_t altHl() const { return HL2; }

  void SetA(uint8_t v) { A = v; }
  void SetF(uint8_t v) { F = v; }
  void SetB(uint8_t v) { BC = WithHi(BC, v); }
  void SetC(uint8_t v) { BC = WithLo(BC, v); }
  void SetD(uint8_t v) { DE = WithHi(DE, v); }
  void SetE(uint8_t v) { DE = WithLo(DE, v); }
  void SetH(uint8_t v) { HL = WithHi(HL, v); }
  void SetL(uint8_t v) { HL = WithLo(HL, v); }
  void SetI(uint8_t v) { I = v; }
  void SetR(uint8_t v) { R = v; }
  void SetIff1(uint8_t v) { IFF1 = v; }
  void SetIff2(uint8_t v) { IFF2 = v; }
  void SetAf(uint16_t v) { Set(kZ80AF, v); }
  void SetBc(uint16_t v) { BC = v; }
  void SetDe(uint16_t v) { DE = v; }
  void SetHl(uint16_t v) { HL = v; }
  void SetIx(uint16_t v) { IX = v; }
  void SetIy(uint16_t v) { IY = v; }
  void SetSp(uint16_t v) { SP = v; }
  void SetPc(uint16_t v) { PC = v; }
  void SetAltAf(uint16_t v) { AF2 = v; }
  void SetAltBc(uint16_t v) { BC2 = v; }
  void SetAltDe(uint16_t v) { DE2 = v; }
  void SetAltHl(uint16_t v) { HL2 = v; }

  friend bool operator==(const Z80State&, const Z80State&) = default;
};
static_assert(sizeof(Z80State) == kZ80StateBytes);

// The Z80's registers, held in the core's processor slot (they outlive
// leaving and re-entering the trace screen).
Z80State& Z80Of(const Core& core);

// Flag bits of F. Bits 5 and 3 hold no flag: no flag update touches them,
// only POP AF, EX AF,AF', stepping back and a loaded state do.
inline constexpr uint8_t kZ80FlagC = 0x01;  // carry / borrow
inline constexpr uint8_t kZ80FlagN = 0x02;  // set after a subtraction
inline constexpr uint8_t kZ80FlagPV = 0x04;  // parity (even = 1) or signed overflow
inline constexpr uint8_t kZ80FlagH = 0x10;  // half carry / half borrow
inline constexpr uint8_t kZ80FlagZ = 0x40;  // zero result
inline constexpr uint8_t kZ80FlagS = 0x80;  // sign of the result

// The eight conditions, in the order of the opcode map's condition field
// (RET cc, JP cc, CALL cc).
enum Z80Condition : uint8_t {
  kZ80CondNZ = 0,
  kZ80CondZ = 1,
  kZ80CondNC = 2,
  kZ80CondC = 3,
  kZ80CondPO = 4,
  kZ80CondPE = 5,
  kZ80CondP = 6,
  kZ80CondM = 7,
};

// One byte per condition, nonzero when it holds, recomputed from F before
// an instruction runs.
using ConditionBytes = std::array<uint8_t, 8>;

constexpr ConditionBytes ComputeConditions(uint8_t f) {
  const uint8_t z = f & kZ80FlagZ ? 1 : 0;
  const uint8_t c = f & kZ80FlagC ? 1 : 0;
  const uint8_t p = f & kZ80FlagPV ? 1 : 0;
  const uint8_t s = f & kZ80FlagS ? 1 : 0;
  return {static_cast<uint8_t>(!z), z, static_cast<uint8_t>(!c), c,
          static_cast<uint8_t>(!p), p, static_cast<uint8_t>(!s), s};
}

// Whether one condition holds for F (what the condition byte would say).
constexpr bool Z80ConditionHolds(uint8_t f, int condition) {
  constexpr uint8_t kFlagOf[4] = {kZ80FlagZ, kZ80FlagC, kZ80FlagPV, kZ80FlagS};
  const bool set = (f & kFlagOf[condition >> 1]) != 0;
  return (condition & 1) ? set : !set;
}

// Operand constants written into the opcode texts: entry k of BitMasks is the
// mask of bit k (BIT, SET, RES), entry k of RestartVectors the target of RST.
inline constexpr std::array<uint8_t, 8> BitMasks = {0x01, 0x02, 0x04, 0x08,
                                                    0x10, 0x20, 0x40, 0x80};
inline constexpr std::array<uint8_t, 8> RestartVectors = {0x00, 0x08, 0x10, 0x18,
                                                          0x20, 0x28, 0x30, 0x38};

// Entering the trace screen: only PC and SP are set, every other register
// keeps what it held.
inline void ResetForTrace(Z80State& s, uint16_t start, uint16_t stack) {
  s.SetPc(start);
  s.SetSp(stack);
}

// A 16-bit value in memory: low byte first, the high byte at the next
// address (FFFF is followed by 0000).
inline uint16_t ReadWordZ80(const uint8_t* memory, uint16_t address) {
  if constexpr (std::endian::native == std::endian::little) {
    if (address != 0xFFFF) [[likely]] {
      uint16_t w;
      std::memcpy(&w, memory + address, 2);
      return w;
    }
  }
  return static_cast<uint16_t>(memory[address] | memory[static_cast<uint16_t>(address + 1)] << 8);
}

}  // namespace tz
