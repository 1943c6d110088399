// The trace screen's refresh after a key (registers, code window, memory,
// watch and stack windows) on an M6800 program, in display mode 2 where every
// row is formatted from memory: the drawing work a step key costs.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/core.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/registry.h"
#include "trace/trace_view_ui.h"
#include "tests/support/processors.h"

namespace {

struct NoApp : tz::AppCalls {
  void EndProgram(bool) override {}
};

void BM_TraceScreenRefreshM6800(benchmark::State& state) {
  tz::Core core;
  tz::AttachProcessors(core);
  core.targetCpu = tz::kCpuM6800;
  uint8_t* memory = core.Memory();
  for (int i = 0; i < 0x200; ++i) memory[0x4000 + i] = static_cast<uint8_t>(i * 7);
  tz::M6800Of(core).pc = 0x4000;
  tz::M6800Of(core).sp = 0x5FF0;
  NoApp app;
  tz::Kit kit;
  kit.app = &app;
  tz::SetupPalette(kit.screen, true);
  tz::TraceUiState trace;
  trace.sessions[tz::kCpuM6800].displayMode = 2;
  trace.watchCount = 6;
  for (int i = 0; i < 6; ++i) {
    std::memcpy(trace.watches[i].name, "VERI    ", 9);
    trace.watches[i].address = static_cast<uint16_t>(0x4000 + 2 * i);
    trace.watches[i].size = static_cast<uint16_t>(1 + i % 2);
  }
  tz::MenuState menus;
  const tz::ProcessorEntry& entry = tz::BuiltInProcessors().Entry(tz::kCpuM6800);
  const tz::TraceView tv{core, kit, trace, menus, *entry.processor, *entry.trace};
  tz::DrawTraceScreen(tv);
  for (auto _ : state) {
    tz::ShowTraceValues(tv);
    benchmark::DoNotOptimize(kit.screen.page);
  }
}
BENCHMARK(BM_TraceScreenRefreshM6800);

}  // namespace

BENCHMARK_MAIN();
