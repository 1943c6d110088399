/*
 * Sets up a new Core and provides helpers that format text and go through its processors in index
 * order.
 */
#include "core/core.h"

#include <cstdarg>
#include <cstdio>

#include "text/texts.h"

namespace tz {

Core::Core() : memory(std::make_unique<std::array<uint8_t, kMemorySize>>()) {
  InitLetterTable(letters);
  file.path = text::kUntitled;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring uses up args, so the second vsnprintf needs a copy taken beforehand.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

int CpuIndexOf(const Core& core, const ProcessorDescriptor& processor) {
  for (size_t cpu = 0; cpu < core.processors.size(); ++cpu) {
    if (core.processors[cpu] == &processor) return static_cast<int>(cpu);
  }
  return -1;
}

std::string JoinProcessorTexts(const Core& core, const char* (*textOf)(const ProcessorDescriptor&),
                               const char* separator, const char* lastSeparator) {
  std::string out;
  const size_t n = core.processors.size();
  for (size_t cpu = 0; cpu < n; ++cpu) {
    // The last separator wins: two texts are joined by lastSeparator alone, and a single text gets
    // none.
    if (cpu > 0) out += cpu + 1 == n ? lastSeparator : separator;
    out += textOf(*core.processors[cpu]);
  }
  return out;
}

}  // namespace tz
