// The editing commands of the editor loop.
#pragma once

#include <cstdint>

namespace tz {

struct Workbench;

struct EditState {
  bool insertMode = true;
};

void EditTypeChar(Workbench& wb, uint8_t ch);
void EditBackspace(Workbench& wb);
void EditTab(Workbench& wb);
void EditEnter(Workbench& wb);
void EditCtrlK(Workbench& wb);
void EditDelete(Workbench& wb);
void EditToggleInsert(Workbench& wb);
// Cursor motion keys by scan code (Left .. Ctrl-PgDn, Shift-Tab); shift extends
// the block where the key allows it.
void EditMotion(Workbench& wb, uint8_t scanCode, bool shift);

}  // namespace tz
