// The editing commands of the editor loop: typing field by field, Del and
// Backspace, Enter, cursor and word motion, Shift block marking, the Ctrl-K
// commands and the clipboard. Called by the editor loop and the EDIT menu.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/buffer.h"

namespace tz {

struct Core;
struct Kit;


struct EditState {
  bool insertMode = true;
  // Marks kept while the block is hidden (Ctrl-K H).
  int16_t hiddenBlockStart = kNoBlockStart;
  int16_t hiddenBlockEnd = kNoBlockEnd;
  // Whole lines of 78 characters, clipboardLines of them.
  std::vector<char> clipboard;
  int16_t clipboardLines = 0;
};

// What the editing and file commands work on: the core (the text, the file,
// the error list), the screen kit and the editor's own state.
struct EditorView {
  Core& core;
  Kit& kit;
  EditState& edit;
};

void EditTypeChar(const EditorView& ed, uint8_t ch);
void EditBackspace(const EditorView& ed);
void EditTab(const EditorView& ed);
void EditEnter(const EditorView& ed);
// Reads the key after Ctrl-K and performs its block command.
void EditCtrlK(const EditorView& ed);
void EditDelete(const EditorView& ed);
void EditToggleInsert(const EditorView& ed);
// Cursor motion keys by scan code (Left .. Ctrl-PgDn, Shift-Tab); shift extends
// the block where the key allows it.
void EditMotion(const EditorView& ed, uint8_t scanCode, bool shift);

// The clipboard commands (EDIT menu). Each does nothing without a valid block
// (cut, copy, delete) or without lines to paste and room for them (paste).
void EditCut(const EditorView& ed);
void EditCopy(const EditorView& ed);
// True when the lines were pasted.
bool EditPaste(const EditorView& ed);
void EditDeleteBlock(const EditorView& ed);
// Puts the words of the marked lines (without a block, of the whole text) into
// the label, mnemonic, operand and comment fields; says so when a line did not fit.
void EditArrangeColumns(const EditorView& ed);
// The marked block as a file's text (UTF-8, each line without its trailing
// spaces, LF line ends), for another program's clipboard; empty without a
// valid block.
std::string BlockAsText(const EditorView& ed);
// Pastes another program's text (a file's bytes) at the cursor line as lines,
// each split into its fields as a file's lines are when it loads, and marks
// them as the block. False (nothing changed) when there is no text or no room.
bool EditPasteText(const EditorView& ed, std::string_view bytes);
// Unmarks the block and forgets the hidden one (also when a text is replaced).
void ClearBlockAndHidden(const EditorView& ed);

// Column one past the last non-space character of line, at most 77; 0 when blank.
int LineEnd(const char* line);

}  // namespace tz
