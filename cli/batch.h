// Batch modes of the command line (options beginning with "--"): they share the
// core with the workbench and touch no terminal. Called by the program's main.
#pragma once

#include "targets/registry.h"

namespace tz {

// True when the arguments ask for a batch mode rather than the workbench.
bool IsBatchCommand(int argc, char** argv);
// Runs the batch mode; returns the exit code (0 ok, 1 program errors, 2 usage
// or unreadable files).
int RunBatch(int argc, char** argv, const ProcessorRegistry& processors = BuiltInProcessors());
// Flushes and closes standard output after a batch mode; rc, or 2 (with a
// message) when that fails.
int FinishBatchOutput(int rc);

}  // namespace tz
