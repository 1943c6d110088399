// The teaching processor "ÖRNEK MİB": its register record, the flag bits of DK
// and the memory conventions its instructions share. Read by its assembler,
// its line-by-line executor and its trace panel.
#pragma once

#include <cstdint>

namespace tz {

// The registers. A:B and C:D are pairs held once (AB, CD), so writing A
// changes AB and writing AB changes A and B; the 8-bit halves are reached
// only through the accessors. PS is not an address but the index of the
// source line to execute next. All zero at program start.
struct ExampleRegisters {
  uint16_t ab = 0;
  uint16_t cd = 0;
  uint16_t sk = 0;  // index register: the base of <SK+n>
  uint16_t yg = 0;  // stack pointer into the shared memory
  uint16_t ps = 0;  // program counter: a source line index
  uint8_t dk = 0;   // flags; bits 6 and 7 are stored but never set or tested

  uint8_t A() const { return static_cast<uint8_t>(ab >> 8); }
  uint8_t B() const { return static_cast<uint8_t>(ab); }
  uint8_t C() const { return static_cast<uint8_t>(cd >> 8); }
  uint8_t D() const { return static_cast<uint8_t>(cd); }
  void SetA(uint8_t v) { ab = static_cast<uint16_t>(v << 8 | (ab & 0x00FF)); }
  void SetB(uint8_t v) { ab = static_cast<uint16_t>((ab & 0xFF00) | v); }
  void SetC(uint8_t v) { cd = static_cast<uint16_t>(v << 8 | (cd & 0x00FF)); }
  void SetD(uint8_t v) { cd = static_cast<uint16_t>((cd & 0xFF00) | v); }

  friend bool operator==(const ExampleRegisters&, const ExampleRegisters&) = default;
};

// Flag bits of DK.
inline constexpr uint8_t kExampleFlagE = 0x01;  // carry / borrow, the bit shifted out
inline constexpr uint8_t kExampleFlagY = 0x02;  // carry out of bit 3, decimal adjust
inline constexpr uint8_t kExampleFlagS = 0x04;  // result zero
inline constexpr uint8_t kExampleFlagN = 0x08;  // top bit of the result
inline constexpr uint8_t kExampleFlagT = 0x10;  // signed overflow
inline constexpr uint8_t kExampleFlagK = 0x20;  // interrupt enable; nothing tests it

// The registers an operand can name, in the order of ExampleRegisterName.
enum class ExampleReg : uint8_t { kA, kB, kC, kD, kDk, kAb, kCd, kSk, kYg, kPs };

inline constexpr bool IsWordRegister(ExampleReg r) { return r >= ExampleReg::kAb; }

inline uint16_t ReadExampleRegister(const ExampleRegisters& r, ExampleReg which) {
  switch (which) {
    case ExampleReg::kA: return r.A();
    case ExampleReg::kB: return r.B();
    case ExampleReg::kC: return r.C();
    case ExampleReg::kD: return r.D();
    case ExampleReg::kDk: return r.dk;
    case ExampleReg::kAb: return r.ab;
    case ExampleReg::kCd: return r.cd;
    case ExampleReg::kSk: return r.sk;
    case ExampleReg::kYg: return r.yg;
    case ExampleReg::kPs: return r.ps;
  }
  return 0;
}

// An 8-bit register takes the low byte of the value.
inline void WriteExampleRegister(ExampleRegisters& r, ExampleReg which, uint16_t v) {
  const auto low = static_cast<uint8_t>(v);
  switch (which) {
    case ExampleReg::kA: r.SetA(low); break;
    case ExampleReg::kB: r.SetB(low); break;
    case ExampleReg::kC: r.SetC(low); break;
    case ExampleReg::kD: r.SetD(low); break;
    case ExampleReg::kDk: r.dk = low; break;
    case ExampleReg::kAb: r.ab = v; break;
    case ExampleReg::kCd: r.cd = v; break;
    case ExampleReg::kSk: r.sk = v; break;
    case ExampleReg::kYg: r.yg = v; break;
    case ExampleReg::kPs: r.ps = v; break;
  }
}

// Where the line executor finds a register operand: the executor holds the
// registers as six 16-bit words (AB, CD, SK, YG, PS, DK, in that order), and
// an 8-bit register is the bits `mask` of its word shifted by `shift`.
struct ExampleRegisterSlot {
  uint8_t index = 0;
  uint8_t shift = 0;
  uint16_t mask = 0xFF;

  friend bool operator==(const ExampleRegisterSlot&, const ExampleRegisterSlot&) = default;
};
inline constexpr int kExampleWordAb = 0, kExampleWordCd = 1, kExampleWordSk = 2,
                     kExampleWordYg = 3, kExampleWordPs = 4, kExampleWordDk = 5,
                     kExampleWords = 6;

inline constexpr ExampleRegisterSlot ExampleSlotOf(ExampleReg r) {
  switch (r) {
    case ExampleReg::kA: return {kExampleWordAb, 8, 0xFF};
    case ExampleReg::kB: return {kExampleWordAb, 0, 0xFF};
    case ExampleReg::kC: return {kExampleWordCd, 8, 0xFF};
    case ExampleReg::kD: return {kExampleWordCd, 0, 0xFF};
    case ExampleReg::kDk: return {kExampleWordDk, 0, 0xFF};
    case ExampleReg::kAb: return {kExampleWordAb, 0, 0xFFFF};
    case ExampleReg::kCd: return {kExampleWordCd, 0, 0xFFFF};
    case ExampleReg::kSk: return {kExampleWordSk, 0, 0xFFFF};
    case ExampleReg::kYg: return {kExampleWordYg, 0, 0xFFFF};
    case ExampleReg::kPs: return {kExampleWordPs, 0, 0xFFFF};
  }
  return {};
}

// Memory: 16-bit addresses wrapping at 64 KB; a 16-bit value high byte first
// (at the lower address). The stack grows down: a push decrements YG and then
// stores at YG, a pull reads at YG and then increments it, so a pushed word
// (low byte first, then high) lies high byte first like any other.
inline uint16_t ReadWordExample(const uint8_t* memory, uint16_t address) {
  return static_cast<uint16_t>(memory[address] << 8 | memory[static_cast<uint16_t>(address + 1)]);
}

}  // namespace tz
