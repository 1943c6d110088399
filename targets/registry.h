// The processors of the workbench: the one list of them, each entry its
// descriptor and its trace-screen items. The application, the batch modes and
// the tests reach a processor only through here; adding a processor is a
// folder under targets/ and one line in registry.cpp.
#pragma once

namespace tz {

struct Core;
struct ProcessorDescriptor;
struct TraceCpuItems;

struct ProcessorEntry {
  const ProcessorDescriptor* processor;
  // Null: the processor has no trace screen yet.
  const TraceCpuItems* trace;
};

// The entry of a TargetCpu index; both fields null for an index without a
// processor.
const ProcessorEntry& ProcessorEntryOf(int cpu);
inline const ProcessorDescriptor* ProcessorOf(int cpu) {
  return ProcessorEntryOf(cpu).processor;
}

// Gives the core every processor's descriptor (the compile driver, the trace
// screen and the extensions find them there).
void AttachProcessors(Core& core);

}  // namespace tz
