// Pull-down menus and the command dispatcher.
#pragma once

#include <cstdint>

namespace tz {

struct Workbench;

struct MenuState {
  int16_t currentMenu = 0;
};

// Performs the command of hotkey in menu of the editor's menus, or, with
// hotkey 0, opens that menu for choice.
void ChooseCommand(Workbench& wb, int menu, uint8_t hotkey);

}  // namespace tz
