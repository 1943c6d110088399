// The run loop keeps the Z80's registers in the host's registers. g++'s
// straight-line vectorizer would pack pairs of them into vector registers and
// unpack them at every instruction, which costs more than it saves; it is off
// for the loop's code (this file and what it instantiates).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-slp-vectorize")
#endif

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
