#include "core/core.h"

#include "text/texts.h"

namespace tz {

Core::Core() : memory(std::make_unique<std::array<uint8_t, kMemorySize>>()) {
  InitLetterTable(letters);
  file.path = text::kUntitled;
}

}  // namespace tz
