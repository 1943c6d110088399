// The simulated Motorola 6800: its register record and condition-code bits. Read by the executor,
// the disassembler, the trace screen and the machine-state files.
#pragma once

#include <cstdint>

namespace tz {

struct Core;

// Registers of the 6800. All zero at program start; never cleared as a whole
// afterwards (a second stay in the trace screen starts with what the first
// left). 16-bit arithmetic on them wraps at FFFF.
struct M6800State {
  uint8_t ccr = 0;  // condition codes, bits 7 and 6 carry no flag
  uint16_t ix = 0;
  uint16_t sp = 0;  // addresses the next free byte; the stack grows down
  uint16_t pc = 0;
  uint8_t accb = 0;
  uint8_t acca = 0;

  friend bool operator==(const M6800State&, const M6800State&) = default;
};

// The M6800's registers in the core (its processor slot).
M6800State& M6800Of(const Core& core);

// Condition-code bits. Bits 7 and 6 are left alone by every instruction that
// sets flags; only loading the whole register (TAP, RTI, stepping back, a
// machine state) changes them.
inline constexpr uint8_t kM6800FlagC = 0x01;  // carry / borrow
inline constexpr uint8_t kM6800FlagV = 0x02;  // two's-complement overflow
inline constexpr uint8_t kM6800FlagZ = 0x04;  // zero
inline constexpr uint8_t kM6800FlagN = 0x08;  // negative
inline constexpr uint8_t kM6800FlagI = 0x10;  // interrupt mask (masks nothing here)
inline constexpr uint8_t kM6800FlagH = 0x20;  // half carry out of bit 3

// A 16-bit value in memory: high byte first, the second byte at the next
// address (FFFF is followed by 0000).
inline constexpr uint16_t ReadWordM6800(const uint8_t* memory, uint16_t address) {
  return static_cast<uint16_t>(memory[address] << 8 | memory[static_cast<uint16_t>(address + 1)]);
}

}  // namespace tz
