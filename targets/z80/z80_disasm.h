// The Z80 disassembler: one instruction decoded from memory into its text and
// the numbers the text leaves as n and d, and the code window's line of it.
// Called by the trace screen's code window, step-over and the tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace tz {

// What decoding one instruction gives. immValue is the n of the text (an
// 8-bit value zero-extended; immWidth 1 or 2, 0 when the text has no n),
// displacement the d byte as read (0 to FF).
struct Z80Disassembly {
  char text[16];  // at most 15 characters, zero-terminated
  bool undocumented;  // a form outside the documented set (shown with a trailing *)
  uint16_t length;
  uint16_t immValue;
  uint16_t immWidth;
  uint16_t displacement;

  std::string_view Text() const {
    size_t n = 0;
    while (n < sizeof text && text[n] != '\0') ++n;
    return std::string_view(text, n);
  }
};

// Decodes the instruction at address; bytes past FFFF come from 0000. Reads
// memory only.
Z80Disassembly DisassembleZ80(const uint8_t* memory, uint16_t address);

// The code window's width for one instruction line.
inline constexpr int kZ80CodeLineWidth = 68;

// Fills line68 with the line of the instruction at address (zero bytes stand
// for blank cells): the address with four digits at 0, up to four bytes with
// "%02X " from column 6, the text from column 20 with n shown in hexadecimal
// (two digits from one byte, four from two; JR and DJNZ show their target)
// and d with two digits, and a * after the text of an undocumented form.
// Returns the address of the next instruction.
uint16_t FormatCodeLineZ80(const uint8_t* memory, uint16_t address, char* line68);

}  // namespace tz
