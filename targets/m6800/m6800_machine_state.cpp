#include "targets/m6800/m6800_machine_state.h"

#include <cstdio>

#include "core/core.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "text/texts.h"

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

}  // namespace

FileResult SaveMachineStateM6800(Core& core, const std::string& path, const FileErrorHandler& onError) {
  const M6800State& s = M6800Of(core);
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
  return SaveMachineImage(core, path, image, onError);
}

FileResult LoadMachineStateM6800(Core& core, const std::string& path) {
  std::FILE* file = OpenForLoading(path);
  if (file == nullptr) return ReportFileResult(core, FileResult::kOpenFailed, text::kCannotOpenFile);
  M6800State& s = M6800Of(core);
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
  if (result != FileResult::kOk) return ReportFileResult(core, result, text::kStateReadFailed);
  return result;
}

}  // namespace tz
