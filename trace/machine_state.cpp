#include "trace/machine_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "asm/core.h"
#include "text/texts.h"
#include "trace/undo.h"

namespace tz {

namespace {

// The eight parts of the file, in order. The memory below 8000 stops at
// 7FFE: the byte at 7FFF is neither saved nor loaded.
struct ImagePart {
  uint8_t* data;
  size_t size;
};

struct ImageBuffer {
  uint8_t pc[2];
  uint8_t sp[2];
  uint8_t ix[2];
};

uint16_t GetLowFirst(const uint8_t* in) {
  return static_cast<uint16_t>(in[0] | in[1] << 8);
}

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

FileResult Report(Core& core, FileResult result, const char* message) {
  if (core.hooks != nullptr) core.hooks->Message(message);
  return result;
}

}  // namespace

FileResult SaveMachineState(Core& core, const std::string& path, const FileErrorHandler& onError) {
  const M6800State& s = core.m6800;
  const uint8_t* memory = core.Memory();
  std::string image;
  image.reserve(kM6800MachineImageBytes);
  image.append(reinterpret_cast<const char*>(memory), 0x7FFF);
  image.append(reinterpret_cast<const char*>(memory + 0x8000), 0x8000);
  image.push_back(static_cast<char>(s.acca));
  image.push_back(static_cast<char>(s.accb));
  for (uint16_t word : {s.pc, s.sp, s.ix}) {
    image.push_back(static_cast<char>(word & 0xFF));
    image.push_back(static_cast<char>(word >> 8));
  }
  image.push_back(static_cast<char>(s.ccr));
  switch (WriteFileAtomic(path, image, onError)) {
    case FileWriteStatus::kWritten:
      return FileResult::kOk;
    case FileWriteStatus::kOpenFailed:
      return Report(core, FileResult::kOpenFailed, text::kCannotOpenFile);
    case FileWriteStatus::kWriteFailed:
    case FileWriteStatus::kCancelled:
    case FileWriteStatus::kPartlyWritten:
      break;
  }
  return Report(core, FileResult::kWriteFailed, text::kCannotWriteFile);
}

FileResult LoadMachineState(Core& core, const std::string& path) {
  std::FILE* file = OpenForLoading(path);
  if (file == nullptr) return Report(core, FileResult::kOpenFailed, text::kCannotOpenFile);
  M6800State& s = core.m6800;
  // The 16-bit registers are read into a buffer first and taken over only
  // when both of their bytes were read.
  ImageBuffer words{};
  uint8_t* memory = core.Memory();
  const ImagePart parts[] = {{memory, 0x7FFF}, {memory + 0x8000, 0x8000},
                             {&s.acca, 1},     {&s.accb, 1},
                             {words.pc, 2},    {words.sp, 2},
                             {words.ix, 2},    {&s.ccr, 1}};
  FileResult result = FileResult::kOk;
  int partsRead = 0;
  for (const ImagePart& part : parts) {
    if (std::fread(part.data, 1, part.size, file) != part.size) {
      result = FileResult::kReadFailed;
      break;
    }
    ++partsRead;
  }
  std::fclose(file);
  if (partsRead > 4) s.pc = GetLowFirst(words.pc);
  if (partsRead > 5) s.sp = GetLowFirst(words.sp);
  if (partsRead > 6) s.ix = GetLowFirst(words.ix);
  ClearUndoHistory(core.undo);
  if (result != FileResult::kOk) return Report(core, result, text::kStateReadFailed);
  return result;
}

FileResult LoadBinaryFile(Core& core, const std::string& path, uint16_t address) {
  std::FILE* file = OpenForLoading(path);
  if (file == nullptr) return Report(core, FileResult::kOpenFailed, text::kCannotOpenFile);
  FileResult result = FileResult::kOk;
  // FFFE and FFFF are never loaded, so a load from FFFE or FFFF reads nothing.
  if (address < 0xFFFE) {
    const size_t room = size_t{0xFFFE} - address;
    const size_t got = std::fread(core.Memory() + address, 1, room, file);
    if (got < room && std::ferror(file)) result = FileResult::kReadFailed;
  }
  std::fclose(file);
  ClearUndoHistory(core.undo);
  if (result != FileResult::kOk) return Report(core, result, text::kBinaryReadFailed);
  return result;
}

}  // namespace tz
