// The free run of every processor on the programs of bench/programs (a loop,
// a copy and a branch-heavy program each), as the trace screen and batch runs
// call it through the processor's descriptor: the undo ring on, an observer
// polled for the stop key, and no breakpoint, one or a hundred set (none of
// them reached). bench/speed.sh prints every figure from it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/key_poll_observer.h"
#include "core/breakpoints.h"
#include "core/compile.h"
#include "core/core.h"
#include "core/processor.h"
#include "core/run.h"
#include "core/source_file.h"
#include "core/undo.h"
#include "targets/registry.h"

namespace tz {
namespace {

// Assembles bench/programs/NAME and sets the given number of breakpoints
// where the program never goes; the processor, or null when the program does
// not assemble clean.
const ProcessorDescriptor* Prepare(Core& core, const std::string& name, int breakpoints) {
  AttachProcessors(core);
  const std::string path = std::string(TEZGAH_BENCH_PROGRAMS) + "/" + name;
  std::string bytes;
  if (ReadWholeFile(path, bytes, nullptr) != FileReadStatus::kRead) return nullptr;
  SourceLoadReport report;
  ParseSourceBytes(bytes, core.text, core.file, report);
  core.targetCpu = static_cast<int16_t>(CpuForExtension(core, path));
  CompileSource(core);
  const ProcessorDescriptor* processor = CurrentProcessor(core);
  if (core.errors.count != 0 || processor == nullptr || processor->run == nullptr) return nullptr;
  OpenUndoHistory(core.undo, processor->undoRecordSize);
  processor->resetPcSp(core);
  // Machine code runs below 8000; the example processor's lines are indexes.
  const uint16_t away = processor->machineCode ? 0x8000 : 400;
  for (int i = 0; i < breakpoints; ++i)
    ToggleBreakpoint(core.breakpoints, static_cast<uint16_t>(away + i * 3));
  return processor;
}

void BM_Run(benchmark::State& state, const std::string& name, int breakpoints) {
  Core core;
  const ProcessorDescriptor* processor = Prepare(core, name, breakpoints);
  if (processor == nullptr) {
    state.SkipWithError("the program does not assemble clean");
    return;
  }
  KeyPollObserver observer;
  const auto steps = static_cast<uint64_t>(state.range(0));
  for (auto _ : state) {
    const RunResult result = processor->run(core, &observer, steps);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
}

const char* const kPrograms[] = {"loop.m68", "copy.m68", "branch.m68", "loop.z80", "copy.z80",
                                 "branch.z80", "loop.exm", "copy.exm", "branch.exm"};

void RegisterAll() {
  for (const char* name : kPrograms) {
    for (int breakpoints : {0, 1, 100}) {
      const std::string title = std::string("run/") + name + "/breakpoints:" +
                                std::to_string(breakpoints);
      const std::string program = name;
      benchmark::RegisterBenchmark(title.c_str(), [program, breakpoints](benchmark::State& s) {
        BM_Run(s, program, breakpoints);
      })->Arg(1 << 20);
    }
  }
}

}  // namespace
}  // namespace tz

// With TEZGAH_RUN_PROGRAM=NAME, TEZGAH_RUN_BREAKPOINTS=B and TEZGAH_RUN_STEPS=N
// the program makes one run of N steps and exits, for counting host
// instructions under callgrind (two lengths, so that start-up cancels out).
int main(int argc, char** argv) {
  if (const char* program = std::getenv("TEZGAH_RUN_PROGRAM")) {
    const char* breakpoints = std::getenv("TEZGAH_RUN_BREAKPOINTS");
    const char* steps = std::getenv("TEZGAH_RUN_STEPS");
    tz::Core core;
    const tz::ProcessorDescriptor* processor =
        tz::Prepare(core, program, breakpoints != nullptr ? std::atoi(breakpoints) : 0);
    if (processor == nullptr || steps == nullptr) {
      std::fprintf(stderr, "%s: cannot prepare the run\n", program);
      return 2;
    }
    tz::KeyPollObserver observer;
    const uint64_t n = std::strtoull(steps, nullptr, 10);
    const tz::RunResult result = processor->run(core, &observer, n);
    return result.steps == n ? 0 : 1;
  }
  tz::RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
