// The M6800 disassembler of the trace screen's memory view: one instruction
// decoded from memory into a 68-character line with raw hexadecimal operands.
// Called by the trace screen's code window for consecutive instructions.
#pragma once

#include <cstdint>

namespace tz {

inline constexpr int kCodeLineWidth = 68;

// Fills line68 with the line of the instruction at address (zero bytes stand
// for blank cells): address at 0, bytes from 6, mnemonic ("??" when undefined)
// at 20, operand from 26 ("#" for immediates and branches) or 27, ",X" after an
// indexed offset. Operand bytes past FFFF come from 0000. Returns the address
// of the next instruction.
uint16_t FormatCodeLineM6800(const uint8_t* memory, uint16_t address, char* line68);

}  // namespace tz
