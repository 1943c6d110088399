// Execution control of the Z80: the free run, step-over, run to an address
// and the counted run, each the engine's loop instantiated with its control.
// Reached through the Z80's descriptor (and the benchmarks and tests).
#pragma once

#include <cstdint>

#include "core/run.h"

namespace tz {

struct Core;

// Clears AbortState and steps until HALT, a breakpoint (tested after each
// step, so a run from a breakpoint leaves it), the observer's request or
// maxSteps.
RunResult RunProgramZ80(Core& core, RunObserver* observer, uint64_t maxSteps = kNoStepLimit);

// A CALL or RST runs until PC reaches the address after it, through the
// temporary breakpoint; any other instruction is one step.
RunResult StepOverZ80(Core& core, RunObserver* observer);

// Runs until PC reaches the address, through the temporary breakpoint.
RunResult RunToAddressZ80(Core& core, uint16_t address, RunObserver* observer);

// Steps at most maxSteps times, stopping early at HALT; no breakpoint test
// and no observer.
RunResult StepCountZ80(Core& core, uint64_t maxSteps);

}  // namespace tz
