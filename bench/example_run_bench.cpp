// The example processor's free run on a loop of its own lines, with the undo
// ring, breakpoints set (none reached) and an observer polled for the stop
// key: a trace-screen run of many steps between two screen updates.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/key_poll_observer.h"
#include "core/breakpoints.h"
#include "core/core.h"
#include "core/run.h"
#include "core/undo.h"
#include "targets/example/example_asm.h"
#include "targets/example/example_exec.h"
#include "text/convert.h"

namespace tz {
namespace {

// An endless loop of byte and word arithmetic, memory, the stack and a call;
// the run ends at its step limit.
const char kLoop[] =
    "BASLA    YÜK   SK, $0100\n"
    "DONGU    ART   AB\n"
    "         TOP   A, <SK+3>\n"
    "         YAZ   AB, <SK+$10>\n"
    "* yorum satırı\n"
    "         YIĞ   CD\n"
    "         ALT   ALTPROG\n"
    "         ÇEK   CD\n"
    "         KAR   A, 7\n"
    "         DED   DONGU\n"
    "         BAĞ   DONGU\n"
    "ALTPROG  ART   <SK>\n"
    "         DÖN\n";

void LoadLines(SourceText& text, const std::string& cp857) {
  int line = 0;
  size_t start = 0;
  for (size_t end; (end = cp857.find('\n', start)) != std::string::npos; start = end + 1) {
    std::memset(text.Line(line), ' ', kLineWidth);
    std::memcpy(text.Line(line), cp857.data() + start, end - start);
    ++line;
  }
  text.lineCount = static_cast<int16_t>(line);
}

void BM_ExampleRun(benchmark::State& state) {
  Core core;
  ExampleState machine;
  LoadLines(core.text, Utf8ToCp857(kLoop));
  AssembleExample(core, machine);
  if (core.errors.count != 0) state.SkipWithError("the loop does not check clean");
  OpenUndoHistory(core.undo, kExampleUndoRecordBytes);
  for (int i = 0; i < 100; ++i) ToggleBreakpoint(core.breakpoints, static_cast<uint16_t>(400 + i));
  machine.regs.yg = 0x5FFF;
  KeyPollObserver observer;
  const auto steps = static_cast<uint64_t>(state.range(0));
  for (auto _ : state) {
    const RunResult result = ExampleRun(core, machine, &observer, steps);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
}
BENCHMARK(BM_ExampleRun)->Arg(100000);

}  // namespace
}  // namespace tz

BENCHMARK_MAIN();
