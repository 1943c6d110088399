// The running window of the trace screen and its Esc check: the observer that
// every processor's run and step-over hand to their run loop.
#pragma once

#include <cstdint>

#include "trace/run.h"

namespace tz {

struct Workbench;

class TraceRunWindow : public RunObserver {
 public:
  explicit TraceRunWindow(Workbench& wb) : wb_(wb) {}
  // Draws the window once, then the instruction count on each call.
  void ShowRunning(uint64_t steps) override;
  // Reads the keys waiting at the terminal: Esc stops, F1 opens the running
  // help, any other key is dropped.
  bool StopRequested() override;

 private:
  Workbench& wb_;
  bool drawn_ = false;
};

}  // namespace tz
