// The running window of the trace screen and its Esc check: the observer that
// every processor's run and step-over hand to their run loop.
#pragma once

#include <cstdint>

#include "shell/screen.h"
#include "trace/run.h"

namespace tz {

struct Workbench;

class TraceRunWindow : public RunObserver {
 public:
  explicit TraceRunWindow(Workbench& wb) : wb_(wb) {}
  // Puts back the rows the window covered: the refresh after the run redraws
  // only the windows, and with the dividing row pushed up by many watches the
  // window reaches into the data windows' lines.
  ~TraceRunWindow() override;
  TraceRunWindow(const TraceRunWindow&) = delete;
  TraceRunWindow& operator=(const TraceRunWindow&) = delete;
  // Draws the window once, then the instruction count on each call.
  void ShowRunning(uint64_t steps) override;
  // Reads the keys waiting at the terminal: Esc stops, F1 opens the running
  // help, any other key is dropped.
  bool StopRequested() override;

 private:
  Workbench& wb_;
  bool drawn_ = false;
  SavedRows covered_;
};

}  // namespace tz
