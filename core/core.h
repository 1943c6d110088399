// The core's state: everything the workbench holds that has no screen in it,
// in one object, so that the workbench, the batch command line and a test can
// each build a fresh one. The screen-level Workbench owns one of these.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/core_hooks.h"
#include "core/errors.h"
#include "core/line_code_map.h"
#include "core/processor.h"
#include "core/symbols.h"
#include "core/buffer.h"
#include "core/source_file.h"
#include "text/letters.h"
#include "core/breakpoints.h"
#include "core/undo.h"

namespace tz {

// Values of AbortState during a compile.
inline constexpr uint16_t kAbortNone = 0;
inline constexpr uint16_t kAbortForwardRefsFull = 1;
inline constexpr uint16_t kAbortErrorsFull = 2;
inline constexpr uint16_t kAbortSymbolsFull = 3;
// The value a processor's execution sets when a stopping instruction ends it.
inline constexpr uint16_t kAbortStopInstruction = 1;

inline constexpr int kMemorySize = 65536;

struct Core {
  Core();

  LetterTable letters;
  // TargetCpu: the selected processor, an index into processors; -1 until the
  // processors are attached, which selects the default one.
  int16_t targetCpu = -1;

  // Source editor.
  SourceText text;
  SourceFileState file;

  // Assembler framework.
  ErrorList errors;
  SymbolTable symbols;
  ForwardRefTable forwardRefs;
  LineCodeMap lineCode;
  int16_t currentLine = 0;
  uint16_t locationCounter = 0;
  // Set during the first pass of a compile only.
  bool firstPass = false;
  uint16_t abortState = kAbortNone;
  uint16_t startAddress = 0x4000;
  uint16_t stackInitAddress = 0x5FFF;

  // The processors this core can select, at their TargetCpu index, given by
  // the registry (AttachProcessors); the registry also names the processor a
  // source file of no known extension is assembled for and the one a machine
  // state names when nothing else does (-1: none).
  std::vector<const ProcessorDescriptor*> processors;
  int16_t sourceDefaultCpu = -1;
  int16_t machineStateDefaultCpu = -1;
  // Each processor's own state, made on first use by the processor's
  // accessor (see ProcessorStateIn), found by the processor's descriptor.
  mutable std::vector<std::pair<const ProcessorDescriptor*, std::unique_ptr<ProcessorState>>>
      processorStates;

  // Simulated machine.
  std::unique_ptr<std::array<uint8_t, kMemorySize>> memory;
  UndoHistory undo;
  BreakpointList breakpoints;

  // OperationCancelled: set when the user cancels a failing file operation in
  // the error box; long operations (save, listing) clear it before they start
  // and stop when they find it set.
  bool operationCancelled = false;

  // Null: nobody is told.
  CoreHooks* hooks = nullptr;

  uint8_t* Memory() { return memory->data(); }
  const uint8_t* Memory() const { return memory->data(); }
};

// The descriptor of the selected processor, or null when it is not available.
inline const ProcessorDescriptor* CurrentProcessor(const Core& core) {
  if (core.targetCpu < 0 || core.targetCpu >= static_cast<int>(core.processors.size())) {
    return nullptr;
  }
  return core.processors[static_cast<size_t>(core.targetCpu)];
}

inline int ProcessorCount(const Core& core) { return static_cast<int>(core.processors.size()); }

// The TargetCpu index of a processor, or -1 when the core does not have it.
int CpuIndexOf(const Core& core, const ProcessorDescriptor& processor);

// The state of type T of the processor owner, made on first use. Called only
// by that processor, through its own accessor.
template <class T>
T& ProcessorStateIn(const Core& core, const ProcessorDescriptor& owner) {
  for (auto& [processor, state] : core.processorStates) {
    if (processor == &owner) return static_cast<ProcessorStateOf<T>&>(*state).value;
  }
  auto& slot = core.processorStates.emplace_back(&owner, std::make_unique<ProcessorStateOf<T>>());
  return static_cast<ProcessorStateOf<T>&>(*slot.second).value;
}

// printf into a string (a text with its values filled in).
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One text of every processor, in TargetCpu order, joined: "a, b ya da c" with
// separator ", " and lastSeparator " ya da ".
std::string JoinProcessorTexts(const Core& core, const char* (*textOf)(const ProcessorDescriptor&),
                               const char* separator, const char* lastSeparator);

}  // namespace tz
