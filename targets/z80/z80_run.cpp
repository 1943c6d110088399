#include "targets/z80/z80_run.h"

#include <algorithm>
#include <chrono>

#include "asm/core.h"
#include "targets/z80/z80_decode.h"
#include "targets/z80/z80_engine.h"
#include "trace/breakpoints.h"

namespace tz {

namespace {

// The same pacing as the M6800's run: the observer is asked for a stop about
// every 10 ms and shown the count about ten times a second, the running
// window is due after 100 steps.
constexpr uint64_t kPollInterval = 4096;
constexpr auto kStopPollInterval = std::chrono::milliseconds(10);
constexpr auto kShowInterval = std::chrono::milliseconds(100);
constexpr uint64_t kRunningWindowSteps = 101;

class RunControl {
 public:
  RunControl(const BreakpointList& breakpoints, RunObserver* observer, uint64_t maxSteps)
      : breakpoints_(breakpoints), observer_(observer), maxSteps_(maxSteps) {}

  uint64_t FirstBudget() const { return std::min(kRunningWindowSteps, maxSteps_); }
  z80::StopsAtBreakpoint StopTest() const { return {breakpoints_.map.data()}; }

  uint64_t SlowPath(Core&, const Z80State& s, uint64_t steps) {
    if (breakpoints_.Contains(s.pc())) {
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
  bool started_ = false;
  std::chrono::steady_clock::time_point lastPoll_{};
  std::chrono::steady_clock::time_point lastShow_{};
  RunEnd end_ = RunEnd::kStopInstruction;
};

class CountControl {
 public:
  explicit CountControl(uint64_t maxSteps) : maxSteps_(maxSteps) {}
  uint64_t FirstBudget() const { return maxSteps_; }
  z80::NeverStops StopTest() const { return {}; }
  uint64_t SlowPath(Core&, const Z80State&, uint64_t) {
    end_ = RunEnd::kStepLimit;
    return 0;
  }
  RunEnd end() const { return end_; }

 private:
  uint64_t maxSteps_;
  RunEnd end_ = RunEnd::kStopInstruction;
};

}  // namespace

RunResult RunProgramZ80(Core& core, Z80State& state, RunObserver* observer, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  RunControl control(core.breakpoints, observer, maxSteps);
  const uint64_t steps = z80::RunEngine(core, state, control);
  return {control.end(), steps};
}

RunResult StepOverZ80(Core& core, Z80State& state, RunObserver* observer) {
  const uint16_t pc = state.pc();
  const Z80Decoded& d = Z80DecodeAt(core.Memory(), pc);
  if (d.routine != Z80Routine::kCall && d.routine != Z80Routine::kRst)
    return StepCountZ80(core, state, 1);
  return RunToAddressZ80(core, state, static_cast<uint16_t>(pc + d.length), observer);
}

RunResult RunToAddressZ80(Core& core, Z80State& state, uint16_t address, RunObserver* observer) {
  SetTemporaryBreakpoint(core.breakpoints, address);
  const RunResult result = RunProgramZ80(core, state, observer);
  ClearTemporaryBreakpoint(core.breakpoints);
  return result;
}

RunResult StepCountZ80(Core& core, Z80State& state, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  CountControl control(maxSteps);
  const uint64_t steps = z80::RunEngine(core, state, control);
  return {control.end(), steps};
}

}  // namespace tz
