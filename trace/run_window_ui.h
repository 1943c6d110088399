// The running window of the trace screen and its Esc check: the observer that
// every processor's run and step-over hand to their run loop.
#pragma once

#include <cstdint>

#include "kit/screen.h"
#include "core/run.h"

namespace tz {

struct Kit;

class TraceRunWindow : public RunObserver {
 public:
  explicit TraceRunWindow(Kit& kit) : kit_(kit) {}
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
  Kit& kit_;
  bool drawn_ = false;
  SavedRows covered_;
};

}  // namespace tz
