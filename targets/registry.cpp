/*
 * Keeps the ordered list of processors and hands it to a core. A processor's position in the list
 * is its index everywhere: Add, IndexOf and FindByName return it, Entry takes it, and Attach fills
 * the core's list in the same order. Processors added to a registry reach a core only if Attach
 * runs after them.
 */
#include "targets/registry.h"

#include <iterator>

#include "core/core.h"
#include "targets/example/example_processor.h"
#include "targets/m6800/m6800_processor.h"
#include "targets/z80/z80_processor.h"

namespace tz {

namespace {

// One line per processor; its TargetCpu index is its row. The order is the
// order of the menu rows and of every list of processors the program shows.
constexpr ProcessorEntry kBuiltIn[] = {
    {&kM6800Processor, &kM6800TraceItems, kDefaultForMachineStates},
    {&kZ80Processor, &kZ80TraceItems},
    {&kExampleProcessor, &kExampleTraceItems, kDefaultForSources},
};

constexpr int RowsWith(uint8_t defaultBit) {
  int n = 0;
  for (const ProcessorEntry& e : kBuiltIn) n += (e.defaults & defaultBit) != 0;
  return n;
}
static_assert(RowsWith(kDefaultForSources) == 1, "one processor stands in for unknown sources");
static_assert(RowsWith(kDefaultForMachineStates) == 1, "one processor reads bare machine states");

// Entry returns a reference, so an index out of range needs an object that outlives the call.
const ProcessorEntry kNoProcessor = {nullptr, nullptr};

}  // namespace

ProcessorRegistry::ProcessorRegistry() : entries_(std::begin(kBuiltIn), std::end(kBuiltIn)) {}

// With the three built-in rows, the first addition gets index 3. The vector may reallocate, so
// references obtained from Entry before this call must not be kept.
int ProcessorRegistry::Add(const ProcessorEntry& entry) {
  entries_.push_back(entry);
  return Count() - 1;
}

const ProcessorEntry& ProcessorRegistry::Entry(int cpu) const {
  if (cpu < 0 || cpu >= Count()) return kNoProcessor;
  return entries_[static_cast<size_t>(cpu)];
}

int ProcessorRegistry::IndexOf(const ProcessorDescriptor& processor) const {
  for (int cpu = 0; cpu < Count(); ++cpu) {
    // Compares addresses, not contents: a copy of a descriptor is not found.
    if (Entry(cpu).processor == &processor) return cpu;
  }
  return -1;
}

int ProcessorRegistry::FindByName(const std::string& batchName) const {
  for (int cpu = 0; cpu < Count(); ++cpu) {
    // Reads through the descriptor, so each entry needs a non-null processor even though its trace
    // items may be null.
    if (batchName == Entry(cpu).processor->batchName) return cpu;
  }
  return -1;
}

void ProcessorRegistry::Attach(Core& core) const {
  core.processors.clear();
  core.sourceDefaultCpu = -1;
  core.machineStateDefaultCpu = -1;
  for (int cpu = 0; cpu < Count(); ++cpu) {
    const ProcessorEntry& e = Entry(cpu);
    core.processors.push_back(e.processor);
    // The first entry with the bit wins, so an added processor that also claims a default does not
    // displace a built-in one.
    if ((e.defaults & kDefaultForSources) != 0 && core.sourceDefaultCpu < 0) {
      core.sourceDefaultCpu = static_cast<int16_t>(cpu);
    }
    if ((e.defaults & kDefaultForMachineStates) != 0 && core.machineStateDefaultCpu < 0) {
      core.machineStateDefaultCpu = static_cast<int16_t>(cpu);
    }
  }
  // A selection already made is kept, even when the core is attached again.
  if (core.targetCpu < 0) core.targetCpu = core.sourceDefaultCpu;
}

const ProcessorRegistry& BuiltInProcessors() {
  static const ProcessorRegistry kRegistry;
  return kRegistry;
}

void AttachProcessors(Core& core) {
  BuiltInProcessors().Attach(core);
}

}  // namespace tz
