/*
 * Draws a window with a step count while a program runs and checks the keyboard for Esc. The first
 * ShowRunning saves the covered rows and draws the frame, later calls rewrite only the count, and
 * the destructor restores the rows.
 */
#include "trace/run_window_ui.h"

#include <cinttypes>
#include <cstdio>

#include "platform/terminal.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/kit.h"
#include "text/texts.h"

namespace tz {

namespace {
// The window's frame and its shadow.
constexpr int kWindowTop = 9;
constexpr int kWindowRows = 8;
}  // namespace

TraceRunWindow::~TraceRunWindow() {
  if (drawn_) RestoreRows(kit_.screen, covered_);
}

void TraceRunWindow::ShowRunning(uint64_t steps) {
  Screen& s = kit_.screen;
  if (!drawn_) {
    // Comes before DrawFrame; otherwise the destructor would put back the window itself.
    SaveRows(s, kWindowTop, kWindowRows, covered_);
    DrawFrame(s, kWindowTop, 22, 6, 36, nullptr, s.pal.ProgressText, s.pal.ProgressFrame, true,
              false);
    PutText(s, 11, 32, text::kProgramRunning, s.pal.ProgressText);
    PutText(s, 13, 25, text::kPressEscToStop, s.pal.ProgressText);
    drawn_ = true;
  }
  char line[48];
  std::snprintf(line, sizeof line, "%s%" PRIu64, text::kInstructionsRun, steps);
  FillCells(s, 12, 23, 35, ' ', s.pal.ProgressText);
  PutText(s, 12, 27, line, s.pal.ProgressText);
  HideCursor(s);
  Present(s);
}

bool TraceRunWindow::StopRequested() {
  if (kit_.term == nullptr) return false;
  KeyEvent key;
  while (kit_.term->ReadKey(key, 0)) {
    // Returns at once, so keys queued behind Esc stay unread.
    if (key.ch == 27) return true;
    if (key.ch == 0 && key.scan == scan::kF1) OpenContextHelp(kit_, kHelpRunning);
  }
  return false;
}

}  // namespace tz
