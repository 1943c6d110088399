// Execution control of the M6800: one step, step-over, run to an address and
// the free run, which stops at a stopping instruction, a breakpoint, a step
// limit or the user's request. Used by the trace screen and by batch runs.
#pragma once

#include <cstdint>

namespace tz {

struct Core;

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

// Clears AbortState and steps the M6800 until one of the ends above. The
// breakpoint test follows each step, so a run from a breakpoint leaves it.
// (The other processors' run loops take the same observer and give the same
// result.)
RunResult RunProgram(Core& core, RunObserver* observer, uint64_t maxSteps = kNoStepLimit);

// A call (JSR, BSR) runs until PC reaches the return address, through the
// temporary breakpoint; any other instruction is one step.
RunResult StepOverM6800(Core& core, RunObserver* observer);

// Runs until PC reaches the address, through the temporary breakpoint.
RunResult RunToAddressM6800(Core& core, uint16_t address, RunObserver* observer);

// Steps at most maxSteps times, stopping early at a stopping instruction; no
// breakpoint test and no observer (batch runs of single instructions).
RunResult StepCountM6800(Core& core, uint64_t maxSteps);

}  // namespace tz
