/*
 * Paints the editor screen and runs the key loop on it. RunEditor keeps the cursor inside the text
 * and the visible rows, then reads one key; EditorKey hands plain keys to the editor and extended
 * ones to ExtendedKey, which sends menu commands through ChooseCommand, so a shortcut and its menu
 * entry run the same code. The text, its cursor and its top line are shared through wb.core.text,
 * and the layout is worked out from the screen's lastRow. The loop ends only by an exception, such
 * as the ProgramExit that ExitProgram throws.
 */
#include "app/editor_screen.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_ui.h"
#include "kit/text_view.h"
#include "platform/posix.h"
#include "kit/keys.h"
#include "app/commands.h"
#include "kit/menu.h"
#include "app/workbench.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

std::string MakeTitle(Workbench& wb) {
  // Without a current directory (deleted under the program) no path is
  // relative to it: the title shows the whole path.
  std::string cwd;
  if (CurrentDirectory(cwd)) {
    cwd = Utf8ToCp857(cwd);
    // dir below keeps its trailing slash, so cwd needs one too; the root already ends in it and
    // gets no second.
    if (cwd.back() != '/') cwd += '/';
  }
  const std::string& path = wb.core.file.path;
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // With /home/a as current directory, /home/a/x.asm is shown as x.asm and /home/b/x.asm in full.
  // For a path without a slash, slash + 1 wraps round to 0, so the substring is the whole path.
  std::string title = dir == cwd ? path.substr(slash + 1) : path;
  if (const ProcessorDescriptor* p = CurrentProcessor(wb.core)) title += *p->titleSuffix;
  return ShortenFromFront(title, 73);
}

void DrawStatusLine(Workbench& wb) {
  Screen& s = wb.kit.screen;
  PutMarked(s, s.lastRow, 0, text::kStatusLine, s.pal.MenuBarText, s.pal.MenuBarHotkey);
}

// Tests the columns from the right, so the first bound reached names the field. A comment line
// counts as comment at every column.
const char* FieldName(const SourceText& t) {
  const int c = t.cursorColumn;
  if (t.IsCommentLine(t.cursorLine) || c >= kCommentColumn) return text::kFieldComment;
  if (c >= kOperandColumn) return text::kFieldOperand;
  if (c >= kMnemonicColumn) return text::kFieldMnemonic;
  return text::kFieldLabel;
}

void DrawCursorPlace(Workbench& wb) {
  Screen& s = wb.kit.screen;
  const SourceText& t = wb.core.text;
  // The right end of the frame's bottom border, clear of the text.
  constexpr int kFirst = 46;
  constexpr int kLast = 74;  // under the help window when one is open
  const int row = s.lastRow - 1;
  // The border is redrawn over the whole stretch first, or a shorter text would leave the start of
  // a longer one standing.
  FillBoxCells(s, row, kFirst, kLast - kFirst + 1, 0xCD, s.pal.EditorFrame);
  char place[64];
  std::snprintf(place, sizeof place, text::kCursorPlace, t.cursorLine + 1, t.cursorColumn + 1,
                FieldName(t));
  const int n = static_cast<int>(std::strlen(place));
  // Right-aligned: 12 characters start at column 63 and end at 74. The text has to fit the 29
  // cells from kFirst to kLast, since only those are wiped.
  PutText(s, row, kLast + 1 - n, place, s.pal.EditorFrame);
}

void DrawEditorScreen(Workbench& wb) {
  Screen& s = wb.kit.screen;
  const int r = s.lastRow;
  PutMarked(s, 0, 0, text::kMenuBar, s.pal.MenuBarText, s.pal.MenuBarHotkey);
  std::string title = MakeTitle(wb);
  // With lastRow 24 the frame runs from row 1 to row 23, between the menu bar on row 0 and the
  // status line on row 24. RunEditor's scrolling counts on this layout.
  DrawFrame(s, 1, 0, r - 2, 79, title.c_str(), s.pal.EditorFill, s.pal.EditorFrame, false, true);
  DrawStatusLine(wb);
  RedrawText(wb.kit.screen, wb.core.text, wb.core.text.topLine);
}

// The divide row depends on lastRow, so the line mode has to be set before this is called. Every
// divide row gets the same value, and the watches are dropped.
void ResetTraceLayout(Workbench& wb) {
  int16_t row = wb.kit.screen.lastRow == 24 ? 19 : 40;
  for (auto& d : wb.trace.divideRow) d = row;
  wb.trace.watchCount = 0;
}

