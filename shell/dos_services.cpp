/*
 * Runs the user's shell outside the full-screen page and switches between 25 and 50 lines. Both
 * work on wb.screen and accept a workbench without a terminal.
 */
#include "shell/dos_services.h"

#include <cstdio>

#include "platform/posix.h"
#include "platform/terminal.h"
#include "shell/dialogs.h"
#include "shell/editor_screen.h"
#include "shell/workbench.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

void DosShell(Workbench& wb) {
  Screen& s = wb.screen;
  for (int r = 0; r <= s.lastRow; ++r) FillCells(s, r, 0, TextPage::kCols, ' ', kBlankAttr);
  SetCursor(s, 0, 0);
  Present(s);
  if (wb.term != nullptr) wb.term->Suspend();
  std::printf("%s\n", Cp857ToUtf8(text::kShellReturnHint).c_str());
  // The hint must leave the stdio buffer before the shell starts writing to the same output.
  std::fflush(stdout);
  bool ok = RunUserShell();
  if (wb.term != nullptr) wb.term->Resume();
  if (!ok) {
    MessageBox(wb, text::kShellFailed);
  } else {
    SetLineMode(s, s.lastRow + 1);
  }
}

void ToggleLineMode(Workbench& wb) {
  Screen& s = wb.screen;
  const int rows = s.lastRow == 24 ? 50 : 25;
  if (rows == 50 && wb.term != nullptr && wb.term->Rows() < 50) {
    MessageBox(wb, text::kNeedFiftyRows);
    return;
  }
  SetLineMode(s, rows);
  // The trace layout is reset after the new row count is set and before the redraw.
  ResetTraceLayout(wb);
  DrawEditorScreen(wb);
}

}  // namespace tz
