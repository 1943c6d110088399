// RunProgram on a delay loop with everything a trace-screen run has switched
// on: the undo ring, the breakpoint test (with breakpoints set, none of them
// reached) and an observer polled for the stop key; and the same run with no
// breakpoint set, where the loop skips the test.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/key_poll_observer.h"
#include "core/core.h"
#include "targets/m6800/m6800_exec.h"
#include "core/breakpoints.h"
#include "core/run.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_undo.h"

namespace tz {
namespace {

// 4000 LDX #$0000 ; DEX ; BNE 4003 ; LDAA #$01 ; ADDA #$01 ; BRA 4000
// The inner loop (DEX, BNE) runs 65536 times per pass; the run ends at a
// step limit, so any length can be measured.
void LoadDelayLoop(Core& core) {
  static const uint8_t kCode[] = {0xCE, 0x00, 0x00, 0x09, 0x26, 0xFD,
                                  0x86, 0x01, 0x8B, 0x01, 0x20, 0xF4};
  uint8_t* memory = core.Memory();
  for (size_t i = 0; i < sizeof kCode; ++i) memory[0x4000 + i] = kCode[i];
  M6800Of(core) = M6800State{};
  M6800Of(core).pc = 0x4000;
  M6800Of(core).sp = 0x5FFF;
}

void PrepareRun(Core& core, bool breakpoints) {
  OpenUndoHistory(core.undo, sizeof(M6800UndoRecord));
  for (int i = 0; breakpoints && i < 100; ++i)
    ToggleBreakpoint(core.breakpoints, static_cast<uint16_t>(0x8000 + i * 3));
  LoadDelayLoop(core);
}

void RunBench(benchmark::State& state, bool breakpoints) {
  Core core;
  PrepareRun(core, breakpoints);
  KeyPollObserver observer;
  const auto steps = static_cast<uint64_t>(state.range(0));
  for (auto _ : state) {
    const RunResult result = RunProgramM6800(core, &observer, steps);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
}

void BM_RunProgramM6800(benchmark::State& state) {
  RunBench(state, true);
}
BENCHMARK(BM_RunProgramM6800)->Arg(1 << 20);

void BM_RunProgramM6800NoBreakpoints(benchmark::State& state) {
  RunBench(state, false);
}
BENCHMARK(BM_RunProgramM6800NoBreakpoints)->Arg(1 << 20);

}  // namespace
}  // namespace tz

// With TEZGAH_RUN_STEPS=N the program runs one RunProgram of N steps and
// exits, for counting host instructions under callgrind; TEZGAH_RUN_BREAKPOINTS=0
// runs it with no breakpoint set.
int main(int argc, char** argv) {
  if (const char* steps = std::getenv("TEZGAH_RUN_STEPS")) {
    const char* withBreakpoints = std::getenv("TEZGAH_RUN_BREAKPOINTS");
    tz::Core core;
    tz::PrepareRun(core, withBreakpoints == nullptr || withBreakpoints[0] != '0');
    tz::KeyPollObserver observer;
    const tz::RunResult result = tz::RunProgramM6800(core, &observer, std::strtoull(steps, nullptr, 10));
    return result.steps == 0 ? 1 : 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
