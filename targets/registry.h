// The processors of the workbench: the one list of them, each entry its
// descriptor and its trace-screen items. The application, the batch modes and
// the tests reach a processor only through here; adding a processor is a
// folder under targets/ and one line in registry.cpp. A registry starts with
// the built-in processors; a program (or a test) may add more before it
// attaches them to a core.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tz {

struct Core;
struct ProcessorDescriptor;
struct TraceCpuItems;

// What a processor stands in for when nothing names one.
enum ProcessorDefault : uint8_t {
  kNoDefault = 0,
  // A source file whose extension no processor has, and a fresh workbench.
  kDefaultForSources = 1,
  // A machine state loaded without --cpu.
  kDefaultForMachineStates = 2,
};

struct ProcessorEntry {
  const ProcessorDescriptor* processor;
  // Null: the processor has no trace screen yet.
  const TraceCpuItems* trace;
  uint8_t defaults = kNoDefault;  // ProcessorDefault bits
};

class ProcessorRegistry {
 public:
  // The built-in processors.
  ProcessorRegistry();

  // Adds a processor after the others; returns its TargetCpu index.
  int Add(const ProcessorEntry& entry);

  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry of a TargetCpu index; both pointers null for an index without
  // a processor.
  const ProcessorEntry& Entry(int cpu) const;
  // The index of a processor, or -1.
  int IndexOf(const ProcessorDescriptor& processor) const;
  // The index of the processor whose --cpu name this is, or -1.
  int FindByName(const std::string& batchName) const;

  // Gives the core every processor's descriptor and the defaults (the
  // compile driver, the trace screen and the extensions find them there);
  // a core with no processor selected gets the one for sources.
  void Attach(Core& core) const;

 private:
  std::vector<ProcessorEntry> entries_;
};

// The built-in processors, as a shared registry nobody adds to.
const ProcessorRegistry& BuiltInProcessors();

// BuiltInProcessors().Attach(core).
void AttachProcessors(Core& core);

}  // namespace tz
