// File helpers for tests that touch the disk: a directory of the test's own, a
// whole file's bytes, and a run under a small file-size limit; the source-file,
// listing, batch and machine-state tests use them.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tz {

// Creates a directory for the running test in the temporary directory, named by
// prefix, the process and the test; the fixture removes it when the test ends.
inline std::filesystem::path MakeTestDirectory(const std::string& prefix) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      (prefix + std::to_string(getpid()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  return dir;
}

// The file's bytes as they stand (empty when it cannot be read).
inline std::string FileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs f with writes to files limited to limitBytes, so that a write fails
// even for a user whom permissions do not stop.
template <typename F>
void WithFileSizeLimit(rlim_t limitBytes, F&& f) {
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = limitBytes;
  setrlimit(RLIMIT_FSIZE, &small);
  f();
  setrlimit(RLIMIT_FSIZE, &old);
}

}  // namespace tz
