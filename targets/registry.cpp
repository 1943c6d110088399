#include "targets/registry.h"

#include "core/core.h"
#include "targets/example/example_processor.h"
#include "targets/m6800/m6800_processor.h"
#include "targets/z80/z80_processor.h"

namespace tz {

namespace {

// One line per processor, at its TargetCpu index.
const ProcessorEntry kProcessors[kProcessorSlots] = {
    {&kM6800Processor, &kM6800TraceItems},  // kCpuM6800
    {&kExampleProcessor, &kExampleTraceItems},  // kCpuExample
    {&kZ80Processor, &kZ80TraceItems},          // kCpuZ80
};

const ProcessorEntry kNoProcessor = {nullptr, nullptr};

}  // namespace

const ProcessorEntry& ProcessorEntryOf(int cpu) {
  if (cpu < 0 || cpu >= kProcessorSlots) return kNoProcessor;
  return kProcessors[cpu];
}

void AttachProcessors(Core& core) {
  for (int cpu = 0; cpu < kProcessorSlots; ++cpu) core.processors[cpu] = kProcessors[cpu].processor;
}

}  // namespace tz
