#include "targets/z80/z80_image.h"

#include <cstdio>

#include "core/core.h"
#include "core/undo.h"
#include "targets/z80/z80_cpu.h"
#include "text/texts.h"

namespace tz {

namespace {

// The fields after memory, in file order: where each lives in the register
// file and how many bytes it has. The eight-byte groups are the pairs AF, BC,
// DE, HL (and their alternates) as little-endian words, which is how the
// register file stores them.
struct RegisterField {
  uint8_t offset;
  uint8_t size;
};
constexpr RegisterField kRegisterFields[] = {
    {kZ80PC, 2},   {kZ80SP, 2},   {kZ80IX, 2}, {kZ80IY, 2},
    {kZ80Iff1, 1}, {kZ80Iff2, 1}, {kZ80F, 8},  {kZ80AltF, 8},
};

constexpr size_t ImageBytes() {
  size_t n = 0x10000;
  for (const RegisterField& field : kRegisterFields) n += field.size;
  return n;
}
static_assert(ImageBytes() == kZ80MachineImageBytes);

}  // namespace

FileResult SaveZ80Image(Core& core, const std::string& path, const FileErrorHandler& onError) {
  const Z80State& state = Z80Of(core);
  std::string image;
  image.reserve(kZ80MachineImageBytes);
  image.append(reinterpret_cast<const char*>(core.Memory()), 0x10000);
  for (const RegisterField& field : kRegisterFields)
    for (int k = 0; k < field.size; ++k)
      image.push_back(static_cast<char>(state.ByteAt(field.offset + k)));
  return SaveMachineImage(core, path, image, onError);
}

FileResult LoadZ80Image(Core& core, const std::string& path) {
  std::FILE* file = OpenForLoading(path);
  if (file == nullptr) return ReportFileResult(core, FileResult::kOpenFailed, text::kCannotOpenFile);
  Z80State& state = Z80Of(core);
  uint8_t* memory = core.Memory();
  bool complete = true;
  // Each half of memory is read straight in; a register field is taken over
  // only when all of its bytes were read.
  for (size_t half = 0; half < 2 && complete; ++half)
    complete = std::fread(memory + half * 0x8000, 1, 0x8000, file) == 0x8000;
  for (const RegisterField& field : kRegisterFields) {
    if (!complete) break;
    uint8_t buffer[8];
    complete = std::fread(buffer, 1, field.size, file) == field.size;
    if (complete) {
      for (int k = 0; k < field.size; ++k) state.SetByteAt(field.offset + k, buffer[k]);
    }
  }
  std::fclose(file);
  ClearUndoHistory(core.undo);
  if (!complete) return ReportFileResult(core, FileResult::kReadFailed, text::kStateReadFailed);
  return FileResult::kOk;
}

}  // namespace tz
