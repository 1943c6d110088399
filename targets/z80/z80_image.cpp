#include "targets/z80/z80_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "asm/core.h"
#include "text/texts.h"
#include "trace/undo.h"

namespace tz {

namespace {

// The fields after memory, in file order: where each lives in the register
// file and how many bytes it has. The eight-byte groups are the pairs AF, BC,
// DE, HL (and their alternates) as little-endian words, which is exactly how
// the register file stores them.
struct RegisterField {
  uint8_t offset;
  uint8_t size;
};
constexpr RegisterField kRegisterFields[] = {
    {kZ80PC, 2},   {kZ80SP, 2},   {kZ80IX, 2}, {kZ80IY, 2},
    {kZ80Iff1, 1}, {kZ80Iff2, 1}, {kZ80F, 8},  {kZ80AltF, 8},
};

// Only a regular file is loaded: a directory or a device counts as a file
// that cannot be opened. The open does not wait on a FIFO or a terminal.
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

FileResult Report(Core& core, FileResult result, const char* message) {
  if (core.hooks != nullptr) core.hooks->Message(message);
  return result;
}

}  // namespace

FileResult SaveZ80Image(Core& core, const Z80State& state, const std::string& path,
                        const FileErrorHandler& onError) {
  std::string image;
  image.reserve(kZ80MachineImageBytes);
  image.append(reinterpret_cast<const char*>(core.Memory()), 0x10000);
  for (const RegisterField& field : kRegisterFields)
    image.append(reinterpret_cast<const char*>(&state.bytes[field.offset]), field.size);
  switch (WriteFileAtomic(path, image, onError)) {
    case FileWriteStatus::kWritten:
      return FileResult::kOk;
    case FileWriteStatus::kOpenFailed:
      return Report(core, FileResult::kOpenFailed, text::kCannotOpenFile);
    case FileWriteStatus::kWriteFailed:
    case FileWriteStatus::kCancelled:
      break;
  }
  return Report(core, FileResult::kWriteFailed, text::kCannotWriteFile);
}

FileResult LoadZ80Image(Core& core, Z80State& state, const std::string& path) {
  std::FILE* file = OpenForLoading(path);
  if (file == nullptr) return Report(core, FileResult::kOpenFailed, text::kCannotOpenFile);
  FileResult result = FileResult::kOk;
  uint8_t* memory = core.Memory();
  // Each half of memory is read straight in; a register field is taken over
  // only when all of its bytes were read.
  for (size_t half = 0; half < 2 && result == FileResult::kOk; ++half) {
    if (std::fread(memory + half * 0x8000, 1, 0x8000, file) != 0x8000)
      result = FileResult::kReadFailed;
  }
  for (const RegisterField& field : kRegisterFields) {
    if (result != FileResult::kOk) break;
    uint8_t buffer[8];
    if (std::fread(buffer, 1, field.size, file) != field.size) {
      result = FileResult::kReadFailed;
      break;
    }
    std::memcpy(&state.bytes[field.offset], buffer, field.size);
  }
  std::fclose(file);
  ClearUndoHistory(core.undo);
  if (result != FileResult::kOk) return Report(core, result, text::kStateReadFailed);
  return result;
}

}  // namespace tz
