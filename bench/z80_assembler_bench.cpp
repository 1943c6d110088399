// Speed of a whole Z80 compile of 839 lines: every instruction line is
// matched against the rows of the three opcode pages.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/compile.h"
#include "core/core.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace {

void BM_CompileZ80FullText(benchmark::State& state) {
  tz::Core core;
  tz::AttachProcessors(core);
  core.targetCpu = tz::kCpuZ80;
  // A mix of unprefixed, CB, ED and index rows, one forward reference each
  // round; the ED and late rows are the slowest to find.
  const char* lines[] = {"BASLA    LD    A,(IX+5)", "DONGU    DEC   A",
                         "         JR    NZ,DONGU", "         LD    (SONUC),A",
                         "         BIT   3,(IY-2)", "         LDIR",
                         "         OUT   (C),E",    "         JP    BASLA"};
  constexpr int kCount = sizeof lines / sizeof lines[0];
  for (int i = 0; i < tz::kMaxLines; ++i) {
    std::memcpy(core.text.Line(i), lines[i % kCount], std::strlen(lines[i % kCount]));
    if (i >= kCount && i % kCount < 2) std::memcpy(core.text.Line(i), "        ", 8);  // one label
  }
  std::memcpy(core.text.Line(tz::kMaxLines - 1), "SONUC    DEFS  1", 16);
  core.text.lineCount = tz::kMaxLines;
  for (auto _ : state) {
    tz::CompileSource(core);
    benchmark::DoNotOptimize(core.errors.count);
  }
}
BENCHMARK(BM_CompileZ80FullText);

}  // namespace

BENCHMARK_MAIN();
