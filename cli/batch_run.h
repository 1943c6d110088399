// Batch runs of a program on a simulated processor (--run, --load-state), with
// the register line and memory dumps on standard output. Called by the batch
// option dispatcher (cli/batch.cpp).
#pragma once

#include <cstdio>

#include "targets/registry.h"

namespace tz {

// True when the arguments name one of the run modes.
bool IsBatchRunCommand(int argc, char** argv);
// Returns the exit code (0 ok, 1 program errors, 2 usage or unreadable files).
int RunBatchExecution(int argc, char** argv);
// The same, writing to the given streams (tests).
int RunBatchExecutionTo(int argc, char** argv, std::FILE* out, std::FILE* err,
                        const ProcessorRegistry& processors = BuiltInProcessors());

}  // namespace tz
