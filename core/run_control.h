// The controls a processor's run loop asks after its steps: when to stop (a
// breakpoint, the step limit, the user's request) and when to show the running
// window. The run loop (core/ring_run.h, and the example processor's line
// loop) is a template over the control, so the control's per-step part (the
// stop test) inlines into it; everything else runs only every few thousand
// steps. Included by the processors' runs, with the free, counted and
// run-to-address runs built on them.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "core/breakpoints.h"
#include "core/core.h"
#include "core/run.h"

namespace tz {

// Stop tests, asked after every step with the new PC.
struct NoStopTest {
  bool operator()(uint16_t) const { return false; }
};
struct BreakpointStopTest {
  const uint8_t* map;
  bool operator()(uint16_t pc) const { return map[pc] != 0; }
};

// A control gives:
//   uint64_t FirstBudget()  steps before the first call of SlowPath (> 0);
//   StopTest()  a small value whose operator()(pc) is tested after every
//     step, so it must be cheap;
//   uint64_t SlowPath(uint16_t pc, uint64_t steps)  called when its budget is
//     used up or the stop test said so, with the registers already written
//     back: the next budget, or 0 to stop;
//   RunEnd end()  why the run stopped, once SlowPath returned 0 (a stopping
//     instruction leaves it at kStopInstruction).

// The free run of the trace screen and batch runs: breakpoints, a step limit
// and the observer.
class RunControl {
 public:
  // Steps between two looks at the clock: at first kPollInterval, then grown
  // or shrunk by halves so that the looks come about every kLookInterval
  // (a clock read is a call out of the program in the web edition, where it
  // costs far more than a step). The observer is asked for a stop about every
  // 2 ms and shown the count about ten times a second, so a key check that
  // costs a system call stays off the instruction path. With the terminal's
  // 25 ms escape delay, Esc stops a run within 30 ms.
  static constexpr uint64_t kPollInterval = 4096;
  // At most this many steps between looks, so that a run whose steps turn
  // ten times slower still looks within a few milliseconds.
  static constexpr uint64_t kMaxPollInterval = uint64_t{1} << 18;
  static constexpr auto kLookInterval = std::chrono::microseconds(250);
  static constexpr auto kStopPollInterval = std::chrono::milliseconds(2);
  static constexpr auto kShowInterval = std::chrono::milliseconds(100);
  // The running window is due once the run has lasted this many steps.
  // (The example processor's is due after the 100th.)
  static constexpr uint64_t kRunningWindowSteps = 101;

  RunControl(const BreakpointList& breakpoints, RunObserver* observer, uint64_t maxSteps,
             uint64_t runningWindowSteps = kRunningWindowSteps)
      : breakpoints_(breakpoints),
        observer_(observer),
        maxSteps_(maxSteps),
        runningWindowSteps_(runningWindowSteps) {}

  uint64_t FirstBudget() const { return std::min(runningWindowSteps_, maxSteps_); }
  BreakpointStopTest StopTest() const { return {breakpoints_.map.data()}; }

  [[gnu::noinline]] uint64_t SlowPath(uint16_t pc, uint64_t steps) {
    if (breakpoints_.Contains(pc)) {
      end_ = RunEnd::kBreakpoint;
      return 0;
    }
    if (steps == maxSteps_) {
      end_ = RunEnd::kStepLimit;
      return 0;
    }
    if (observer_ != nullptr) {
      const auto now = std::chrono::steady_clock::now();
      if (started_) {
        const auto since = now - lastLook_;
        if (since < kLookInterval / 2 && interval_ < kMaxPollInterval) interval_ *= 2;
        if (since > kLookInterval * 2 && interval_ > kPollInterval) interval_ /= 2;
      }
      lastLook_ = now;
      if (!started_ || now - lastPoll_ >= kStopPollInterval) {
        lastPoll_ = now;
        if (observer_->StopRequested()) {
          end_ = RunEnd::kUserStop;
          return 0;
        }
      }
      if (!started_ || now - lastShow_ >= kShowInterval) {
        lastShow_ = now;
        observer_->ShowRunning(steps);
      }
      started_ = true;
    }
    return std::min(interval_, maxSteps_ - steps);
  }

  RunEnd end() const { return end_; }

 private:
  const BreakpointList& breakpoints_;
  RunObserver* observer_;
  uint64_t maxSteps_;
  uint64_t runningWindowSteps_;
  bool started_ = false;  // the running window is up
  uint64_t interval_ = kPollInterval;  // steps to the next look at the clock
  std::chrono::steady_clock::time_point lastLook_{};
  std::chrono::steady_clock::time_point lastPoll_{};
  std::chrono::steady_clock::time_point lastShow_{};
  RunEnd end_ = RunEnd::kStopInstruction;
};

// RunControl for a run with no breakpoint set (temporary one included): the
// same step limit and observer, without the per-step breakpoint test. A run
// loop takes it when AnyBreakpoint is false, chosen once per run.
class FreeRunControl : public RunControl {
 public:
  using RunControl::RunControl;
  NoStopTest StopTest() const { return {}; }
};

inline bool AnyBreakpoint(const BreakpointList& breakpoints) {
  return breakpoints.count != 0 || breakpoints.hasTemporary;
}

// Stops only at a stopping instruction or after the given count.
class CountControl {
 public:
  explicit CountControl(uint64_t maxSteps) : maxSteps_(maxSteps) {}
  uint64_t FirstBudget() const { return maxSteps_; }
  NoStopTest StopTest() const { return {}; }
  uint64_t SlowPath(uint16_t, uint64_t) {
    end_ = RunEnd::kStepLimit;
    return 0;
  }
  RunEnd end() const { return end_; }

 private:
  uint64_t maxSteps_;
  RunEnd end_ = RunEnd::kStopInstruction;
};

// Stops after the first instruction: the single step.
struct SingleStepControl {
  uint64_t FirstBudget() const { return 1; }
  NoStopTest StopTest() const { return {}; }
  uint64_t SlowPath(uint16_t, uint64_t) { return 0; }
};

// The runs every processor with machine code builds the same way around its
// own run loop: Loop::Run(Core&, Control&) executes with any control above and
// returns the steps executed (a stopping instruction not counted). The
// control, and so the loop's instantiation, is chosen once per call.
template <class Loop, class Control>
RunResult RunLoopWith(Core& core, Control& control) {
  const uint64_t steps = Loop::Run(core, control);
  return {control.end(), steps};
}

// Clears AbortState and runs until a stopping instruction, a breakpoint, the
// observer's request or maxSteps; without a breakpoint set, the loop tests
// nothing after each step.
template <class Loop>
RunResult FreeRunWith(Core& core, RunObserver* observer, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  if (!AnyBreakpoint(core.breakpoints)) {
    FreeRunControl control(core.breakpoints, observer, maxSteps);
    return RunLoopWith<Loop>(core, control);
  }
  RunControl control(core.breakpoints, observer, maxSteps);
  return RunLoopWith<Loop>(core, control);
}

// At most maxSteps steps, stopping early at a stopping instruction; no
// breakpoints, no observer.
template <class Loop>
RunResult CountedRunWith(Core& core, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  CountControl control(maxSteps);
  return RunLoopWith<Loop>(core, control);
}

// Runs until PC reaches the address, through the temporary breakpoint.
template <class Loop>
RunResult RunToAddressWith(Core& core, uint16_t address, RunObserver* observer) {
  SetTemporaryBreakpoint(core.breakpoints, address);
  const RunResult result = FreeRunWith<Loop>(core, observer, kNoStepLimit);
  ClearTemporaryBreakpoint(core.breakpoints);
  return result;
}

}  // namespace tz
