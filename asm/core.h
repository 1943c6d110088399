// The core's state: everything the workbench holds that has no screen in it,
// in one object, so that the workbench, the batch command line and a test can
// each build a fresh one. The screen-level Workbench owns one of these.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "asm/core_hooks.h"
#include "asm/errors.h"
#include "asm/line_code_map.h"
#include "asm/symbols.h"
#include "editor/buffer.h"
#include "editor/source_file.h"
#include "targets/m6800/m6800_cpu.h"
#include "text/letters.h"
#include "trace/breakpoints.h"
#include "trace/undo.h"

namespace tz {

enum TargetCpuId : int16_t { kCpuM6800 = 0, kCpuExample = 1, kCpuZ80 = 2 };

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

  // Simulated machine.
  std::unique_ptr<std::array<uint8_t, kMemorySize>> memory;
  M6800State m6800;
  UndoHistory undo;
  BreakpointList breakpoints;

  // OperationCancelled: set when the user cancels a failing file operation in
  // the error box; long operations (save, listing) clear it before they start
  // and stop when they find it set.
  bool operationCancelled = false;

  // Null: nobody is told.
  CoreHooks* hooks = nullptr;

  uint8_t* Memory() { return memory->data(); }
};

}  // namespace tz
