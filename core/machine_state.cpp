#include "core/machine_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/core.h"
#include "platform/posix.h"
#include "text/texts.h"
#include "core/undo.h"

namespace tz {

// Only a regular file is loaded: a directory or a device counts as a file
// that cannot be opened. The open does not wait (a FIFO or a terminal would
// otherwise hold the program until someone writes to it); the stream reads
// blocking.
std::FILE* OpenForLoading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* stream = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const int status = fcntl(fd, F_GETFL);
    if (status != -1 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != -1) stream = fdopen(fd, "rb");
  }
  if (stream == nullptr) close(fd);
  return stream;
}

FileResult ReportFileResult(Core& core, FileResult result, const char* message) {
  if (core.hooks != nullptr) core.hooks->Message(message);
  return result;
}

FileResult SaveMachineImage(Core& core, const std::string& path, const std::string& image,
                            const FileErrorHandler& onError) {
  // A machine image never replaces the source text open in the editor.
  if (!core.file.fsPath.empty() && SameFile(path, core.file.fsPath)) {
    return ReportFileResult(core, FileResult::kOpenFailed, text::kOutputIsSource);
  }
  switch (WriteFileAtomic(path, image, onError)) {
    case FileWriteStatus::kWritten:
      return FileResult::kOk;
    case FileWriteStatus::kOpenFailed:
      return ReportFileResult(core, FileResult::kOpenFailed, text::kCannotOpenFile);
    case FileWriteStatus::kWriteFailed:
    case FileWriteStatus::kCancelled:
    case FileWriteStatus::kPartlyWritten:
      break;
  }
  return ReportFileResult(core, FileResult::kWriteFailed, text::kCannotWriteFile);
}

FileResult LoadBinaryFile(Core& core, const std::string& path, uint16_t address) {
  std::FILE* file = OpenForLoading(path);
  if (file == nullptr) return ReportFileResult(core, FileResult::kOpenFailed, text::kCannotOpenFile);
  FileResult result = FileResult::kOk;
  // FFFE and FFFF are never loaded, so a load from FFFE or FFFF reads nothing.
  if (address < 0xFFFE) {
    const size_t room = size_t{0xFFFE} - address;
    const size_t got = std::fread(core.Memory() + address, 1, room, file);
    if (got < room && std::ferror(file)) result = FileResult::kReadFailed;
  }
  std::fclose(file);
  ClearUndoHistory(core.undo);
  if (result != FileResult::kOk) return ReportFileResult(core, result, text::kBinaryReadFailed);
  return result;
}

}  // namespace tz
