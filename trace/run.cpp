#include "trace/run.h"

#include <algorithm>
#include <chrono>

#include "asm/core.h"
#include "targets/m6800/m6800_engine.h"
#include "targets/m6800/m6800_exec.h"
#include "trace/breakpoints.h"

namespace tz {

namespace {

// Steps between two looks at the clock; the observer is asked for a stop
// about every 10 ms and shown the count about ten times a second, so a key
// check that costs a system call stays off the instruction path.
constexpr uint64_t kPollInterval = 4096;
constexpr auto kStopPollInterval = std::chrono::milliseconds(10);
constexpr auto kShowInterval = std::chrono::milliseconds(100);
// The running window is due once the run has lasted this many steps.
constexpr uint64_t kRunningWindowSteps = 101;

// The run loop's part of every step: the breakpoint test, and a budget of
// steps that brings the loop here at the running window, at each poll of the
// observer and at the step limit.
class RunControl {
 public:
  RunControl(const BreakpointList& breakpoints, RunObserver* observer, uint64_t maxSteps)
      : breakpoints_(breakpoints), observer_(observer), maxSteps_(maxSteps) {}

  uint64_t FirstBudget() const { return std::min(kRunningWindowSteps, maxSteps_); }
  m6800::StopsAtBreakpoint StopTest() const { return {breakpoints_.map.data()}; }

  uint64_t SlowPath(Core& core, uint64_t steps) {
    if (breakpoints_.Contains(core.m6800.pc)) {
      end_ = RunEnd::kBreakpoint;
      return 0;
    }
    if (steps == maxSteps_) {
      end_ = RunEnd::kStepLimit;
      return 0;
    }
    if (observer_ != nullptr) {
      const auto now = std::chrono::steady_clock::now();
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
    return std::min(kPollInterval, maxSteps_ - steps);
  }

  RunEnd end() const { return end_; }

 private:
  const BreakpointList& breakpoints_;
  RunObserver* observer_;
  uint64_t maxSteps_;
  bool started_ = false;  // the running window is up
  std::chrono::steady_clock::time_point lastPoll_{};
  std::chrono::steady_clock::time_point lastShow_{};
  RunEnd end_ = RunEnd::kStopInstruction;
};

// Stops only at a stopping instruction or after the given count.
class CountControl {
 public:
  explicit CountControl(uint64_t maxSteps) : maxSteps_(maxSteps) {}
  uint64_t FirstBudget() const { return maxSteps_; }
  m6800::NeverStops StopTest() const { return {}; }
  uint64_t SlowPath(Core&, uint64_t) {
    end_ = RunEnd::kStepLimit;
    return 0;
  }
  RunEnd end() const { return end_; }

 private:
  uint64_t maxSteps_;
  RunEnd end_ = RunEnd::kStopInstruction;
};

}  // namespace

RunResult RunProgram(Core& core, RunObserver* observer, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  RunControl control(core.breakpoints, observer, maxSteps);
  const uint64_t steps = m6800::RunEngine(core, control);
  return {control.end(), steps};
}

RunResult StepOverM6800(Core& core, RunObserver* observer) {
  const uint16_t pc = core.m6800.pc;
  const uint8_t opcode = core.Memory()[pc];
  const M6800Kind kind = M6800KindOf(opcode);
  if (kind != M6800Kind::kJsr && kind != M6800Kind::kBsr) return StepCountM6800(core, 1);
  const auto returnAddress = static_cast<uint16_t>(pc + kM6800ExecTable.rows[opcode].length);
  return RunToAddressM6800(core, returnAddress, observer);
}

RunResult RunToAddressM6800(Core& core, uint16_t address, RunObserver* observer) {
  SetTemporaryBreakpoint(core.breakpoints, address);
  const RunResult result = RunProgram(core, observer);
  ClearTemporaryBreakpoint(core.breakpoints);
  return result;
}

RunResult StepCountM6800(Core& core, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  CountControl control(maxSteps);
  const uint64_t steps = m6800::RunEngine(core, control);
  return {control.end(), steps};
}

}  // namespace tz
