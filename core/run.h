// What a run of any processor gives and asks: the observer that shows the
// running window and says when the user wants to stop, and how the run ended.
// Each processor's run loops (its descriptor's run, stepOver, runToAddress,
// stepCount) take and give these; the trace screen and batch runs call them.
#pragma once

#include <cstdint>

namespace tz {

// What a run asks of whoever started it. Neither method is called per step:
// the run loop looks at the clock every few thousand steps and calls them
// from there.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // The run has lasted more than 100 instructions (the running window is
  // due); called again about ten times a second with the count so far.
  virtual void ShowRunning(uint64_t /*steps*/) {}
  // True when the user asked the run to stop (Esc in the trace screen, SIGINT
  // in batch mode); asked once the window is due and then about every 10 ms.
  // Other keys waiting are the observer's to read and drop.
  virtual bool StopRequested() { return false; }
};

enum class RunEnd {
  kStopInstruction,  // AbortState was set: PC addresses the stopping opcode
  kBreakpoint,       // PC addresses a breakpoint's instruction, not yet executed
  kUserStop,         // the observer asked to stop
  kStepLimit,        // the given number of steps was executed
};

struct RunResult {
  RunEnd end;
  // Steps that executed an instruction (a stopping instruction, which leaves
  // the machine as it was, is not counted).
  uint64_t steps;
};

inline constexpr uint64_t kNoStepLimit = ~uint64_t{0};

}  // namespace tz
