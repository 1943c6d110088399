// The editing commands of the editor loop: typing field by field, Del and
// Backspace, Enter, cursor and word motion, Shift block marking, the Ctrl-K
// commands and the clipboard. Called by the editor loop and the EDIT menu.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/buffer.h"

namespace tz {

struct Workbench;


struct EditState {
  bool insertMode = true;
  // Marks kept while the block is hidden (Ctrl-K H).
  int16_t hiddenBlockStart = kNoBlockStart;
  int16_t hiddenBlockEnd = kNoBlockEnd;
  // Whole lines of 78 characters, clipboardLines of them.
  std::vector<char> clipboard;
  int16_t clipboardLines = 0;
};

void EditTypeChar(Workbench& wb, uint8_t ch);
void EditBackspace(Workbench& wb);
void EditTab(Workbench& wb);
void EditEnter(Workbench& wb);
// Reads the key after Ctrl-K and performs its block command.
void EditCtrlK(Workbench& wb);
void EditDelete(Workbench& wb);
void EditToggleInsert(Workbench& wb);
// Cursor motion keys by scan code (Left .. Ctrl-PgDn, Shift-Tab); shift extends
// the block where the key allows it.
void EditMotion(Workbench& wb, uint8_t scanCode, bool shift);

// The clipboard commands (EDIT menu). Each does nothing without a valid block
// (cut, copy, delete) or without lines to paste and room for them (paste).
void EditCut(Workbench& wb);
void EditCopy(Workbench& wb);
// True when the lines were pasted.
bool EditPaste(Workbench& wb);
void EditDeleteBlock(Workbench& wb);
// Unmarks the block and forgets the hidden one (also when a text is replaced).
void ClearBlockAndHidden(Workbench& wb);

// Column one past the last non-space character of line, at most 77; 0 when blank.
int LineEnd(const char* line);

}  // namespace tz
