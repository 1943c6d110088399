#include "targets/z80/z80_exec.h"

#include "core/core.h"
#include "core/run_control.h"
#include "targets/z80/z80_engine.h"

namespace tz {

void StepZ80(Core& core) {
  SingleStepControl control;
  z80::RunEngine(core, control);
}

}  // namespace tz
