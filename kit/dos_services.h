// Services that leave or reshape the full screen: the temporary shell and the
// switch between 25 and 50 lines. The editor's and the trace screen's menus
// call them.
#pragma once

namespace tz {

struct Kit;

// Runs the user's command interpreter with the full screen put aside; the
// caller redraws its screen afterwards.
void DosShell(Kit& kit);
// 25 <-> 50 lines; refused with a message when the terminal has too few rows.
void ToggleLineMode(Kit& kit);

}  // namespace tz
