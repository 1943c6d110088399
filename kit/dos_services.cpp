/*
 * Lends the terminal to the user's shell and takes it back, and switches the screen between 25 and
 * 50 lines.
 */
#include "kit/dos_services.h"

#include <cstdio>

#include "platform/posix.h"
#include "platform/terminal.h"
#include "kit/dialogs.h"
#include "kit/kit.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

void DosShell(Kit& kit) {
  Screen& s = kit.screen;
  for (int r = 0; r <= s.lastRow; ++r) FillCells(s, r, 0, TextPage::kCols, ' ', kBlankAttr);
  SetCursor(s, 0, 0);
  // The blank page must reach the terminal before it is suspended.
  Present(s);
  if (kit.term != nullptr) kit.term->Suspend();
  std::printf("%s\n", Cp857ToUtf8(text::kShellReturnHint).c_str());
  std::fflush(stdout);
  bool ok = RunUserShell();
  if (kit.term != nullptr) kit.term->Resume();
  if (!ok) {
    MessageBox(kit, text::kShellFailed);
  } else {
    // lastRow counts from 0, so 24 sets 25 lines.
    SetLineMode(s, s.lastRow + 1);
  }
}

void ToggleLineMode(Kit& kit) {
  Screen& s = kit.screen;
  const int rows = s.lastRow == 24 ? 50 : 25;
  // Checked before anything changes, so a refusal leaves the screen mode as it was.
  if (rows == 50 && kit.term != nullptr && kit.term->Rows() < 50) {
    MessageBox(kit, text::kNeedFiftyRows);
    return;
  }
  SetLineMode(s, rows);
  kit.app->ResetTraceLayout();
  kit.app->RedrawEditor();
}

}  // namespace tz
