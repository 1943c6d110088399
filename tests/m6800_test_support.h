// Shared fixture of the M6800 execution tests: a core with a recorded
// message hook and helpers to place code and read the machine.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/core_hooks.h"
#include "text/convert.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace tz {

// Keeps every message the core shows, as UTF-8.
class RecordingHooks : public CoreHooks {
 public:
  void Message(const char* text) override { messages.push_back(Cp857ToUtf8(text)); }
  std::vector<std::string> messages;
};

struct M6800Machine {
  M6800Machine() {
    AttachProcessors(core);
    core.targetCpu = kCpuM6800;
    core.hooks = &hooks;
  }
  void Place(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) core.Memory()[address++] = b;
  }
  uint8_t& At(uint16_t address) { return core.Memory()[address]; }

  Core core;
  RecordingHooks hooks;
};

}  // namespace tz
