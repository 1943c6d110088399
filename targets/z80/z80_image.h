// The Z80's machine-state file: memory and registers in one flat file, for
// the trace screen's DOSYA commands and batch --load-state/--save-state.
#pragma once

#include <cstddef>
#include <string>

#include "core/machine_state.h"

namespace tz {

struct Core;

// Layout: memory 0000–7FFF, memory 8000–FFFF, PC, SP, IX, IY (words low byte
// first), IFF1, IFF2, then F A C B E D L H and F' A' C' B' E' D' L' H'. I and
// R are not stored and keep their values on a load.
inline constexpr size_t kZ80MachineImageBytes = 65562;

// Saving is atomic (a temporary file renamed over the target), so a failed
// save leaves an earlier file whole; onError, when given, is asked about each
// failing call. The load reads only a regular file and empties the undo
// history unless the file cannot be opened; a short file keeps the fields read
// before it ended (a field cut short is not taken). Switching the code window
// to disassembly is the caller's.
FileResult SaveZ80Image(Core& core, const std::string& path,
                        const FileErrorHandler& onError = nullptr);
FileResult LoadZ80Image(Core& core, const std::string& path);

}  // namespace tz
