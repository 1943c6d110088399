// The value of a hexadecimal digit character, for every place that reads a
// hexadecimal number: the number scanner (core/term_scan.h) and the trace
// screen's prompts; and the digits for the places that write one
// on the screen many times a key (the trace screen's windows, the
// disassembler), where a formatted print would cost more than the drawing.
#pragma once

#include <cstdint>

namespace tz {

// 0 to 15 for 0-9, A-F and a-f; -1 for any other byte.
constexpr int HexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Two or four upper-case digits at `at` (no terminating zero).
inline void PutHex2(char* at, uint8_t value) {
  at[0] = kHexDigits[value >> 4];
  at[1] = kHexDigits[value & 15];
}
inline void PutHex4(char* at, uint16_t value) {
  PutHex2(at, static_cast<uint8_t>(value >> 8));
  PutHex2(at + 2, static_cast<uint8_t>(value));
}

}  // namespace tz
