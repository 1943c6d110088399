#include "targets/m6800/m6800_run.h"

#include "core/core.h"
#include "core/run_control.h"
#include "targets/m6800/m6800_engine.h"
#include "targets/m6800/m6800_exec.h"

namespace tz {

RunResult RunProgramM6800(Core& core, RunObserver* observer, uint64_t maxSteps) {
  core.abortState = kAbortNone;
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  RunControl control(core.breakpoints, observer, maxSteps);
  const uint64_t steps = m6800::RunEngine(core, control);
  return {control.end(), steps};
}

RunResult StepOverM6800(Core& core, RunObserver* observer) {
  const uint16_t pc = M6800Of(core).pc;
  const uint8_t opcode = core.Memory()[pc];
  const M6800Kind kind = M6800KindOf(opcode);
  if (kind != M6800Kind::kJsr && kind != M6800Kind::kBsr) return StepCountM6800(core, 1);
  const auto returnAddress = static_cast<uint16_t>(pc + kM6800ExecTable.rows[opcode].length);
  return RunToAddressM6800(core, returnAddress, observer);
}

RunResult RunToAddressM6800(Core& core, uint16_t address, RunObserver* observer) {
  SetTemporaryBreakpoint(core.breakpoints, address);
  const RunResult result = RunProgramM6800(core, observer);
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
