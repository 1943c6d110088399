#include "targets/z80/z80_run.h"

#include "core/breakpoints.h"
#include "core/core.h"
#include "core/run_control.h"
#include "targets/z80/z80_decode.h"
#include "targets/z80/z80_engine.h"

namespace tz {

namespace {
template <class Control>
RunResult RunWith(Core& core, RunObserver* observer, uint64_t maxSteps) {
  Control control(core.breakpoints, observer, maxSteps);
  const uint64_t steps = z80::RunEngine(core, control);
  return {control.end(), steps};
}
}  // namespace

RunResult RunProgramZ80(Core& core, RunObserver* observer, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  // Without a breakpoint the loop tests nothing after each step.
  if (!AnyBreakpoint(core.breakpoints)) return RunWith<FreeRunControl>(core, observer, maxSteps);
  return RunWith<RunControl>(core, observer, maxSteps);
}

RunResult StepOverZ80(Core& core, RunObserver* observer) {
  const uint16_t pc = Z80Of(core).pc();
  const Z80Decoded& d = Z80DecodeAt(core.Memory(), pc);
  if (d.routine != Z80Routine::kCall && d.routine != Z80Routine::kRst) return StepCountZ80(core, 1);
  return RunToAddressZ80(core, static_cast<uint16_t>(pc + d.length), observer);
}

RunResult RunToAddressZ80(Core& core, uint16_t address, RunObserver* observer) {
  SetTemporaryBreakpoint(core.breakpoints, address);
  const RunResult result = RunProgramZ80(core, observer);
  ClearTemporaryBreakpoint(core.breakpoints);
  return result;
}

RunResult StepCountZ80(Core& core, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  CountControl control(maxSteps);
  const uint64_t steps = z80::RunEngine(core, control);
  return {control.end(), steps};
}

}  // namespace tz
