// The dispatcher in which every menu command and editor shortcut lives once:
// the menu engine hands it the chosen command (MenuState::perform), and the
// editor's shortcuts reach it through ChooseCommand.
#pragma once

#include <cstdint>

#include "kit/menu.h"

namespace tz {

struct Workbench;

// Performs a command of a menu set; value is what the command works on (the
// processor of kUseProcessor).
void DispatchMenuCommand(Workbench& wb, MenuSetId set, MenuCommandId command, int value = 0);
// CurrentMenu = menu, then the editor's menus: performs the command of hotkey,
// or, with hotkey 0, opens the menu for choice.
void ChooseCommand(Workbench& wb, int menu, uint8_t hotkey);

}  // namespace tz
