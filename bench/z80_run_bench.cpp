// The Z80's free run on a delay loop with everything a trace-screen run has
// switched on: the undo ring, the breakpoint test (with breakpoints set, none
// of them reached) and an observer polled for the stop key.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/key_poll_observer.h"
#include "core/breakpoints.h"
#include "core/core.h"
#include "core/run.h"
#include "core/undo.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_run.h"
#include "targets/z80/z80_undo.h"

namespace tz {
namespace {

// 4000 LD BC,0000 ; 4003 DEC BC ; LD A,B ; OR C ; JR NZ,4003 ;
// 4008 LD A,1 ; ADD A,1 ; JR 4000
// The inner loop (DEC BC, LD A,B, OR C, JR NZ) runs 65536 times per pass;
// the run ends at a step limit, so any length can be measured.
void LoadDelayLoop(Core& core) {
  static const uint8_t kCode[] = {0x01, 0x00, 0x00, 0x0B, 0x78, 0xB1, 0x20,
                                  0xFB, 0x3E, 0x01, 0xC6, 0x01, 0x18, 0xF2};
  uint8_t* memory = core.Memory();
  for (size_t i = 0; i < sizeof kCode; ++i) memory[0x4000 + i] = kCode[i];
  Z80State& s = Z80Of(core);
  s = Z80State{};
  s.SetPc(0x4000);
  s.SetSp(0x5FFF);
}

void PrepareRun(Core& core) {
  OpenUndoHistory(core.undo, kZ80UndoRecordBytes);
  for (int i = 0; i < 100; ++i)
    ToggleBreakpoint(core.breakpoints, static_cast<uint16_t>(0x8000 + i * 3));
  LoadDelayLoop(core);
}

void BM_RunProgramZ80(benchmark::State& state) {
  Core core;
  PrepareRun(core);
  KeyPollObserver observer;
  const auto steps = static_cast<uint64_t>(state.range(0));
  for (auto _ : state) {
    const RunResult result = RunProgramZ80(core, &observer, steps);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
}
BENCHMARK(BM_RunProgramZ80)->Arg(1 << 20);

}  // namespace
}  // namespace tz

// With TEZGAH_RUN_STEPS=N the program runs one free run of N steps and exits,
// for counting host instructions under callgrind.
int main(int argc, char** argv) {
  if (const char* steps = std::getenv("TEZGAH_RUN_STEPS")) {
    tz::Core core;
    tz::PrepareRun(core);
    tz::KeyPollObserver observer;
    const tz::RunResult result =
        tz::RunProgramZ80(core, &observer, std::strtoull(steps, nullptr, 10));
    return result.steps == 0 ? 1 : 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
