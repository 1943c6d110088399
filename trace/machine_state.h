// Machine-state files of the M6800 and binary loads into memory: the DOSYA
// commands of the trace screen and the batch --load-state/--save-state runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/source_file.h"

namespace tz {

struct Core;

// Layout of an M6800 machine-state file: memory 0000–7FFE, memory 8000–FFFF
// (7FFF is not stored), then ACCA, ACCB, PC, SP, IX (low byte first) and CCR.
inline constexpr size_t kM6800MachineImageBytes = 65544;

enum class FileResult {
  kOk,
  kOpenFailed,   // "Dosyayı açamadım!"; nothing changed
  kWriteFailed,  // "Dosyaya yazamıyorum!"; an earlier file of that name is kept
  kReadFailed,   // "Dosyadan okuyamıyorum!" / "Dosyayı okuyamadım"; the
                 // parts read so far are loaded
};

// Paths are file-system names (UTF-8). Every failure is also reported through
// core.hooks->Message. The loads read only regular files (a directory, a
// device or a FIFO cannot be opened) and empty the undo history in every
// outcome except a file that cannot be opened; switching the code window to
// memory is the caller's.
// Saving is atomic (a temporary file renamed over the target), so a failed save
// leaves an earlier file whole; onError, when given, is asked about each
// failing call (the four-choice disk box).
FileResult SaveMachineState(Core& core, const std::string& path,
                            const FileErrorHandler& onError = nullptr);
FileResult LoadMachineState(Core& core, const std::string& path);
// Copies the file's bytes into memory from the address upwards, never
// reaching FFFE and FFFF; registers stay as they are.
FileResult LoadBinaryFile(Core& core, const std::string& path, uint16_t address);

}  // namespace tz
