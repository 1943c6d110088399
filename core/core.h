// The core's state: everything the workbench holds that has no screen in it,
// in one object, so that the workbench, the batch command line and a test can
// each build a fresh one. The screen-level Workbench owns one of these.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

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

// TargetCpu: the index of a processor in every per-processor table.
enum TargetCpuId : int16_t { kCpuM6800 = 0, kCpuExample = 1, kCpuZ80 = 2 };
inline constexpr int kProcessorSlots = 3;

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
  int16_t targetCpu = kCpuExample;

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

  // The processors this core can select (TargetCpu index; null: not
  // available), given by the registry (AttachProcessors).
  const ProcessorDescriptor* processors[kProcessorSlots] = {};
  // Each processor's own state, made on first use by the processor's
  // accessor (see ProcessorStateIn).
  mutable std::unique_ptr<ProcessorState> processorStates[kProcessorSlots];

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
  if (core.targetCpu < 0 || core.targetCpu >= kProcessorSlots) return nullptr;
  return core.processors[core.targetCpu];
}

// The state of type T in slot cpu, made on first use. Called only by the
// processor that owns the slot, through its own accessor.
template <class T>
T& ProcessorStateIn(const Core& core, int cpu) {
  std::unique_ptr<ProcessorState>& slot = core.processorStates[cpu];
  if (!slot) slot = std::make_unique<ProcessorStateOf<T>>();
  return static_cast<ProcessorStateOf<T>&>(*slot).value;
}

}  // namespace tz
