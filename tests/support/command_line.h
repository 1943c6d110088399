// Runs the program's command line (the batch side of main) in a test and keeps
// what it printed; the first-run, batch and file-safety tests use it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch.h"

namespace tz {

struct CommandLineRun {
  int rc = -1;
  bool batch = false;  // the arguments chose a batch mode, not the workbench
  std::string out, err;
};

// Runs the arguments as a batch command line, whatever they are, with the
// given processors.
inline CommandLineRun RunBatchCaptured(std::vector<std::string> args,
                                       const ProcessorRegistry& processors = BuiltInProcessors()) {
  args.insert(args.begin(), "tezgah");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  CommandLineRun r;
  r.batch = true;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  r.rc = RunBatch(static_cast<int>(argv.size()), argv.data(), processors);
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

// A batch run when the arguments choose a batch mode; otherwise only notes
// that they would start the workbench.
inline CommandLineRun RunCommandLine(std::vector<std::string> args) {
  args.insert(args.begin(), "tezgah");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  if (!IsBatchCommand(static_cast<int>(argv.size()), argv.data())) return {};
  args.erase(args.begin());
  return RunBatchCaptured(std::move(args));
}

}  // namespace tz
