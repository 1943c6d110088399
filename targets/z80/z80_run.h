// Execution control of the Z80: the free run, step-over, run to an address
// and the counted run, with the observer and results of the shared run
// control. Used by the trace screen and by batch runs.
#pragma once

#include <cstdint>

#include "targets/z80/z80_cpu.h"
#include "trace/run.h"

namespace tz {

struct Core;

// Clears AbortState and steps until HALT, a breakpoint (tested after each
// step, so a run from a breakpoint leaves it), the observer's stop or the
// step limit.
RunResult RunProgramZ80(Core& core, Z80State& state, RunObserver* observer,
                        uint64_t maxSteps = kNoStepLimit);

// A CALL or RST runs until PC reaches the address after it, through the
// temporary breakpoint; any other instruction is one step.
RunResult StepOverZ80(Core& core, Z80State& state, RunObserver* observer);

// Runs until PC reaches the address, through the temporary breakpoint.
RunResult RunToAddressZ80(Core& core, Z80State& state, uint16_t address, RunObserver* observer);

// Steps at most maxSteps times, stopping early at HALT; no breakpoint test
// and no observer.
RunResult StepCountZ80(Core& core, Z80State& state, uint64_t maxSteps);

}  // namespace tz
