// Speed of the symbol lookup (the example processor looks operands up on every
// executed line) and of a whole M6800 compile of 839 lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/compile.h"
#include "core/core.h"
#include "core/symbols.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace {

void FillSymbols(tz::Core& core) {
  core.symbols.count = 0;
  core.firstPass = true;
  for (int i = 0; i < tz::kMaxSymbols - 1; ++i) {
    char name[9];
    // The left-justified number pads each name to eight characters, S498 becoming S498 and four
    // spaces, and the terminator takes the ninth byte.
    std::snprintf(name, sizeof name, "S%-7d", i);
    tz::DefineSymbol(core, name, static_cast<uint16_t>(i));
  }
}

void BM_LookupLastOf499Symbols(benchmark::State& state) {
  tz::Core core;
  tz::AttachProcessors(core);
  FillSymbols(core);
  // The name is tied to kMaxSymbols: with 500 the fill ends at i = 498, so this is the last symbol
  // defined.
  for (auto _ : state) benchmark::DoNotOptimize(tz::LookupSymbol(core, "s498", 4));
}
BENCHMARK(BM_LookupLastOf499Symbols);

void BM_CompileM6800FullText(benchmark::State& state) {
  tz::Core core;
  tz::AttachProcessors(core);
  // A new Core starts on the example processor, and CompileSource picks the assembler by this
  // field.
  core.targetCpu = tz::kCpuM6800;
  const char* lines[] = {"BASLA    LDAA  #$10", "DONGU    DECA", "         BNE   DONGU",
                         "         STAA  SONUC,X", "         JMP   BASLA"};
  for (int i = 0; i < tz::kMaxLines; ++i) {
    std::memcpy(core.text.Line(i), lines[i % 5], std::strlen(lines[i % 5]));
    if (i >= 5 && i % 5 < 2) std::memcpy(core.text.Line(i), "        ", 8);  // one label each
  }
  std::memcpy(core.text.Line(tz::kMaxLines - 1), "SONUC    RMB   1", 16);
  core.text.lineCount = tz::kMaxLines;
  // The text is built once, outside the timing; each iteration compiles it again in the same Core.
  for (auto _ : state) {
    tz::CompileSource(core);
    benchmark::DoNotOptimize(core.errors.count);
  }
}
BENCHMARK(BM_CompileM6800FullText);

}  // namespace

BENCHMARK_MAIN();
