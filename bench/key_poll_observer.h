// The observer of the benchmarks' runs: asked for the stop key as the trace
// screen's is (the answer always no), shown the count, both kept from being
// optimized away.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/run.h"

namespace tz {

class KeyPollObserver : public RunObserver {
 public:
  bool StopRequested() override {
    benchmark::DoNotOptimize(++polls);
    return false;
  }
  void ShowRunning(uint64_t steps) override { benchmark::DoNotOptimize(steps); }
  long polls = 0;
};

}  // namespace tz
