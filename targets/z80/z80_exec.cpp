#include "targets/z80/z80_exec.h"

#include "core/core.h"
#include "core/run_control.h"
#include "targets/z80/z80_engine.h"

namespace tz {

namespace {

// Stops after the first instruction.
struct SingleStepControl {
  uint64_t FirstBudget() { return 1; }
  NoStopTest StopTest() const { return {}; }
  uint64_t SlowPath(uint16_t, uint64_t) { return 0; }
};

}  // namespace

void StepZ80(Core& core) {
  SingleStepControl control;
  z80::RunEngine(core, control);
}

}  // namespace tz
