// For every source line, the address of its code and its number of code bytes,
// written by the M6800 and Z80 assemblers; read by the listing and the trace
// screen.
#pragma once

#include <array>
#include <cstdint>

#include "core/buffer.h"

namespace tz {

struct LineCode {
  uint16_t address;
  uint8_t count;
  // The line only reserves space (RMB): its bytes were not written.
  bool reservesOnly;
};

struct LineCodeMap {
  std::array<LineCode, kMaxLines> lines{};
};

}  // namespace tz
