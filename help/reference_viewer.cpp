/*
 * Runs the instruction reference as two key loops in one fixed window: one scrolls the lines of an
 * entry, the other moves a selection over an index laid out in rows and columns. The two entry
 * points that take a processor key look up the processor first, then run the loops with the screen
 * saved around them. An entry opened from the index comes back to it; an entry opened directly
 * leads to the index only when its loop returns true. Both loops redraw the window before each
 * key, so a move just changes the selection or the top line and the next pass puts the view right.
 */
#include "help/reference_viewer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "core/reference.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "text/cp857.h"
#include "text/encode.h"
#include "text/letters.h"
#include "text/texts.h"

namespace tz {

namespace {

constexpr uint8_t kFrameAttr = 0x3F;     // bright white on cyan, as the help
constexpr uint8_t kTextAttr = 0x30;      // black on cyan
constexpr uint8_t kHeadingAttr = 0x3E;   // yellow on cyan
constexpr uint8_t kSelectedAttr = 0x1F;  // bright white on blue
constexpr uint8_t kKeysAttr = 0x3F;

// The window: the whole screen below the menu bar.
constexpr int kTop = 1, kLeft = 0, kWidth = 78;
// Capped at row 24, so a 50-line screen gets the same window as a 25-line one: 24 - 1 - 2 = 21
// text rows.
int TextRows(const Screen& s) {
  return std::min<int>(s.lastRow, 24) - kTop - 2;  // the last text row holds the keys
}

// The ASCII edition shows the reference's Turkish letters as it shows its own.
std::string Shown(std::string_view t) {
  // The replacement is byte for byte, so columns worked out from the unconverted text still hold.
  // A byte without an ASCII counterpart stays.
  std::string out(t);
  if (text::kTurkishLetters) return out;
  for (char& ch : out) {
    const char a = AsciiForTurkish(kCp857ToUnicode[static_cast<unsigned char>(ch)]);
    if (a != 0) ch = a;
  }
  return out;
}

// Row n counts from the first row inside the frame. Padding or cutting to the full width makes
// each row overwrite what the last pass left there.
void PutRow(Screen& s, int n, const std::string& text, uint8_t attr) {
  std::string row = Shown(text);
  row.resize(kWidth, ' ');
  PutCounted(s, kTop + 1 + n, kLeft + 1, row.data(), kWidth, attr);
}

void DrawWindow(Screen& s, const std::string& title, const char* keys) {
  DrawFrame(s, kTop, kLeft, TextRows(s) + 2, kWidth + 1, Shown(title).c_str(), kTextAttr,
            kFrameAttr, false, false);
  PutRow(s, TextRows(s), std::string(" ") + keys, kKeysAttr);
}

// Runs body with the rows it covers and the cursor kept aside.
template <typename Body>
void OverScreen(Kit& kit, Body body) {
  Screen& s = kit.screen;
  const CursorPos cur = GetCursor(s);
  // Allocated without throwing: when memory is short the user gets a message and body does not
  // run.
  std::unique_ptr<SavedRows> saved(new (std::nothrow) SavedRows);
  if (saved == nullptr) {
    MessageBox(kit, text::kHelpNoMemory);
    return;
  }
  HideCursor(s);
  SaveRows(s, 0, 25, *saved);
  body();
  RestoreRows(s, *saved);
  SetCursor(s, cur.row, cur.col);
}

// A cell of the index: an entry, where it stands.
struct IndexCell {
  // row is an index into IndexLayout::rows, not a screen row; width is the length of the text
  // without its padding.
  int row, col, width;
  // Points into the processor's own entries, which must stay in place while the layout is in use.
  const RefEntry* entry;
};

// rows and heading run in parallel, so a row pushed to one needs its flag pushed to the other.
struct IndexLayout {
  std::vector<std::string> rows;  // the text of every row
  std::vector<bool> heading;
  std::vector<IndexCell> cells;   // in reading order
};

// A page shows its title; other entries show their names joined, so the names A and B give "A/B".
std::string CellText(const RefEntry& e) {
  if (e.page) return e.title;
  std::string t;
  for (const std::string& n : e.names) t += (t.empty() ? "" : "/") + n;
  return t;
}

// Lays the entries out group by group in columns, then the pages one to a row under their own
// heading. A blank row goes before each heading but the first.
IndexLayout LayOutIndex(const RefProcessor& p) {
  IndexLayout l;
  auto heading = [&](const std::string& h) {
    if (!l.rows.empty()) {
      l.rows.emplace_back();
      l.heading.push_back(false);
    }
    l.rows.push_back(" " + h);
    l.heading.push_back(true);
  };
  // Cells start at columns 2, 17, 32, 47 and 62; the next would be 77, and 77 + 15 passes 78, so a
  // new row begins.
  constexpr int kCellWidth = 15;
  for (const std::string& g : RefGroups(p)) {
    heading(g);
    // Starting at the full width makes the first entry of the group open a row of its own under
    // the heading.
    int col = kWidth;
    for (const RefEntry& e : p.entries) {
      if (e.page || e.group != g) continue;
      if (col + kCellWidth > kWidth) {
        l.rows.emplace_back();
        l.heading.push_back(false);
        col = 2;
      }
      const std::string t = CellText(e);
      // A long text takes its length plus two: 20 characters at column 2 move the next cell to
      // column 24.
      const int w = std::max(kCellWidth, static_cast<int>(t.size()) + 2);
      std::string& row = l.rows.back();
      // The text before ended at least two cells short of col, so this only pads and never cuts.
      row.resize(static_cast<size_t>(col), ' ');
      row += t;
      l.cells.push_back({static_cast<int>(l.rows.size()) - 1, col, static_cast<int>(t.size()), &e});
      col += w;
    }
  }
  heading(text::kRefPagesHeading);
  for (const RefEntry& e : p.entries) {
    if (!e.page) continue;
    l.rows.push_back("  " + e.title);
    l.heading.push_back(false);
    l.cells.push_back({static_cast<int>(l.rows.size()) - 1, 2, static_cast<int>(e.title.size()), &e});
  }
  return l;
}

// The cell in another row nearest to a column.
int NearestInRow(const IndexLayout& l, int row, int col) {
  // Stays -1 for a row without cells, such as a heading or a blank row. At equal distance the
  // earlier cell wins.
  int best = -1;
  for (int i = 0; i < static_cast<int>(l.cells.size()); ++i) {
    if (l.cells[i].row != row) continue;
    if (best < 0 || std::abs(l.cells[i].col - col) < std::abs(l.cells[best].col - col)) best = i;
  }
  return best;
}

// Steps over rows without cells until one has some. At either end of the index it returns from, so
// the selection stays where it is.
int CellInRowFrom(const IndexLayout& l, int from, int step, int col) {
  for (int r = l.cells[from].row + step; r >= 0 && r < static_cast<int>(l.rows.size()); r += step) {
    const int c = NearestInRow(l, r, col);
    if (c >= 0) return c;
  }
  return from;
}

// Turkish letters become ASCII before the case is folded, so a typed letter and a name compare
// equal whichever form either has.
char Folded(char c) {
  const char a = AsciiForTurkish(kCp857ToUnicode[static_cast<unsigned char>(c)]);
  const char b = a != 0 ? a : c;
  return b >= 'a' && b <= 'z' ? static_cast<char>(b - 0x20) : b;
}

}  // namespace

bool ShowReferenceEntry(Kit& kit, const RefProcessor& p, const RefEntry& e, const std::string& title) {
  Screen& s = kit.screen;
  const std::vector<std::string> lines = RenderRefEntry(p, e, kWidth - 1);
  int top = 0;
  for (;;) {
    const int rows = TextRows(s);
    // 30 lines in 21 rows give 9, which puts the last line on the last row; a text that fits gives
    // 0 and does not scroll.
    const int maxTop = std::max(0, static_cast<int>(lines.size()) - rows);
    // The keys below may push top out of range; it is brought back here before anything is drawn.
    top = std::clamp(top, 0, maxTop);
    DrawWindow(s, title, text::kRefEntryKeys);
    for (int n = 0; n < rows; ++n) {
      const size_t i = static_cast<size_t>(top + n);
      // Tests the line, not the screen row, so the heading colour scrolls away with the first
      // line.
      const bool head = i == 0;
      PutRow(s, n, i < lines.size() ? lines[i] : std::string(), head ? kHeadingAttr : kTextAttr);
    }
    const uint8_t key = ReadKey(kit, kHelpNone);
    if (key == 27) return false;
    // Only a zero is followed by a scan code, which the next read fetches; other characters do
    // nothing here.
    if (key != 0) continue;
    switch (ReadKey(kit, kHelpNone)) {
      case scan::kUp:
        --top;
        break;
      case scan::kDown:
        ++top;
        break;
      case scan::kPgUp:
        // One row stays in view between pages: 21 rows move by 20.
        top -= rows - 1;
        break;
      case scan::kPgDn:
        top += rows - 1;
        break;
      case scan::kHome:
      case scan::kCtrlPgUp:
        top = 0;
        break;
      case scan::kEnd:
      case scan::kCtrlPgDn:
        top = maxTop;
        break;
      case scan::kShiftF1:
        return true;
      default:
        break;
    }
  }
}

void ShowReferenceIndex(Kit& kit, const RefProcessor& p, const RefEntry* selected,
                        const std::string& title) {
  Screen& s = kit.screen;
  const IndexLayout l = LayOutIndex(p);
  if (l.cells.empty()) return;
  // Stays on the first cell when selected is null or has no cell.
  int sel = 0;
  for (int i = 0; i < static_cast<int>(l.cells.size()); ++i) {
    if (l.cells[i].entry == selected) sel = i;
  }
  int top = 0;
  for (;;) {
    const int rows = TextRows(s) - 1;  // the last row above the keys: the summary
    // The layout no longer changes, so c stays valid and keeps the old cell while sel moves on.
    const IndexCell& c = l.cells[static_cast<size_t>(sel)];
    // Scrolling up to a cell right under a heading brings the heading into view too.
    if (c.row < top) top = c.row > 0 && l.heading[static_cast<size_t>(c.row - 1)] ? c.row - 1 : c.row;
    // Puts the cell on the last row: with 20 rows and the cell in row 25, top becomes 6.
    if (c.row >= top + rows) top = c.row - rows + 1;
    DrawWindow(s, title, text::kRefIndexKeys);
    for (int n = 0; n < rows; ++n) {
      const size_t i = static_cast<size_t>(top + n);
      if (i >= l.rows.size()) {
        PutRow(s, n, std::string(), kTextAttr);
        continue;
      }
      PutRow(s, n, l.rows[i], l.heading[i] ? kHeadingAttr : kTextAttr);
      if (static_cast<int>(i) == c.row) {
        // The bar reaches one cell beyond the text on both sides. It must follow PutRow, which
        // sets the colour of the whole row.
        for (int k = -1; k <= c.width; ++k) SetAttr(s, kTop + 1 + n, kLeft + 1 + c.col + k, kSelectedAttr);
      }
    }
    PutRow(s, rows, " " + (c.entry->page ? std::string() : c.entry->summary), kHeadingAttr);
    const uint8_t key = ReadKey(kit, kHelpNone);
    if (key == 27) return;
    if (key == 13) {
      // Esc or Shift-F1 in the entry both come back here.
      ShowReferenceEntry(kit, p, *c.entry, title);
      continue;
    }
    if (key != 0) {
      // A letter: the next entry that begins with it.
      const char want = Folded(static_cast<char>(key));
      const int n = static_cast<int>(l.cells.size());
      // The search begins after the selection and wraps, so pressing a letter again walks through
      // its entries; with 10 cells and sel 8 it tries 9, 0, 1 and so on, 8 last. Pages are passed
      // over.
      for (int k = 1; k <= n; ++k) {
        const int i = (sel + k) % n;
        const RefEntry& e = *l.cells[static_cast<size_t>(i)].entry;
        if (!e.page && Folded(e.names[0][0]) == want) {
          sel = i;
          break;
        }
      }
      continue;
    }
    const int last = static_cast<int>(l.cells.size()) - 1;
    switch (ReadKey(kit, kHelpNone)) {
      case scan::kLeft:
        sel = std::max(0, sel - 1);
        break;
      case scan::kRight:
        sel = std::min(last, sel + 1);
        break;
      case scan::kUp:
        sel = CellInRowFrom(l, sel, -1, c.col);
        break;
      case scan::kDown:
        sel = CellInRowFrom(l, sel, 1, c.col);
        break;
      case scan::kPgUp:
        // Each step goes to the next row that has cells and aims at the column where paging began,
        // so uneven rows do not make the selection drift sideways.
        for (int k = 0; k < rows - 1; ++k) sel = CellInRowFrom(l, sel, -1, c.col);
        break;
      case scan::kPgDn:
        for (int k = 0; k < rows - 1; ++k) sel = CellInRowFrom(l, sel, 1, c.col);
        break;
      case scan::kHome:
      case scan::kCtrlPgUp:
        sel = 0;
        break;
      case scan::kEnd:
      case scan::kCtrlPgDn:
        sel = last;
        break;
      default:
        break;
    }
  }
}

void ShowReferenceFor(Kit& kit, std::string_view processorKey, std::string_view word,
                      const std::string& title) {
  const RefProcessor* p = FindRefProcessor(InstructionReference(), processorKey);
  if (p == nullptr) {
    MessageBox(kit, text::kRefMissing);
    return;
  }
  const RefEntry* e = FindRefEntry(*p, word);
  OverScreen(kit, [&] {
    // Without an entry the index opens at once, on its first cell. Esc in the entry closes
    // everything; Shift-F1 goes on to the index with that entry selected.
    if (e == nullptr || ShowReferenceEntry(kit, *p, *e, title)) ShowReferenceIndex(kit, *p, e, title);
  });
}

void ShowReferenceIndexFor(Kit& kit, std::string_view processorKey, const std::string& title) {
  const RefProcessor* p = FindRefProcessor(InstructionReference(), processorKey);
  if (p == nullptr) {
    MessageBox(kit, text::kRefMissing);
    return;
  }
  OverScreen(kit, [&] { ShowReferenceIndex(kit, *p, nullptr, title); });
}

}  // namespace tz
