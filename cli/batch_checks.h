// The --test mode: an exercise check file run over student programs, one line
// per case (PROGRAM: CASE: GEÇTİ / KALDI: what differed) and a summary per
// program, or TAP version 13 or JUnit XML for course tools and CI. Called by
// the batch option dispatcher (cli/batch.cpp).
#pragma once

#include <cstdio>

#include "targets/registry.h"

namespace tz {

// True when the arguments name the --test mode.
bool IsBatchChecksCommand(int argc, char** argv);
// Exit code: 0 every case of every program passed, 1 a case failed, 2 bad
// usage, a bad check file or an unreadable file.
int RunBatchChecks(int argc, char** argv);
// The same, writing to the given streams (tests).
int RunBatchChecksTo(int argc, char** argv, std::FILE* out, std::FILE* err,
                     const ProcessorRegistry& processors = BuiltInProcessors());

}  // namespace tz
