/*
 * Runs one Z80 instruction by handing the core's ring loop a single-step control.
 */
#include "targets/z80/z80_exec.h"

#include "core/core.h"
#include "core/ring_run.h"
#include "core/run_control.h"
#include "targets/z80/z80_engine.h"

namespace tz {

void StepZ80(Core& core) {
  SingleStepControl control;
  RingRun<z80::Engine>(core, control);
}

}  // namespace tz