void ShowAboutBox(Workbench& wb) {
  Screen& s = wb.kit.screen;
  HideCursor(s);
  DrawFrame(s, 2, 8, 20, 63, nullptr, s.pal.AboutText, s.pal.AboutFrame, true, false);
  const uint8_t a = s.pal.AboutText;
  PutText(s, 3, 29, text::kAboutTitle, a);
  const std::string cpus = JoinProcessorTexts(
      wb.core, [](const ProcessorDescriptor& p) { return *p.fullName; }, text::kListSeparator,
      text::kListSeparator);
  PutText(s, 5, 29, cpus.c_str(), a);
  PutText(s, 6, 34, text::kAboutVersion, a);
  const char* const lines[] = {text::kAboutLine1, text::kAboutLine2, text::kAboutLine3,
                               text::kAboutLine4, text::kAboutLine5, text::kAboutLine6,
                               text::kAboutLine7, text::kAboutLine8, text::kAboutLine9,
                               text::kAboutLine10};
  // One row for each entry of lines, in the same order; rows 12 and 16 are left out to part the
  // groups. The loop's count of 10 has to follow both arrays.
  const int rows[] = {8, 9, 10, 11, 13, 14, 15, 17, 18, 19};
  for (int i = 0; i < 10; ++i) PutText(s, rows[i], 11, lines[i], a);
  PutText(s, 21, 47, text::kAboutCredit, a);
  PutText(s, 21, 13, text::kAboutHelpKey, a);
  // An extended key arrives as 0 and then its scan code. The second read takes that code, or the
  // editor loop would get it as a key of its own.
  if (ReadKey(wb.kit, kHelpAbout) == 0) ReadKey(wb.kit, kHelpNone);
}

namespace {
// Hotkeys that the ASCII edition spells without Turkish letters.
uint8_t HotkeyU() {
  return static_cast<uint8_t>(text::kHotkeyLoad[0]);
}
uint8_t HotkeyC() {
  return static_cast<uint8_t>(text::kHotkeyExit[0]);
}

// A command is named by its menu number and the hotkey letter of its entry there; a hotkey of 0
// opens the menu instead. The letters have to match the menu tables, so changing an entry's hotkey
// means changing it here too.
void ExtendedKey(Workbench& wb, uint8_t sc) {
  const bool shift = ShiftHeld(wb.kit);
  switch (sc) {
    case scan::kLeft:
    case scan::kRight:
    case scan::kUp:
    case scan::kDown:
    case scan::kPgUp:
    case scan::kPgDn:
    case scan::kHome:
    case scan::kEnd:
    case scan::kCtrlLeft:
    case scan::kCtrlRight:
    case scan::kCtrlHome:
    case scan::kCtrlEnd:
    case scan::kCtrlPgUp:
    case scan::kCtrlPgDn:
    case scan::kShiftTab:
      EditMotion(wb.Editor(), sc, shift);
      break;
    case scan::kIns:
      if (shift) {
        ChooseCommand(wb, 1, 'Y');
      } else {
        EditToggleInsert(wb.Editor());
      }
      break;
    case scan::kDel:
      if (shift) {
        ChooseCommand(wb, 1, 'E');
      } else {
        EditDelete(wb.Editor());
      }
      break;
    case scan::kCtrlIns:
      ChooseCommand(wb, 1, 'K');
      break;
    case scan::kCtrlDel:
      ChooseCommand(wb, 1, 'S');
      break;
    case scan::kPageCopy:
      ChooseCommand(wb, 1, 'P');
      break;
    case scan::kPagePaste:
      ChooseCommand(wb, 1, 'N');
      break;
    case scan::kF2:
      ChooseCommand(wb, 0, 'S');
      break;
    case scan::kF3:
      ChooseCommand(wb, 0, HotkeyU());
      break;
    // All four keys run the same menu entry in the editor; their separate meanings belong to the
    // trace screen.
    case scan::kF4:
    case scan::kF6:
    case scan::kF7:
    case scan::kF8:
      ChooseCommand(wb, 3, 'S');
      break;
    case scan::kF9:
      ChooseCommand(wb, 2, 'D');
      break;
    case scan::kF10:
    case scan::kAltD:
      ChooseCommand(wb, 0, 0);
      break;
    case scan::kAltE:
      ChooseCommand(wb, 1, 0);
      break;
    case scan::kAltR:
      ChooseCommand(wb, 2, 0);
      break;
    case scan::kAltI:
      ChooseCommand(wb, 3, 0);
      break;
    case scan::kAltS:
      ChooseCommand(wb, 4, 0);
      break;
    case scan::kAltX:
      ChooseCommand(wb, 0, HotkeyC());
      break;
    case scan::kAltF9:
      ChooseCommand(wb, 4, 'T');
      break;
    case scan::kAltF7:
      ChooseCommand(wb, 2, 'N');
      break;
    case scan::kAltF8:
      ChooseCommand(wb, 2, 'S');
      break;
    case scan::kCtrlF1:
      ChooseCommand(wb, 2, 'K');
      break;
    case scan::kShiftF1:
      ChooseCommand(wb, 2, 'L');
      break;
    default: {
      // The US-layout keys of the titles (Alt-I for İZLE).
      const int menu = MenuForAltKey(MenuSetId::kMain, sc);
      // A negative number means that no menu answers to this key; 0 is a valid menu.
      if (menu >= 0) ChooseCommand(wb, menu, 0);
      break;  // F5 and every other extended key: nothing
    }
  }
}
}  // namespace

