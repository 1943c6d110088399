/*
 * Draws on the text page held in Screen: text, fills, frames, joined lines and the status row,
 * with a palette for colour or mono. The writers change cells in memory, and Present passes the
 * page and the cursor to the terminal. Put and PutBox check the page bounds for each cell, so
 * whatever runs off the page is clipped. PutBox also sets the cell's box mark and the other
 * character writers clear it; JoinHorizontal relies on that mark to tell lines from letters.
 */
#include "kit/screen.h"

#include <cstring>

#include "platform/terminal.h"

namespace tz {

namespace {
struct PaletteEntry {
  uint8_t Palette::*role;
  uint8_t colour;
  uint8_t mono;
};
// MenuSelectShift is not an attribute but an amount the menus subtract from one: 0x70 less 0x50
// leaves 0x20.
constexpr PaletteEntry kPaletteTable[] = {
    {&Palette::LabelField, 0x1A, 0x07},      {&Palette::MnemonicField, 0x1F, 0x07},
    {&Palette::OperandField, 0x1F, 0x07},    {&Palette::CommentField, 0x1B, 0x07},
    {&Palette::FieldSeparator, 0x14, 0x0F},  {&Palette::EditorFrame, 0x1E, 0x0F},
    {&Palette::EditorFill, 0x1F, 0x07},      {&Palette::MenuBarText, 0x70, 0x07},
    {&Palette::MenuBarHotkey, 0x74, 0x0F},   {&Palette::MenuFrame, 0x70, 0x0F},
    {&Palette::MenuItemText, 0x70, 0x0F},    {&Palette::MenuItemHotkey, 0x74, 0x07},
    {&Palette::MenuDisabled, 0x78, 0x07},    {&Palette::MenuHint, 0x70, 0x70},
    {&Palette::MenuSelectShift, 0x50, 0x97}, {&Palette::BoxFrame, 0x4F, 0x70},
    {&Palette::BoxText, 0x4F, 0x70},         {&Palette::BoxPrompt, 0x4F, 0x70},
    {&Palette::DialogFrame, 0x7F, 0x70},     {&Palette::DialogPrompt, 0x70, 0x70},
    {&Palette::DialogInput, 0x1F, 0x0F},     {&Palette::ProgressFrame, 0x7F, 0x70},
    {&Palette::ProgressText, 0x70, 0x70},    {&Palette::AboutFrame, 0x3F, 0x0F},
    {&Palette::AboutText, 0x30, 0x07},       {&Palette::ErrorLineText, 0x74, 0x0F},
    {&Palette::ErrorLineMark, 0x4F, 0x07},   {&Palette::SummaryText, 0x13, 0x07},
    {&Palette::TraceFrame, 0x3F, 0x0F},      {&Palette::TraceText, 0x30, 0x07},
    {&Palette::TraceHighlight, 0x1F, 0x70},  {&Palette::TraceBreakpoint, 0x4F, 0x0F},
    {&Palette::PickerField, 0x1F, 0x07},     {&Palette::PickerCursor, 0x2F, 0x0F},
    {&Palette::PickerList, 0x30, 0x70},      {&Palette::PickerFrame, 0x3F, 0x70},
    {&Palette::PickerText, 0x30, 0x70},      {&Palette::TraceHighlightBreakpoint, 0x1C, 0x7F},
    {&Palette::TraceChanged, 0x2F, 0x0F},
};
// Each role is one byte, so the size of Palette is the number of roles. Only the counts are
// compared; a role listed twice in place of another goes unnoticed.
static_assert(sizeof(kPaletteTable) / sizeof(kPaletteTable[0]) == sizeof(Palette),
              "every palette role has a table row");

// Writes one cell if it is on the page; any write clears the box mark.
inline void Put(Screen& s, int row, int col, uint8_t ch, uint8_t attr) {
  if (!TextPage::Inside(row, col)) return;
  s.page.At(row, col) = Cell{ch, attr, false};
}
inline void PutBox(Screen& s, int row, int col, uint8_t ch, uint8_t attr) {
  if (!TextPage::Inside(row, col)) return;
  s.page.At(row, col) = Cell{ch, attr, true};
}
}  // namespace

void SetupPalette(Screen& s, bool colour) {
  s.colour = colour;
  for (const auto& e : kPaletteTable) s.pal.*e.role = colour ? e.colour : e.mono;
}

void PutText(Screen& s, int row, int col, const char* text, uint8_t attr) {
  for (int i = 0; text[i] != 0; ++i) Put(s, row, col + i, static_cast<uint8_t>(text[i]), attr);
}

void PutCounted(Screen& s, int row, int col, const char* chars, int count, uint8_t attr) {
  for (int i = 0; i < count; ++i) Put(s, row, col + i, static_cast<uint8_t>(chars[i]), attr);
}

// Keeps each cell's attribute, so text can be replaced without disturbing the colours already on
// the row.
void PutChars(Screen& s, int row, int col, const char* chars, int count) {
  for (int i = 0; i < count; ++i) {
    if (!TextPage::Inside(row, col + i)) continue;
    Cell& c = s.page.At(row, col + i);
    c.ch = static_cast<uint8_t>(chars[i]);
    c.box = false;
  }
}

void PutMarked(Screen& s, int row, int col, const char* text, uint8_t normalAttr, uint8_t hotAttr) {
  uint8_t attr = normalAttr;
  for (int i = 0; text[i] != 0; ++i) {
    if (text[i] == '@') {
      // Each "@" flips the colour and takes no column, since only a written character advances
      // col.
      attr = attr == normalAttr ? hotAttr : normalAttr;
      continue;
    }
    Put(s, row, col++, static_cast<uint8_t>(text[i]), attr);
  }
}

// Leaves the character and the box mark alone, which lets a shadow recolour cells without erasing
// them.
void SetAttr(Screen& s, int row, int col, uint8_t attr) {
  if (TextPage::Inside(row, col)) s.page.At(row, col).attr = attr;
}

void FillCells(Screen& s, int row, int col, int count, uint8_t ch, uint8_t attr) {
  for (int i = 0; i < count; ++i) Put(s, row, col + i, ch, attr);
}

void FillBoxCells(Screen& s, int row, int col, int count, uint8_t ch, uint8_t attr) {
  for (int i = 0; i < count; ++i) PutBox(s, row, col + i, ch, attr);
}

void DrawFrame(Screen& s, int top, int left, int height, int width, const char* title,
               uint8_t fillAttr, uint8_t frameAttr, bool shadow, bool keepInside) {
  // width and height are distances between opposite sides: left 10 with width 20 uses columns 10
  // to 30, 21 cells.
  const int right = left + width;
  auto horizontal = [&](int row, uint8_t l, uint8_t r) {
    PutBox(s, row, left, l, frameAttr);
    for (int c = left + 1; c < right; ++c) PutBox(s, row, c, 0xCD, frameAttr);
    PutBox(s, row, right, r, frameAttr);
  };
  horizontal(top, 0xC9, 0xBB);
  if (title != nullptr && title[0] != 0) {
    // n counts the title with a space on each side. With left 10, width 20 and a title of 4, n is
    // 6, c is 10 + 15 / 2 = 17, and the letters stand in columns 18 to 21.
    int n = static_cast<int>(std::strlen(title)) + 2;
    int c = left + (width - n + 1) / 2;
    Put(s, top, c, ' ', frameAttr);
    PutText(s, top, c + 1, title, frameAttr);
    Put(s, top, c + n - 1, ' ', frameAttr);
  }
  for (int r = top + 1; r < top + height; ++r) {
    PutBox(s, r, left, 0xBA, frameAttr);
    if (!keepInside) FillCells(s, r, left + 1, width - 1, ' ', fillAttr);
    PutBox(s, r, right, 0xBA, frameAttr);
    if (shadow) {
      SetAttr(s, r, right + 1, kShadowAttr);
      SetAttr(s, r, right + 2, kShadowAttr);
    }
  }
  horizontal(top + height, 0xC8, 0xBC);
  if (shadow) {
    SetAttr(s, top + height, right + 1, kShadowAttr);
    SetAttr(s, top + height, right + 2, kShadowAttr);
    for (int c = left + 2; c <= right + 2; ++c) SetAttr(s, top + height + 1, c, kShadowAttr);
  }
}

namespace {
// Junction codes: [style double?][end: 0 first, 1 last, 2 between][0 crosses a
// single line, 1 a double line, 2 nothing].
constexpr uint8_t kHorizontalJoin[2][3][3] = {
    {{0xC3, 0xC7, 0xC4}, {0xB4, 0xB6, 0xC4}, {0xC5, 0xD7, 0xC4}},
    {{0xC6, 0xCC, 0xCD}, {0xB5, 0xB9, 0xCD}, {0xD8, 0xCE, 0xCD}},
};
constexpr uint8_t kVerticalJoin[2][3][3] = {
    {{0xC2, 0xD1, 0xB3}, {0xC1, 0xCF, 0xB3}, {0xC5, 0xD8, 0xB3}},
    {{0xD2, 0xCB, 0xBA}, {0xD0, 0xCA, 0xBA}, {0xD7, 0xCE, 0xBA}},
};

// What a line-drawing cell already holds: a vertical stroke (0 single, 1
// double, 2 none), and a horizontal stroke to its left or right.
int VerticalStroke(uint8_t ch) {
  // Corners and codes with a stroke only up or only down, such as 0xC2, count as none.
  switch (ch) {
    case 0xB3: case 0xB4: case 0xC3: case 0xC5: case 0xB5: case 0xC6: case 0xD8:
      return 0;
    case 0xBA: case 0xB6: case 0xC7: case 0xD7: case 0xB9: case 0xCC: case 0xCE:
      return 1;
    default:
      return 2;
  }
}
bool StrokeToTheLeft(uint8_t ch) {
  switch (ch) {
    case 0xC4: case 0xCD: case 0xB4: case 0xC5: case 0xB6: case 0xD7: case 0xB5: case 0xD8:
    case 0xB9: case 0xCE:
      return true;
    default:
      return false;
  }
}
bool StrokeToTheRight(uint8_t ch) {
  switch (ch) {
    case 0xC4: case 0xCD: case 0xC3: case 0xC5: case 0xC7: case 0xD7: case 0xC6: case 0xD8:
    case 0xCC: case 0xCE:
      return true;
    default:
      return false;
  }
}
}  // namespace

// An end of the line that meets a junction already there (another line's end
// on the same row) becomes a crossing, not a plain line.
void JoinHorizontal(Screen& s, int row, int left, int right, int style, uint8_t attr) {
  const int st = style == 1 ? 0 : 1;
  for (int c = left; c <= right; ++c) {
    if (!TextPage::Inside(row, c)) continue;
    const Cell& cell = s.page.At(row, c);
    const uint8_t old = cell.ch;
    // The junctions count only where a line primitive drew them: the same
    // codes are letters in code page 857.
    const bool junction = cell.box || old == 0xB3 || old == 0xBA;
    int cross = junction ? VerticalStroke(old) : 2;
    int pos = c == left ? 0 : c == right ? 1 : 2;
    // If a marked 0xB6 stands at the left end, another line already arrives there from the left.
    // pos becomes 2, and a single line then gives 0xD7 instead of 0xC7.
    if (cell.box && ((pos == 0 && StrokeToTheLeft(old)) || (pos == 1 && StrokeToTheRight(old)))) {
      pos = 2;
    }
    // A single line that starts on a double side 0xBA takes [0][0][1], 0xC7; one that ends there
    // takes [0][1][1], 0xB6.
    PutBox(s, row, c, kHorizontalJoin[st][pos][cross], attr);
  }
}

void JoinVertical(Screen& s, int column, int top, int bottom, int style, uint8_t attr) {
  const int st = style == 1 ? 0 : 1;
  for (int r = top; r <= bottom; ++r) {
    if (!TextPage::Inside(r, column)) continue;
    uint8_t old = s.page.At(r, column).ch;
    // Only the plain strokes 0xC4 and 0xCD count here; an existing junction is replaced as if the
    // cell were empty. In a grid, draw the verticals first and then the horizontals, which do
    // recognise what they cross.
    int cross = old == 0xC4 ? 0 : old == 0xCD ? 1 : 2;
    int pos = r == top ? 0 : r == bottom ? 1 : 2;
    PutBox(s, r, column, kVerticalJoin[st][pos][cross], attr);
  }
}

void StatusHint(Screen& s, const char* text, uint8_t attr) {
  const int row = s.lastRow;
  FillCells(s, row, 0, TextPage::kCols, ' ', attr);
  int n = static_cast<int>(std::strlen(text));
  // 77 is what remains of 80 columns when the text starts at column 3.
  if (n > 77) n = 77;
  PutCounted(s, row, 3, text, n, attr);
}

// Keeps the end of the text: "abcdefghij" at width 6 becomes "...hij". A text that fits is
// returned unchanged. For longer ones width must be at least 3, because width - 3 is unsigned and
// would wrap.
std::string ShortenFromFront(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  return "..." + text.substr(text.size() - (width - 3));
}

// Only stored; the terminal gets the position at the next Present, whereas SetCursorShape tells it
// at once.
void SetCursor(Screen& s, int row, int col) {
  s.cursorRow = row;
  s.cursorCol = col;
}

void SetCursorShape(Screen& s, bool insert) {
  s.insertShape = insert;
  if (s.term != nullptr) s.term->SetCursorShape(insert);
}

// Any count but 50 means 25 lines. Only the last row's number changes; the page is neither cleared
// nor redrawn.
void SetLineMode(Screen& s, int rows) {
  s.lastRow = static_cast<int16_t>(rows == 50 ? 49 : 24);
}

void Beep(Screen& s) {
  ++s.beeps;
  if (s.term != nullptr) s.term->Beep();
}

void Present(Screen& s) {
  if (s.term != nullptr) s.term->Present(s.page, s.lastRow, s.cursorRow, s.cursorCol);
}

// Clamps the range to the page and records what was really saved, for RestoreRows to use. A
// negative top becomes 0 with the count unchanged: top -1 and count 3 save rows 0 to 2. A start
// below the page gives count 0, and the return then comes before At is called with that row. The
// single copy relies on rows of 80 cells lying one after another.
void SaveRows(const Screen& s, int top, int count, SavedRows& out) {
  if (top < 0) top = 0;
  if (top + count > TextPage::kRows) count = TextPage::kRows - top;
  out.top = top;
  out.count = count < 0 ? 0 : count;
  if (out.count == 0) return;
  std::memcpy(out.cells, &s.page.At(top, 0), sizeof(Cell) * static_cast<size_t>(out.count) * 80);
}

void RestoreRows(Screen& s, const SavedRows& saved) {
  if (saved.count == 0) return;
  std::memcpy(&s.page.At(saved.top, 0), saved.cells,
              sizeof(Cell) * static_cast<size_t>(saved.count) * 80);
}

}  // namespace tz
