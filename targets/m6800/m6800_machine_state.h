// The M6800's machine-state file: memory and registers, byte for byte, for the
// trace screen's DOSYA commands and batch --load-state/--save-state.
#pragma once

#include <cstddef>
#include <string>

#include "core/machine_state.h"

namespace tz {

struct Core;

// Layout: memory 0000–7FFE, memory 8000–FFFF (7FFF is not stored), then ACCA,
// ACCB, PC, SP, IX (low byte first) and CCR.
inline constexpr size_t kM6800MachineImageBytes = 65544;

// Saving is atomic (a temporary file renamed over the target), so a failed save
// leaves an earlier file whole; onError, when given, is asked about each
// failing call. The load empties the undo history unless the file cannot be
// opened; a short file loads what it holds (a 16-bit register only when both
// of its bytes were read).
FileResult SaveMachineStateM6800(Core& core, const std::string& path,
                                 const FileErrorHandler& onError = nullptr);
FileResult LoadMachineStateM6800(Core& core, const std::string& path);

}  // namespace tz
