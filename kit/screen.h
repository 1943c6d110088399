// The text screen kit: the palette by role, writing texts and "@" hotkey markup,
// double frames with shadows, line junctions, the status-row hint, the cursor
// and the beep. Everything draws into the in-memory page; nothing wraps, and
// writes past the page are clipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text_page.h"

namespace tz {

class Terminal;

// Display attribute of each screen role.
struct Palette {
  uint8_t LabelField, MnemonicField, OperandField, CommentField, FieldSeparator;
  uint8_t EditorFrame, EditorFill, MenuBarText, MenuBarHotkey, MenuFrame, MenuItemText;
  uint8_t MenuItemHotkey, MenuDisabled, MenuHint, MenuSelectShift, BoxFrame, BoxText, BoxPrompt;
  uint8_t DialogFrame, DialogPrompt, DialogInput, ProgressFrame, ProgressText, AboutFrame;
  uint8_t AboutText, ErrorLineText, ErrorLineMark, SummaryText, TraceFrame, TraceText;
  uint8_t TraceHighlight, TraceBreakpoint, PickerField, PickerCursor, PickerList, PickerFrame;
  uint8_t PickerText;
  // The code window's cursor line (or PC row) on a breakpoint: the cursor and
  // the mark both show.
  uint8_t TraceHighlightBreakpoint;
  // A value of the trace screen that the last command changed.
  uint8_t TraceChanged;
};

inline constexpr uint8_t kShadowAttr = 0x08;
inline constexpr uint8_t kBlockAttr = 0x70;
inline constexpr uint8_t kMenuMarkAttr = 0x74;
inline constexpr uint8_t kBlankAttr = 0x07;

struct Screen {
  TextPage page;
  int16_t lastRow = 24;
  Palette pal{};
  bool colour = true;
  int cursorRow = 0, cursorCol = 0;
  bool insertShape = false;
  Terminal* term = nullptr;  // null: nothing is shown (tests, batch)
  int beeps = 0;             // how many times Beep sounded
};

void SetupPalette(Screen& s, bool colour);

void PutText(Screen& s, int row, int col, const char* text, uint8_t attr);
void PutCounted(Screen& s, int row, int col, const char* chars, int count, uint8_t attr);
void PutChars(Screen& s, int row, int col, const char* chars, int count);
void PutMarked(Screen& s, int row, int col, const char* text, uint8_t normalAttr, uint8_t hotAttr);
// Sets the attribute of one cell, keeping its character.
void SetAttr(Screen& s, int row, int col, uint8_t attr);
// Fills count cells with one character and attribute.
void FillCells(Screen& s, int row, int col, int count, uint8_t ch, uint8_t attr);
// The same with a box-drawing code (a frame's line).
void FillBoxCells(Screen& s, int row, int col, int count, uint8_t ch, uint8_t attr);

void DrawFrame(Screen& s, int top, int left, int height, int width, const char* title,
               uint8_t fillAttr, uint8_t frameAttr, bool shadow, bool keepInside);
void JoinHorizontal(Screen& s, int row, int left, int right, int style, uint8_t attr);
void JoinVertical(Screen& s, int column, int top, int bottom, int style, uint8_t attr);
void StatusHint(Screen& s, const char* text, uint8_t attr);

// A text for a field of width cells: a longer one keeps its end behind "..."
// (titles, paths in fields and boxes).
std::string ShortenFromFront(const std::string& text, std::size_t width);

void SetCursor(Screen& s, int row, int col);
inline void HideCursor(Screen& s) {
  SetCursor(s, s.lastRow + 1, 0);
}
struct CursorPos {
  int row, col;
};
inline CursorPos GetCursor(const Screen& s) {
  return {s.cursorRow, s.cursorCol};
}
void SetCursorShape(Screen& s, bool insert);
// 25 or 50 rows; any other value gives 25.
void SetLineMode(Screen& s, int rows);
void Beep(Screen& s);
// Sends the page to the terminal, if there is one.
void Present(Screen& s);

// Copies of whole rows, for boxes that restore what they covered.
struct SavedRows {
  int top = 0, count = 0;
  Cell cells[TextPage::kRows * TextPage::kCols];
};
void SaveRows(const Screen& s, int top, int count, SavedRows& out);
void RestoreRows(Screen& s, const SavedRows& saved);

}  // namespace tz
