// Z80 machine-state files: memory and registers in one flat file, for the
// trace screen's DOSYA menu and the batch --load-state/--save-state runs.
#pragma once

#include <cstddef>
#include <string>

#include "editor/source_file.h"
#include "targets/z80/z80_cpu.h"
#include "trace/machine_state.h"

namespace tz {

struct Core;

// Layout: memory 0000–7FFF, memory 8000–FFFF, PC, SP, IX, IY (words low byte
// first), IFF1, IFF2, then F A C B E D L H and F' A' C' B' E' D' L' H'. I and
// R are not stored and keep their values on a load.
inline constexpr size_t kZ80MachineImageBytes = 65562;

// Failures are reported through core.hooks->Message with the same messages as
// the M6800's files. Saving is atomic (a temporary file renamed over the
// target), so a failed save leaves an earlier file whole. A load reads only a
// regular file; it empties the undo history in every outcome except a file
// that cannot be opened, and a short file keeps the fields read before it
// ended (a field cut short is not taken). Switching the code window to
// disassembly is the caller's.
FileResult SaveZ80Image(Core& core, const Z80State& state, const std::string& path,
                        const FileErrorHandler& onError = nullptr);
FileResult LoadZ80Image(Core& core, Z80State& state, const std::string& path);

}  // namespace tz
