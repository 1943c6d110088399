/*
 * Instantiates the shared run templates with one Z80 loop type, so the ways of running differ in
 * their stopping rules and not in how instructions execute. Step-over chooses between two of them
 * after decoding the instruction at PC.
 */
#include "targets/z80/z80_run.h"

#include "core/core.h"
#include "core/ring_run.h"
#include "core/run_control.h"
#include "targets/z80/z80_decode.h"
#include "targets/z80/z80_engine.h"

namespace tz {

using Z80Loop = RingLoop<z80::Engine>;

RunResult RunProgramZ80(Core& core, RunObserver* observer, uint64_t maxSteps) {
  return FreeRunWith<Z80Loop>(core, observer, maxSteps);
}

RunResult StepOverZ80(Core& core, RunObserver* observer) {
  const uint16_t pc = Z80Of(core).pc();
  const Z80Decoded& d = Z80DecodeAt(core.Memory(), pc);
  if (d.routine != Z80Routine::kCall && d.routine != Z80Routine::kRst) return StepCountZ80(core, 1);
  // The cast wraps at the end of memory: a three-byte CALL at FFFE returns to 0001.
  return RunToAddressZ80(core, static_cast<uint16_t>(pc + d.length), observer);
}

RunResult RunToAddressZ80(Core& core, uint16_t address, RunObserver* observer) {
  return RunToAddressWith<Z80Loop>(core, address, observer);
}

RunResult StepCountZ80(Core& core, uint64_t maxSteps) {
  return CountedRunWith<Z80Loop>(core, maxSteps);
}

}  // namespace tz
