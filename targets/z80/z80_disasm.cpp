/*
 * Looks up the instruction at an address in the decode tables, picks its operand bytes out of
 * memory, and lays the result out as one line for the code window. FormatCodeLineZ80 builds on
 * DisassembleZ80 and changes only its own copy of the result. Neither keeps state between calls.
 */
#include "targets/z80/z80_disasm.h"

#include <cstdio>
#include <cstring>

#include "core/hex_digit.h"
#include "targets/z80/z80_decode.h"

namespace tz {

Z80Disassembly DisassembleZ80(const uint8_t* memory, uint16_t address) {
  const Z80Decoded& d = Z80DecodeAt(memory, address);
  Z80Disassembly out{};
  static_assert(sizeof out.text == sizeof d.text);
  std::memcpy(out.text, d.text, sizeof out.text);
  out.undocumented = d.undocumented;
  out.length = d.length;
  // The cast wraps the sum at 16 bits, so an instruction starting at FFFF continues at 0000.
  auto byteAt = [&](int i) { return memory[static_cast<uint16_t>(address + i)]; };
  if (d.immWidth == 1) {
    out.immValue = byteAt(d.immOffset);
  } else if (d.immWidth == 2) {
    out.immValue = static_cast<uint16_t>(byteAt(d.immOffset) | byteAt(d.immOffset + 1) << 8);
  }
  out.immWidth = d.immWidth;
  if (d.displacement) out.displacement = byteAt(2);
  return out;
}

uint16_t FormatCodeLineZ80(const uint8_t* memory, uint16_t address, char* line68) {
  char line[kZ80CodeLineWidth + 8];
  std::memset(line, 0, sizeof line);
  Z80Disassembly d = DisassembleZ80(memory, address);
  const std::string_view text = d.Text();
  if (text.starts_with("JR  ") || text.starts_with("DJNZ")) {
    // The offset is signed and counts from the next instruction: at 8000, a two-byte JR with
    // offset FE gives 8000 - 2 + 2 = 8000. Width 2 then makes the target print as four digits.
    d.immValue =
        static_cast<uint16_t>(address + static_cast<int8_t>(d.immValue & 0xFF) + d.length);
    d.immWidth = 2;
  }
  PutHex4(line, address);
  for (int i = 0; i < d.length && i < 4; ++i) {
    PutHex2(line + 6 + 3 * i, memory[static_cast<uint16_t>(address + i)]);
    line[8 + 3 * i] = ' ';
  }
  int column = 20;
  for (char c : text) {
    char expanded[8];
    const char* put = expanded;
    // Only lower-case n and d are placeholders; the capitals in AND or ADD are copied unchanged.
    if (c == 'n') {
      std::snprintf(expanded, sizeof expanded, d.immWidth == 1 ? "%02X" : "%04X", d.immValue);
    } else if (c == 'd') {
      std::snprintf(expanded, sizeof expanded, "%02X", d.displacement);
    } else {
      expanded[0] = c;
      expanded[1] = 0;
    }
    for (; *put != 0 && column < kZ80CodeLineWidth; ++put) line[column++] = *put;
  }
  // Trailing blanks go first so that the mark touches the text: "NOP  " becomes "NOP*".
  if (d.undocumented) {
    while (column > 20 && line[column - 1] == ' ') line[--column] = 0;
    if (column < kZ80CodeLineWidth) line[column++] = '*';
  }
  // Copies exactly 68 bytes, so a full line has no terminating zero.
  std::memcpy(line68, line, kZ80CodeLineWidth);
  return static_cast<uint16_t>(address + d.length);
}

}  // namespace tz
