// The built-in processors' TargetCpu indices, as the registry gives them, for
// tests that choose a processor.
#pragma once

#include <cstdint>

#include "core/core.h"
#include "targets/example/example_processor.h"
#include "targets/m6800/m6800_processor.h"
#include "targets/registry.h"
#include "targets/z80/z80_processor.h"
#include "tests/support/processors.h"

namespace tz {

inline const int16_t kCpuM6800 = static_cast<int16_t>(BuiltInProcessors().IndexOf(kM6800Processor));
inline const int16_t kCpuZ80 = static_cast<int16_t>(BuiltInProcessors().IndexOf(kZ80Processor));
inline const int16_t kCpuExample =
    static_cast<int16_t>(BuiltInProcessors().IndexOf(kExampleProcessor));

}  // namespace tz
