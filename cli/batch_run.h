// Batch runs of a program on the simulated processor (--run, --load-state).
#pragma once

namespace tz {

// True when the arguments name one of the run modes.
bool IsBatchRunCommand(int argc, char** argv);
// Returns the exit code (0 ok, 1 program errors, 2 usage or unreadable files).
int RunBatchExecution(int argc, char** argv);

}  // namespace tz