// The row count decides first: 40 rows give false whatever the setting. With 60 rows only the
// exact text "25" gives false, and the null test has to come before strcmp.
bool FiftyLinesAtStart(int terminalRows, const char* setting) {
  return terminalRows >= 50 && (setting == nullptr || std::strcmp(setting, "25") != 0);
}

bool IsEditorCommandKey(uint8_t sc) {
  switch (sc) {
    case scan::kF2:
    case scan::kF3:
    case scan::kF4:
    case scan::kF6:
    case scan::kF7:
    case scan::kF8:
    case scan::kF10:
      return true;
    default:
      // Alt with a letter: the rows Q..P, A..L (with the Turkish Ş and İ
      // beside them) and Z..M.
      return (sc >= 0x10 && sc <= 0x19) || (sc >= 0x1E && sc <= 0x28) || (sc >= 0x2C && sc <= 0x32);
  }
}

void EditorKey(Workbench& wb, uint8_t key) {
  if (key == 0) {
    // The 0 is only a prefix, so the scan code must be read here, before the loop reads its next
    // key.
    ExtendedKey(wb, ReadKey(wb.kit, kHelpNone));
    return;
  }
  switch (key) {
    case 8:
      EditBackspace(wb.Editor());
      break;
    case 9:
      EditTab(wb.Editor());
      break;
    case 13:
      EditEnter(wb.Editor());
      break;
    case 11:
      EditCtrlK(wb.Editor());
      break;
    default:
      // No upper bound: the Turkish letters of code page 857 lie above 0x7F and have to reach the
      // text as well.
      if (key >= 0x20) EditTypeChar(wb.Editor(), key);
      break;  // other control codes, Esc among them: ignored
  }
}

void RunEditor(Workbench& wb) {
  DrawEditorScreen(wb);
  if (wb.showAboutAtStart) {
    ShowAboutBox(wb);
    // Cleared so that the box appears once for a workbench; the redraw then removes it from the
    // screen.
    wb.showAboutAtStart = false;
    DrawEditorScreen(wb);
  }
  SourceText& t = wb.core.text;
  for (;;) {
    // Read again on each round, because a command may have switched the line mode.
    const int r = wb.kit.screen.lastRow;
    // A command may have left the text shorter than the cursor's line. This counts on lineCount
    // being at least 1; with 0 the cursor would land on line -1.
    if (t.cursorLine >= t.lineCount) t.cursorLine = static_cast<int16_t>(t.lineCount - 1);
    // The frame shows r - 3 lines, so the last visible one is topLine + r - 4. With lastRow 24,
    // topLine 5 and cursorLine 30, 30 is past 25 and topLine becomes 10, which puts the cursor on
    // the bottom row.
    if (t.cursorLine > t.topLine + (r - 4)) {
      t.topLine = static_cast<int16_t>(t.cursorLine - (r - 4));
      RedrawText(wb.kit.screen, wb.core.text, t.topLine);
    }
    if (t.cursorLine < t.topLine) {
      t.topLine = t.cursorLine;
      RedrawText(wb.kit.screen, wb.core.text, t.topLine);
    }
    DrawCursorPlace(wb);
    // Two rows down for the menu bar and the top border, one column in for the left border.
    SetCursor(wb.kit.screen, t.cursorLine - t.topLine + 2, t.cursorColumn + 1);
    EditorKey(wb, ReadKey(wb.kit, kHelpEditor));
  }
}

void ExitProgram(Workbench& wb, bool saveRecovery) {
  Screen& s = wb.kit.screen;
  for (int r = 0; r <= s.lastRow; ++r) FillCells(s, r, 0, TextPage::kCols, ' ', kBlankAttr);
  SetCursor(s, 0, 0);
  // Shown before the throw, since the loop that would go on drawing is left for good.
  Present(s);
  // Leaving from an error box is no orderly end: the work was not saved.
  throw ProgramExit{saveRecovery ? 1 : 0, saveRecovery};
}

}  // namespace tz
