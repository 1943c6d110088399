// Runs the program's command line (the batch side of main) in a test and keeps
// what it printed; the first-run tests of both editions use it.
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

inline CommandLineRun RunCommandLine(std::vector<std::string> args) {
  args.insert(args.begin(), "tezgah");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  CommandLineRun r;
  r.batch = IsBatchCommand(static_cast<int>(argv.size()), argv.data());
  if (!r.batch) return r;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  r.rc = RunBatch(static_cast<int>(argv.size()), argv.data());
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

}  // namespace tz
