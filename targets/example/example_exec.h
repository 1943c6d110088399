// Line-by-line execution of the example processor: the step that runs the
// source line in PS, its undo record in the shared history and the step back,
// and the run loops (free run, step over a call, run to a line) that the trace
// screen and batch runs call.
#pragma once

#include <cstdint>

#include "targets/example/example_asm.h"
#include "core/run.h"

namespace tz {

struct Core;

// The undo record: the registers before the step and the bytes it overwrote
// (no instruction writes more than two).
//   0 AB  2 CD  4 SK  6 YG  8 PS  10 DK  11 writes noted (0-2)
//   12 first address  14 second address  16 first old byte  17 second old byte
// 16-bit fields are in the host's order.
inline constexpr uint16_t kExampleUndoRecordBytes = 18;

// True when columns 9-13 are not blank and the line is no comment.
bool HasInstruction(const Core& core, int line);
// True when columns 9-13, folded, read "EŞT" and two spaces.
bool IsEquateLine(const Core& core, int line);
// True when some line holds an instruction other than EŞT (a program that
// can be traced).
bool HasExecutableLine(const Core& core);

// Executes the line at PS as the last compile decoded it: opens an undo
// record, runs the instruction, moves PS on to the next line with an
// instruction. DUR and SON stay on their line; they and leaving the source
// text set AbortState, show their message and drop the step's record.
void ExampleStep(Core& core, ExampleState& state);
// The same, parsing the line's operands anew from the text (what ExampleStep
// must equal; tests compare the two).
void ExampleStepFromText(Core& core, ExampleState& state);

// Stores a byte, noting its address and old value in the step's record.
void ExampleMemWrite(Core& core, uint16_t address, uint8_t byte);

// Takes back the newest step: registers, then the second noted byte, then the
// first. Nothing when the history is empty.
void ExampleUndo(Core& core, ExampleState& state);

// Moves PS forward past lines without an instruction and EŞT lines, as the
// code window does each time it is drawn; past the last line it shows "left
// the source" and puts PS on the last line. Returns false then.
bool ExampleSettlePs(Core& core, ExampleState& state);

// PS from StartAddress, YG from StackInitAddress.
void ExampleResetPsYg(Core& core, ExampleState& state);

// Clears AbortState and steps until a stop (DUR, SON, leaving the source), a
// breakpoint line, the observer's request or maxSteps; always at least one
// step. `steps` counts the steps that completed without stopping the run.
RunResult ExampleRun(Core& core, ExampleState& state, RunObserver* observer,
                     uint64_t maxSteps = kNoStepLimit);
// On an ALT or ALTK line runs until the next line with an instruction
// (through the temporary breakpoint); any other line is one step.
RunResult ExampleStepOver(Core& core, ExampleState& state, RunObserver* observer);
// Runs until PS reaches the line, through the temporary breakpoint.
RunResult ExampleRunToLine(Core& core, ExampleState& state, uint16_t line, RunObserver* observer);
// At most maxSteps steps, stopping early at a stop; no breakpoints.
RunResult ExampleStepCount(Core& core, ExampleState& state, uint64_t maxSteps);

// The same on the state in the core's slot (the descriptor's entries).
inline void ExampleStep(Core& core) {
  ExampleStep(core, ExampleOf(core));
}
inline void ExampleUndo(Core& core) {
  ExampleUndo(core, ExampleOf(core));
}
inline RunResult ExampleStepOver(Core& core, RunObserver* observer) {
  return ExampleStepOver(core, ExampleOf(core), observer);
}
inline RunResult ExampleRunToLine(Core& core, uint16_t line, RunObserver* observer) {
  return ExampleRunToLine(core, ExampleOf(core), line, observer);
}
inline RunResult ExampleStepCount(Core& core, uint64_t maxSteps) {
  return ExampleStepCount(core, ExampleOf(core), maxSteps);
}

}  // namespace tz
