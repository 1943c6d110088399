// A fixture for tests of the batch modes: a directory of the test's own to
// write programs into, and a run of the command line that keeps what it
// printed. The M6800, Z80, example-processor and exercise-check batch tests
// use it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/command_line.h"
#include "tests/support/test_files.h"

namespace tz {

class BatchFilesTest : public ::testing::Test {
 protected:
  explicit BatchFilesTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override { dir_ = MakeTestDirectory(prefix_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes a file of the bytes into the test's directory; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Runs the batch command line; out and err receive what it printed.
  int Run(std::vector<std::string> args) {
    CommandLineRun r = RunBatchCaptured(std::move(args));
    out = std::move(r.out);
    err = std::move(r.err);
    return r.rc;
  }

  std::string prefix_;
  std::filesystem::path dir_;
  std::string out, err;
};

}  // namespace tz
