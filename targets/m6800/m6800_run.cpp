/*
 * Runs the M6800 by instantiating the shared run templates with one loop type. Step-over decodes
 * the opcode at PC and hands over to the counted run or the run to an address.
 */
#include "targets/m6800/m6800_run.h"

#include "core/core.h"
#include "core/ring_run.h"
#include "core/run_control.h"
#include "targets/m6800/m6800_engine.h"
#include "targets/m6800/m6800_exec.h"

namespace tz {

using M6800Loop = RingLoop<m6800::Engine>;

RunResult RunProgramM6800(Core& core, RunObserver* observer, uint64_t maxSteps) {
  return FreeRunWith<M6800Loop>(core, observer, maxSteps);
}

RunResult StepOverM6800(Core& core, RunObserver* observer) {
  const uint16_t pc = M6800Of(core).pc;
  const uint8_t opcode = core.Memory()[pc];
  const M6800Kind kind = M6800KindOf(opcode);
  if (kind != M6800Kind::kJsr && kind != M6800Kind::kBsr) return StepCountM6800(core, 1);
  // A three-byte JSR at 0x0100 returns to 0x0103; the cast wraps the sum to 16 bits, like PC
  // itself.
  const auto returnAddress = static_cast<uint16_t>(pc + kM6800ExecTable.rows[opcode].length);
  return RunToAddressM6800(core, returnAddress, observer);
}

RunResult RunToAddressM6800(Core& core, uint16_t address, RunObserver* observer) {
  return RunToAddressWith<M6800Loop>(core, address, observer);
}

RunResult StepCountM6800(Core& core, uint64_t maxSteps) {
  return CountedRunWith<M6800Loop>(core, maxSteps);
}

}  // namespace tz
