// The value of a hexadecimal digit character, for every place that reads a
// hexadecimal number: the M6800 assembler, the trace screen's prompts and the
// batch command line's options.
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

}  // namespace tz
