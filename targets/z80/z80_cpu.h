// The simulated Zilog Z80: its register file, the flag bits, the condition
// bytes that conditional instructions test and the two constant operand
// tables (bit masks and restart vectors). Read by the executor, the
// disassembler, the assembler, the trace panel and the machine-state files.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
// left. The halves and the pairs are one storage, reached through the
// accessors below (no unions: a pair reads as a little-endian word whatever
// the host's byte order).
struct Z80State {
  std::array<uint8_t, kZ80StateBytes> bytes{};

  uint8_t Get(Z80Reg8 r) const { return bytes[r]; }
  void Set(Z80Reg8 r, uint8_t value) { bytes[r] = value; }
  uint16_t Get(Z80Reg16 r) const {
    if constexpr (std::endian::native == std::endian::little) {
      uint16_t w;
      std::memcpy(&w, &bytes[r], 2);
      return w;
    } else {
      return static_cast<uint16_t>(bytes[r] | bytes[r + 1] << 8);
    }
  }
  void Set(Z80Reg16 r, uint16_t value) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bytes[r], &value, 2);
    } else {
      bytes[r] = static_cast<uint8_t>(value);
      bytes[r + 1] = static_cast<uint8_t>(value >> 8);
    }
  }

  uint8_t a() const { return bytes[kZ80A]; }
  uint8_t f() const { return bytes[kZ80F]; }
  uint8_t b() const { return bytes[kZ80B]; }
  uint8_t c() const { return bytes[kZ80C]; }
  uint8_t d() const { return bytes[kZ80D]; }
  uint8_t e() const { return bytes[kZ80E]; }
  uint8_t h() const { return bytes[kZ80H]; }
  uint8_t l() const { return bytes[kZ80L]; }
  uint8_t i() const { return bytes[kZ80I]; }
  uint8_t r() const { return bytes[kZ80R]; }
  uint8_t iff1() const { return bytes[kZ80Iff1]; }
  uint8_t iff2() const { return bytes[kZ80Iff2]; }
  uint16_t af() const { return Get(kZ80AF); }
  uint16_t bc() const { return Get(kZ80BC); }
  uint16_t de() const { return Get(kZ80DE); }
  uint16_t hl() const { return Get(kZ80HL); }
  uint16_t ix() const { return Get(kZ80IX); }
  uint16_t iy() const { return Get(kZ80IY); }
  uint16_t sp() const { return Get(kZ80SP); }
  uint16_t pc() const { return Get(kZ80PC); }
  uint16_t altAf() const { return Get(kZ80AltAF); }
  uint16_t altBc() const { return Get(kZ80AltBC); }
  uint16_t altDe() const { return Get(kZ80AltDE); }
  uint16_t altHl() const { return Get(kZ80AltHL); }

  void SetA(uint8_t v) { bytes[kZ80A] = v; }
  void SetF(uint8_t v) { bytes[kZ80F] = v; }
  void SetB(uint8_t v) { bytes[kZ80B] = v; }
  void SetC(uint8_t v) { bytes[kZ80C] = v; }
  void SetD(uint8_t v) { bytes[kZ80D] = v; }
  void SetE(uint8_t v) { bytes[kZ80E] = v; }
  void SetH(uint8_t v) { bytes[kZ80H] = v; }
  void SetL(uint8_t v) { bytes[kZ80L] = v; }
  void SetI(uint8_t v) { bytes[kZ80I] = v; }
  void SetR(uint8_t v) { bytes[kZ80R] = v; }
  void SetIff1(uint8_t v) { bytes[kZ80Iff1] = v; }
  void SetIff2(uint8_t v) { bytes[kZ80Iff2] = v; }
  void SetAf(uint16_t v) { Set(kZ80AF, v); }
  void SetBc(uint16_t v) { Set(kZ80BC, v); }
  void SetDe(uint16_t v) { Set(kZ80DE, v); }
  void SetHl(uint16_t v) { Set(kZ80HL, v); }
  void SetIx(uint16_t v) { Set(kZ80IX, v); }
  void SetIy(uint16_t v) { Set(kZ80IY, v); }
  void SetSp(uint16_t v) { Set(kZ80SP, v); }
  void SetPc(uint16_t v) { Set(kZ80PC, v); }
  void SetAltAf(uint16_t v) { Set(kZ80AltAF, v); }
  void SetAltBc(uint16_t v) { Set(kZ80AltBC, v); }
  void SetAltDe(uint16_t v) { Set(kZ80AltDE, v); }
  void SetAltHl(uint16_t v) { Set(kZ80AltHL, v); }

  friend bool operator==(const Z80State&, const Z80State&) = default;
};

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
  return static_cast<uint16_t>(memory[address] | memory[static_cast<uint16_t>(address + 1)] << 8);
}

}  // namespace tz
