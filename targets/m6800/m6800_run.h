// Execution control of the M6800: the free run, step-over, run to an address
// and the counted run, each the engine's loop instantiated with its control.
// Reached through the M6800's descriptor (and the benchmarks and tests).
#pragma once

#include <cstdint>

#include "core/run.h"

namespace tz {

struct Core;

// Clears AbortState and steps until a stopping instruction, a breakpoint, the
// observer's request or maxSteps. The breakpoint test follows each step, so a
// run from a breakpoint leaves it.
RunResult RunProgramM6800(Core& core, RunObserver* observer, uint64_t maxSteps = kNoStepLimit);

// A call (JSR, BSR) runs until PC reaches the return address, through the
// temporary breakpoint; any other instruction is one step.
RunResult StepOverM6800(Core& core, RunObserver* observer);

// Runs until PC reaches the address, through the temporary breakpoint.
RunResult RunToAddressM6800(Core& core, uint16_t address, RunObserver* observer);

// Steps at most maxSteps times, stopping early at a stopping instruction; no
// breakpoint test and no observer (batch runs of single instructions).
RunResult StepCountM6800(Core& core, uint64_t maxSteps);

}  // namespace tz
