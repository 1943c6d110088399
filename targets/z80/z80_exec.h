// Z80 instruction execution: the single step that the trace screen and batch
// runs call. The run loops (z80_run.h) execute through the same engine
// (z80_engine.h); the undo record is in z80_undo.h.
#pragma once

namespace tz {

struct Core;

// Executes the instruction at PC with its own undo record. HALT instead sends
// its message to core.hooks, sets core.abortState to 1 and leaves PC on the
// HALT and the history as it was. The step never clears abortState: the run
// loop does.
void StepZ80(Core& core);

}  // namespace tz
