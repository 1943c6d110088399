/*
 * Builds one line in a zeroed scratch buffer, with mnemonic and mode from the opcode map and the
 * byte count from M6800InstructionLength, then copies it out; the returned address lets calls be
 * chained.
 */
#include "targets/m6800/m6800_disasm.h"

#include <cstring>

#include "core/hex_digit.h"
#include "targets/m6800/m6800_exec.h"
#include "targets/m6800/m6800_opcodes.h"
#include "text/texts.h"

namespace tz {

uint16_t FormatCodeLineM6800(const uint8_t* memory, uint16_t address, char* line68) {
  char line[70];
  std::memset(line, 0, sizeof line);
  const uint8_t opcode = memory[address];
  const M6800OpcodeInfo& info = kM6800OpcodeMap[opcode];
  const int length = M6800InstructionLength(memory, address);
  auto byteAt = [&](int i) { return memory[static_cast<uint16_t>(address + i)]; };

  PutHex2(line, static_cast<uint8_t>(address >> 8));
  PutHex2(line + 2, static_cast<uint8_t>(address));
  for (int i = 0; i < length; ++i) {
    PutHex2(line + 6 + 3 * i, byteAt(i));
    line[8 + 3 * i] = ' ';
  }
  if (info.defined) {
    std::memcpy(line + 20, info.mnemonic, std::strlen(info.mnemonic));
  } else {
    std::memcpy(line + 20, text::kM6800UndefinedMnemonic,
                std::strlen(text::kM6800UndefinedMnemonic));
  }
  if (info.defined && info.mode == kM6800Immediate) line[26] = '#';
  // The operand bytes form one number from position 27: each later byte
  // overwrites the blank after the one before.
  for (int i = 1; i < length; ++i) {
    // For operand bytes 12 34, 12 goes to 27 with a blank at 29, then 34 lands on 29, giving 1234.
    PutHex2(line + 25 + 2 * i, byteAt(i));
    line[27 + 2 * i] = ' ';
  }
  if (info.defined && info.mode == kM6800Indexed) {
    // The comma replaces the blank left after the single offset byte.
    line[29] = ',';
    line[30] = 'X';
  }
  std::memcpy(line68, line, kCodeLineWidth);
  // The sum wraps: three bytes at FFFE lead to 0001.
  return static_cast<uint16_t>(address + length);
}

}  // namespace tz
