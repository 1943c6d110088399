// What every processor's machine-state file shares (opening, atomic saving,
// the messages), and binary loads into memory: the DOSYA commands of the trace
// screen and the batch --load-state/--save-state runs. Each processor lays out
// its own file beside its folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/source_file.h"

namespace tz {

struct Core;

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
// Writes a processor's whole file image through a temporary file and a rename,
// with the messages of a failed save; the source file open in the editor
// (core.file) is refused with "Çıkış dosyası kaynak dosyanın kendisi olamaz!".
FileResult SaveMachineImage(Core& core, const std::string& path, const std::string& image,
                            const FileErrorHandler& onError);
// Opens a machine-state or binary file for loading (regular files only);
// null when it cannot be opened (the message is the caller's, through
// ReportFileResult).
std::FILE* OpenForLoading(const std::string& path);
// Tells core.hooks the message and returns result.
FileResult ReportFileResult(Core& core, FileResult result, const char* message);

// Copies the file's bytes into memory from the address upwards, never
// reaching FFFE and FFFF; registers stay as they are.
FileResult LoadBinaryFile(Core& core, const std::string& path, uint16_t address);

}  // namespace tz
