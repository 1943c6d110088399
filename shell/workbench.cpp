/*
 * Sets the starting palette and gives workbench and screen the same terminal.
 */
#include "shell/workbench.h"

namespace tz {

Workbench::Workbench() {
  SetupPalette(screen, true);
}

void AttachTerminal(Workbench& wb, Terminal* term) {
  wb.term = term;
  wb.screen.term = term;
}

}  // namespace tz
