// Feeds arbitrary source text to the example processor's assembler, then runs
// the program a bounded number of steps and takes them back: nothing may crash
// or touch memory outside its tables, a program that checked clean must step
// alike from its decoded lines and from its text, and stepping back leaves PS
// inside the text. The cores are reused, so memory keeps earlier programs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/core.h"
#include "core/listing.h"
#include "cli/batch_source.h"
#include "targets/example/example_asm.h"
#include "targets/example/example_exec.h"
#include "core/undo.h"
#include "tests/support/processors.h"

namespace {

constexpr int kSteps = 500;

struct Machine {
  tz::Core core;
  tz::ExampleState state;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static auto a = std::make_unique<Machine>();
  static auto b = std::make_unique<Machine>();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (Machine* m : {a.get(), b.get()}) {
    m->core.targetCpu = tz::kCpuExample;
    tz::FillSourceTextFromBytes(m->core.text, text);
    tz::AssembleExample(m->core, m->state);
    if (m->core.errors.count < 0 || m->core.errors.count > tz::kMaxErrors ||
        m->core.symbols.count < 0 || m->core.symbols.count > tz::kMaxSymbols ||
        m->core.forwardRefs.count < 0 || m->core.forwardRefs.count > tz::kMaxForwardRefs) {
      __builtin_trap();
    }
    tz::OpenUndoHistory(m->core.undo, tz::kExampleUndoRecordBytes);
    m->state.regs = {};
    m->state.regs.yg = 0x5FFF;
    m->core.abortState = 0;
  }
  *b->core.memory = *a->core.memory;
  tz::StringListingSink sink;
  tz::WriteListing(a->core, sink);

  const bool clean = a->core.errors.count == 0;
  int steps = 0;
  for (; steps < kSteps && a->core.abortState == 0; ++steps) {
    tz::ExampleStep(a->core, a->state);
    tz::ExampleStepFromText(b->core, b->state);
    if (clean && !(a->state.regs == b->state.regs)) __builtin_trap();
  }
  if (clean && *a->core.memory != *b->core.memory) __builtin_trap();
  while (!a->core.undo.Empty()) tz::ExampleUndo(a->core, a->state);
  if (a->state.regs.ps >= a->core.text.lineCount) __builtin_trap();
  return 0;
}
