/*
 * Makes the given menu current and ends the program when menu 0 receives the exit hotkey.
 */
#include "shell/menu.h"

#include "shell/editor_screen.h"
#include "shell/workbench.h"
#include "text/texts.h"

namespace tz {

void ChooseCommand(Workbench& wb, int menu, uint8_t hotkey) {
  wb.menus.currentMenu = static_cast<int16_t>(menu);
  if (menu == 0 && hotkey == static_cast<uint8_t>(text::kHotkeyExit[0])) ExitProgram(wb);
}

}  // namespace tz
