/*
 * Holds the rows of the pull-down menus and runs them over the screen page. BuildMenus joins the
 * constant rows with run-time texts into MenuTables, which the engine reads through MenuOf.
 * RunMenu loops: DrawDropDown paints the current menu and settles the selection, ReadKey brings a
 * key, and the key moves the selection, switches menus or ends the loop. A chosen item reaches
 * MenuState::perform through PerformSelected, in the interactive case after the covered rows have
 * been put back.
 */
#include "kit/menu.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include <memory>
#include <new>

#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "platform/key_decode.h"
#include "text/encode.h"
#include "text/letters.h"
#include "text/texts.h"

namespace tz {

namespace {

using C = MenuCommandId;
using namespace text;

// The null hint is what makes a row a separator: Skipped tests the hint, not the command.
#define TZ_SEPARATOR(sep) \
  { &sep, nullptr, C::kNone, false }

// The editor's menus.
constexpr MenuItem kFileItems[] = {
    {&kMenuFileNew, &kHintFileNew, C::kNewSource, false},
    {&kMenuFileLoad, &kHintFileLoad, C::kLoadSource, false},
    {&kMenuFileSave, &kHintFileSave, C::kSaveSource, false},
    {&kMenuFileSaveAs, &kHintFileSaveAs, C::kSaveSourceAs, false},
    TZ_SEPARATOR(kMenuFileSeparator),
    {&kMenuFilePrint, &kHintFilePrint, C::kPrintListing, false},
    {&kMenuFileDownload, &kHintFileDownload, C::kDownloadSource, false},
    TZ_SEPARATOR(kMenuFileSeparator),
    {&kMenuFileChangeDir, &kHintFileChangeDir, C::kChangeDirectory, false},
    {&kMenuFileDosShell, &kHintFileDosShell, C::kDosShell, false},
    TZ_SEPARATOR(kMenuFileSeparator),
    {&kMenuFileExit, &kHintFileExitTail, C::kExit, false},  // hint: BuildMenus
};
// FindHotkey matches rows to the menu's hotkey string by index, so a row added, removed or moved
// here needs the same change in that string.
constexpr MenuItem kEditItems[] = {
    {&kMenuEditCut, &kHintEditCut, C::kCut, false},
    {&kMenuEditCopy, &kHintEditCopy, C::kCopy, false},
    {&kMenuEditPaste, &kHintEditPaste, C::kPaste, false},
    {&kMenuEditDelete, &kHintEditDelete, C::kDeleteBlock, false},
    TZ_SEPARATOR(kMenuEditSeparator),
    {&kMenuEditArrange, &kHintEditArrange, C::kArrangeColumns, false},
    {&kMenuEditCopySystem, &kHintEditCopySystem, C::kCopyToSystemClipboard, false},
    {&kMenuEditPasteSystem, &kHintEditPasteSystem, C::kPasteFromSystemClipboard, false},
};
// DERLE: these, a row per processor (BuildMenus), then the error walk.
constexpr MenuItem kCompileItems[] = {
    {&kMenuCompileAssemble, &kHintCompileAssemble, C::kAssemble, false},
    {&kMenuCompileToFile, &kHintCompileToFile, C::kAssembleToFile, true},
    {&kMenuCompileCheck, &kHintCompileCheck, C::kCheckExercise, false},
    TZ_SEPARATOR(kMenuCompileSeparator),
};
// kMenuCompileHotkeysTail needs one character for each row here, separator included, because
// BuildMenus appends it right after the processors' letters.
constexpr MenuItem kCompileTailItems[] = {
    TZ_SEPARATOR(kMenuCompileSeparator),
    {&kMenuCompilePrevError, &kHintCompilePrevError, C::kPreviousError, false},
    {&kMenuCompileNextError, &kHintCompileNextError, C::kNextError, false},
    {&kMenuCompileRefLine, &kHintCompileRefLine, C::kReferenceForLine, false},
    {&kMenuCompileRefIndex, &kHintCompileRefIndex, C::kReferenceIndex, false},
};
constexpr MenuItem kTraceItems[] = {
    {&kMenuTraceStack, &kHintTraceStack, C::kStackAddress, false},
    TZ_SEPARATOR(kMenuTraceSeparator),
    {&kMenuTraceSimulate, &kHintTraceSimulate, C::kAssembleAndTrace, false},
};
constexpr MenuItem kOptionsItems[] = {
    {&kMenuOptionsLines, &kHintOptionsLines, C::kToggleLineMode, false},
};

// The trace screen's menus.
constexpr MenuItem kTFileItems[] = {
    {&kTMenuFileLoadMachine, &kTHintFileLoadMachine, C::kTraceLoadMachine, true},
    {&kTMenuFileSaveMachine, &kTHintFileSaveMachine, C::kTraceSaveMachine, true},
    {&kTMenuFileLoadBinary, &kTHintFileLoadBinary, C::kTraceLoadBinary, true},
    TZ_SEPARATOR(kTMenuFileSeparator),
    {&kTMenuFileDosShell, &kTHintFileDosShell, C::kTraceDosShell, false},
    {&kTMenuFileExit, &kHintFileExitTail, C::kExit, false},  // hint: BuildMenus
};
constexpr MenuItem kTCompileItems[] = {
    {&kTMenuCompileRecompile, &kTHintCompileRecompile, C::kTraceRecompile, false},
    {&kTMenuCompileBackToEditor, &kTHintCompileBackToEditor, C::kTraceBackToEditor, false},
};
constexpr MenuItem kTViewItems[] = {
    {&kTMenuViewSource, &kTHintViewSource, C::kTraceShowSource, false},
    {&kTMenuViewMemory, &kTHintViewMemory, C::kTraceShowMemory, true},
    TZ_SEPARATOR(kTMenuViewSeparator),
    {&kTMenuViewRefLine, &kTHintViewRefLine, C::kTraceReferenceForLine, false},
    {&kTMenuViewRefIndex, &kTHintViewRefIndex, C::kTraceReferenceIndex, false},
};
constexpr MenuItem kTWatchItems[] = {
    {&kTMenuWatchAdd, &kTHintWatchAdd, C::kTraceAddWatch, false},
    {&kTMenuWatchClear, &kTHintWatchClear, C::kTraceClearWatches, false},
    TZ_SEPARATOR(kTMenuWatchSeparator),
    {&kTMenuWatchBreakCursor, &kTHintWatchBreakCursor, C::kTraceBreakAtCursor, false},
    {&kTMenuWatchBreakAddress, &kTHintWatchBreakAddress, C::kTraceBreakAtAddress, false},
    {&kTMenuWatchBreakClear, &kTHintWatchBreakClear, C::kTraceClearBreakpoints, false},
    TZ_SEPARATOR(kTMenuWatchSeparator),
    {&kTMenuWatchOtherRegisters, &kTHintWatchOtherRegisters, C::kTraceOtherRegisters, false},
    {&kTMenuWatchExplain, &kTHintWatchExplain, C::kTraceExplainLine, false},
};
constexpr MenuItem kTRunItems[] = {
    {&kTMenuRunRun, &kTHintRunRun, C::kTraceRun, false},
    TZ_SEPARATOR(kTMenuRunSeparator),
    {&kTMenuRunStep, &kTHintRunStep, C::kTraceStepInstruction, false},
    {&kTMenuRunLine, &kTHintRunLine, C::kTraceStepLine, false},
    {&kTMenuRunToCursor, &kTHintRunToCursor, C::kTraceRunToCursor, false},
    TZ_SEPARATOR(kTMenuRunSeparator),
    {&kTMenuRunUndo, &kTHintRunUndo, C::kTraceUndo, false},
};
#undef TZ_SEPARATOR

template <size_t N>
constexpr uint8_t Count(const MenuItem (&)[N]) {
  return static_cast<uint8_t>(N);
}

// Column, bar column, title width, items, hotkeys. DOSYA and DERLE are
// completed by BuildMenus.
constexpr MenuDescriptor kMainMenus[kMenuCount] = {
    {2, 2, 5, kFileItems, Count(kFileItems), &kMenuFileHotkeys},
    {11, 11, 4, kEditItems, Count(kEditItems), &kMenuEditHotkeys},
    {19, 19, 5, kCompileItems, Count(kCompileItems), nullptr},
    {28, 28, 4, kTraceItems, Count(kTraceItems), &kMenuTraceHotkeys},
    {36, 36, 10, kOptionsItems, Count(kOptionsItems), &kMenuOptionsHotkeys},
};
// MenuForTurkishAltKey returns indices into this table and kMainMenus as plain numbers, so a menu
// that moves here must move there too.
constexpr MenuDescriptor kTraceMenus[kMenuCount] = {
    {2, 2, 5, kTFileItems, Count(kTFileItems), &kTMenuFileHotkeys},
    {11, 11, 5, kTCompileItems, Count(kTCompileItems), &kTMenuCompileHotkeys},
    {20, 20, 8, kTViewItems, Count(kTViewItems), &kTMenuViewHotkeys},
    {32, 32, 4, kTWatchItems, Count(kTWatchItems), &kTMenuWatchHotkeys},
    {40, 40, 8, kTRunItems, Count(kTRunItems), &kTMenuRunHotkeys},
};

// Characters of a text as shown, without the "@" marks.
int ShownLength(const char* text) {
  int n = 0;
  for (; *text != 0; ++text) n += *text != '@';
  return n;
}

// The items with the exit command's hint pointed at hint.
template <size_t N>
std::vector<MenuItem> WithExitHint(const MenuItem (&items)[N], const char* const* hint) {
  // The hint is known only at run time, so the constant rows are copied and the exit row gets the
  // address of a pointer. That pointer, not just its text, must outlive the returned rows.
  std::vector<MenuItem> out(std::begin(items), std::end(items));
  for (MenuItem& item : out) {
    if (item.command == C::kExit) item.hint = hint;
  }
  return out;
}

int FindHotkey(const MenuDescriptor& d, uint8_t key) {
  const char* keys = *d.hotkeys;
  for (int i = 0; i < d.itemCount && keys[i] != 0; ++i) {
    if (static_cast<uint8_t>(keys[i]) == key) return i;
  }
  return -1;
}

// Resets an out-of-range currentMenu to 0 before indexing with it, so the call can change the
// state. The reference belongs to the menu current at the call; fetch it again after a switch.
int8_t& Selected(MenuState& ms, MenuSetId set) {
  if (ms.currentMenu < 0 || ms.currentMenu >= kMenuCount) ms.currentMenu = 0;
  return ms.selected[static_cast<int>(set)][ms.currentMenu];
}

bool Skipped(const MenuState& ms, const MenuItem& item) {
  return item.hint == nullptr || MenuItemGreyed(ms, item);
}

// The open drop-down: what it covers, kept to be put back when it closes.
struct OpenDropDown {
  SavedRows saved;
  int16_t menu = -1;
};

// Adds delta to the attributes of the title in row 0, modulo 256, so the opposite delta restores
// them exactly. In colour 0x70 - 0x50 gives 0x20; in mono 0x07 - 0x97 wraps to 0x70. A title 5
// wide with barColumn 2 covers columns 2 to 8.
void AddToBarHighlight(Kit& kit, const MenuDescriptor& d, int delta) {
  Screen& s = kit.screen;
  for (int c = d.barColumn; c <= d.barColumn + d.titleWidth + 1; ++c) {
    if (!TextPage::Inside(0, c)) continue;
    Cell& cell = s.page.At(0, c);
    cell.attr = static_cast<uint8_t>(cell.attr + delta);
  }
}

// Does nothing when no menu is open. The title is undone separately because the saved rows start
// at row 1, below the bar.
void CloseDropDown(Kit& kit, const MenuState& ms, MenuSetId set, OpenDropDown& open) {
  if (open.menu < 0) return;
  RestoreRows(kit.screen, open.saved);
  AddToBarHighlight(kit, MenuOf(ms, set, open.menu), kit.screen.pal.MenuSelectShift);
  open.menu = -1;
}

// Repaints the whole drop-down on each call: frame in row 1, item i in row i + 2, lower frame in
// row n + 2, shadow in row n + 3. With 4 items that is rows 1 to 7. The selection is marked by
// subtracting from attributes, so without the full repaint the shift would add up from call to
// call.
void DrawDropDown(Kit& kit, MenuState& ms, MenuSetId set, OpenDropDown& open) {
  Screen& s = kit.screen;
  const Palette& p = s.pal;
  const int m = ms.currentMenu;
  const MenuDescriptor& d = MenuOf(ms, set, m);
  const int n = d.itemCount;
  const int c = d.column;
  // The first row sets the width for the whole menu, so the other rows must show as many
  // characters for their right sides to line up. w is the distance between the two side columns.
  const int w = ShownLength(*d.items[0].text) - 1;
  const bool rows25 = s.lastRow == 24;
  // The rows may be saved only on the first drawing: on a repaint they already hold the drop-down,
  // and closing would put that back.
  if (open.menu != m) {  // first drawing after opening or switching
    SaveRows(s, 1, n + 3, open.saved);
    AddToBarHighlight(kit, d, -p.MenuSelectShift);
    open.menu = static_cast<int16_t>(m);
  }
  auto sideShadow = [&](int row) {
    SetAttr(s, row, c + w + 1, kShadowAttr);
    if (rows25) SetAttr(s, row, c + w + 2, kShadowAttr);
  };
  auto horizontal = [&](int row, uint8_t left, uint8_t right) {
    FillCells(s, row, c, 1, left, p.MenuFrame);
    FillCells(s, row, c + 1, w - 1, 0xC4, p.MenuFrame);
    FillCells(s, row, c + w, 1, right, p.MenuFrame);
  };
  horizontal(1, 0xDA, 0xBF);
  for (int i = 0; i < n; ++i) {
    const MenuItem& item = d.items[i];
    const bool grey = MenuItemGreyed(ms, item);
    PutMarked(s, i + 2, c, *item.text, grey ? p.MenuDisabled : p.MenuItemText,
              grey ? p.MenuDisabled : p.MenuItemHotkey);
    SetAttr(s, i + 2, c, p.MenuItemText);
    SetAttr(s, i + 2, c + w, p.MenuItemText);
    sideShadow(i + 2);
  }
  int8_t& sel = Selected(ms, set);
  if (sel < 0 || sel >= n) sel = 0;
  // The remembered row may be grey by now, so the selection moves down to the next selectable one,
  // wrapping at the end. The bound of n steps ends the search when no row is selectable.
  for (int k = 0; k < n && Skipped(ms, d.items[sel]); ++k) sel = static_cast<int8_t>((sel + 1) % n);
  // Drawn before the highlight, so that values standing in the selected row get its shift too.
  if (ms.drawValues) ms.drawValues(s, set, m);
  horizontal(n + 2, 0xC0, 0xD9);
  sideShadow(n + 2);
  const int first = rows25 ? c + 2 : c + 1;
  for (int col = first; col <= first + w; ++col) SetAttr(s, n + 3, col, kShadowAttr);
  for (int col = c + 1; col <= c + w - 1; ++col) {
    if (!TextPage::Inside(sel + 2, col)) continue;
    Cell& cell = s.page.At(sel + 2, col);
    cell.attr = static_cast<uint8_t>(cell.attr - p.MenuSelectShift);
  }
  const char* const* hint = d.items[sel].hint;
  StatusHint(s, hint != nullptr ? *hint : "", p.MenuHint);
  FillCells(s, s.lastRow, 1, 1, 0xFE, kMenuMarkAttr);
}

// The Turkish Q keys of the titles' hotkeys.
int MenuForTurkishAltKey(MenuSetId set, uint8_t sc) {
  // Scan codes name key positions: kAltI and kAltC are the places of İ and Ç on the Turkish Q
  // keyboard. Their US places come from UsTitleKeys.
  switch (sc) {
    case scan::kAltD:
      return 0;
    case scan::kAltE:
      return 1;
    case scan::kAltI:
      return 3;
    default:
      break;
  }
  if (set == MenuSetId::kMain) {
    if (sc == scan::kAltR) return 2;
    if (sc == scan::kAltS) return 4;
  } else {
    if (sc == scan::kAltK) return 2;
    if (sc == scan::kAltC) return 4;
  }
  return -1;
}

// The US-layout key of each title's hotkey, read from the bar's "@" marks
// (the ASCII spelling of a Turkish letter); 0 where there is none.
void UsTitleKeys(MenuSetId set, uint8_t (&keys)[kMenuCount]) {
  const char* bar = set == MenuSetId::kMain ? text::kMenuBar : text::kTraceMenuBar;
  int title = 0;
  for (const char* p = bar; *p != 0 && title < kMenuCount; ++p) {
    if (*p != '@' || p[1] == 0) continue;
    const char32_t cp = kCp857ToUnicode[static_cast<uint8_t>(p[1])];
    const char ascii = cp < 0x80 ? static_cast<char>(cp) : AsciiForTurkish(cp);
    keys[title++] = UsLetterScan(ascii);
    p += 2;  // past the letter and the closing mark
  }
  for (; title < kMenuCount; ++title) keys[title] = 0;
}

// Moves the selection by step (+1 or -1), past separators and grey items.
void StepSelection(MenuState& ms, MenuSetId set, int step) {
  const MenuDescriptor& d = MenuOf(ms, set, ms.currentMenu);
  const int n = d.itemCount;
  int8_t& sel = Selected(ms, set);
  // Adding n keeps the remainder from going negative: from row 0 of 5, step -1 gives (0 - 1 + 5) %
  // 5 = 4. If no other row is selectable, the last step comes back to the start.
  int i = sel;
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    if (!Skipped(ms, d.items[i])) break;
  }
  sel = static_cast<int8_t>(i);
}

}  // namespace

// Builds the menus with no processors at once, so that DERLE, whose hotkeys are null in
// kMainMenus, has a usable descriptor before the application supplies its rows.
MenuTables::MenuTables() {
  BuildMenus(*this, {}, "");
}

// Each stage takes addresses from the one before: strings, pointers to their characters, items
// with the addresses of those pointers, descriptors with the address of the items. A container
// must therefore have its final size before an address in it is taken. Processor texts are copied,
// but hint pointers are kept as given, so the hint strings must outlive the tables. A rebuild can
// invalidate MenuItem references obtained earlier.
void BuildMenus(MenuTables& t, const std::vector<ProcessorMenuRow>& processors,
                const std::string& exitHint) {
  t.exitHint = exitHint;
  t.exitHintPointer = t.exitHint.c_str();
  t.mainFile = WithExitHint(kFileItems, &t.exitHintPointer);
  t.traceFile = WithExitHint(kTFileItems, &t.exitHintPointer);

  // A processor's row: the frame and width of DERLE's first row around its
  // text; its hotkey is its marked letter.
  const char* first = kCompileItems[0].text[0];
  const size_t firstLength = std::strlen(first);
  const int width = ShownLength(first);
  const size_t n = processors.size();
  t.rowTexts.assign(n, std::string());
  t.rowTextPointers.assign(n, nullptr);
  t.rowHints.assign(n, nullptr);
  t.compileHotkeys = kMenuCompileHotkeysHead;
  for (size_t i = 0; i < n; ++i) {
    // If DERLE's first row shows 20 characters, the text "@A@BC" shows 3 and makes 5 with the
    // prefix; padding brings it to 19 and the closing side to 20. Nothing is cut, so a text may
    // show at most width - 3 characters.
    std::string row = std::string(1, first[0]) + " " + processors[i].text;
    while (ShownLength(row.c_str()) < width - 1) row += ' ';
    row += first[firstLength - 1];
    t.rowTexts[i] = std::move(row);
    t.rowTextPointers[i] = t.rowTexts[i].c_str();
    t.rowHints[i] = processors[i].hint;
    const char* mark = std::strchr(processors[i].text, '@');
    // A row without a marked letter still takes a place, as a space, so the letters after it stay
    // at their rows' indices.
    t.compileHotkeys += mark != nullptr && mark[1] != 0 ? mark[1] : ' ';
  }
  t.compileHotkeys += kMenuCompileHotkeysTail;
  t.compileHotkeysPointer = t.compileHotkeys.c_str();
  t.compile.assign(std::begin(kCompileItems), std::end(kCompileItems));
  for (size_t i = 0; i < n; ++i) {
    t.compile.push_back({&t.rowTextPointers[i], &t.rowHints[i], C::kUseProcessor, false,
                         static_cast<int16_t>(i)});
  }
  t.compile.insert(t.compile.end(), std::begin(kCompileTailItems), std::end(kCompileTailItems));

  for (int m = 0; m < kMenuCount; ++m) {
    t.main[m] = kMainMenus[m];
    t.trace[m] = kTraceMenus[m];
  }
  t.main[0].items = t.mainFile.data();
  t.trace[0].items = t.traceFile.data();
  t.main[2].items = t.compile.data();
  t.main[2].itemCount = static_cast<uint8_t>(t.compile.size());
  t.main[2].hotkeys = &t.compileHotkeysPointer;
}

const MenuDescriptor& MenuOf(const MenuState& ms, MenuSetId set, int menu) {
  if (menu < 0 || menu >= kMenuCount) menu = 0;
  return set == MenuSetId::kTrace ? ms.tables.trace[menu] : ms.tables.main[menu];
}

bool MenuItemGreyed(const MenuState& ms, const MenuItem& item) {
  // A callback that isn't set greys nothing. The first test applies to each command, the second
  // only to rows flagged as needing machine code.
  if (ms.unavailable && ms.unavailable(item.command)) return true;
  return item.needsMachineCode && ms.noMachineCode && ms.noMachineCode();
}

namespace {

// Performs the selected item of menu CurrentMenu of set.
void PerformSelected(MenuState& ms, MenuSetId set) {
  const MenuDescriptor& d = MenuOf(ms, set, ms.currentMenu);
  const int8_t sel = Selected(ms, set);
  if (sel < 0 || sel >= d.itemCount) return;
  if (ms.perform) ms.perform(set, d.items[sel]);
}

}  // namespace

void RunMenu(Kit& kit, MenuState& ms, uint8_t presetKey, MenuSetId set) {
  if (ms.currentMenu < 0 || ms.currentMenu >= kMenuCount) ms.currentMenu = 0;
  const CursorPos cur = GetCursor(kit.screen);
  if (presetKey != 0) {
    const int i = FindHotkey(MenuOf(ms, set, ms.currentMenu), presetKey);
    if (i < 0) return;
    Selected(ms, set) = static_cast<int8_t>(i);
    PerformSelected(ms, set);
    // Restored after the command here, so a cursor position the command set is replaced; the
    // interactive path restores it before the command.
    SetCursor(kit.screen, cur.row, cur.col);
    return;
  }
  std::unique_ptr<OpenDropDown> open;
  try {
    // Allocated before the cursor is hidden or a row covered, so the early return has nothing to
    // undo.
    open = std::make_unique<OpenDropDown>();
  } catch (const std::bad_alloc&) {
    MessageBox(kit, kNoMemoryForOperation);
    return;
  }
  HideCursor(kit.screen);
  auto close = [&]() {
    CloseDropDown(kit, ms, set, *open);
    SetCursor(kit.screen, cur.row, cur.col);
  };
  for (;;) {
    DrawDropDown(kit, ms, set, *open);
    const MenuDescriptor& d = MenuOf(ms, set, ms.currentMenu);
    uint8_t key = ReadKey(kit, kHelpMenu);
    if (key != 0) {
      key = ToUpperTr(*kit.letters, key);
      if (key == 13) {
        // Closing first puts the covered rows and the cursor back, so the command's own drawing
        // isn't overwritten by a later restore.
        close();
        PerformSelected(ms, set);
        return;
      }
      if (key == 27) {
        close();
        return;
      }
      // A space stands for a separator in the hotkey string, so that key must not be looked up.
      const int i = key == ' ' ? -1 : FindHotkey(d, key);
      if (i >= 0) {
        Selected(ms, set) = static_cast<int8_t>(i);
        close();
        PerformSelected(ms, set);
        return;
      }
      continue;
    }
    // For a keyboard key the first read has left the scan code in the queue, so this one returns
    // without waiting and needs no help context.
    const uint8_t sc = ReadKey(kit, kHelpNone);
    int next = -1;
    switch (sc) {
      case scan::kHome:
        Selected(ms, set) = 0;
        break;
      case scan::kEnd:
        Selected(ms, set) = static_cast<int8_t>(d.itemCount - 1);
        break;
      case scan::kUp:
        StepSelection(ms, set, -1);
        break;
      case scan::kDown:
        StepSelection(ms, set, +1);
        break;
      case scan::kLeft:
        next = (ms.currentMenu + kMenuCount - 1) % kMenuCount;
        break;
      case scan::kRight:
        next = (ms.currentMenu + 1) % kMenuCount;
        break;
      default:
        next = MenuForAltKey(set, sc);
        break;
    }
    if (next >= 0 && next != ms.currentMenu) {
      // The old drop-down must go before the new one is drawn: DrawDropDown overwrites open.saved
      // and would keep the old menu's cells as background.
      CloseDropDown(kit, ms, set, *open);
      ms.currentMenu = static_cast<int16_t>(next);
    }
  }
}

int MenuForAltKey(MenuSetId set, uint8_t sc) {
  const int turkish = MenuForTurkishAltKey(set, sc);
  if (turkish >= 0) return turkish;
  uint8_t keys[kMenuCount];
  UsTitleKeys(set, keys);
  int found = -1;
  for (int i = 0; i < kMenuCount; ++i) {
    // Testing sc for 0 keeps it from matching titles that have no US key.
    if (keys[i] != sc || sc == 0) continue;
    if (found >= 0) return -1;  // two titles share the key: neither takes it
    found = i;
  }
  return found;
}

void OpenMenu(Kit& kit, MenuState& ms, uint8_t presetKey, MenuSetId set) {
  Screen& s = kit.screen;
  Cell statusRow[TextPage::kCols];
  // RunMenu writes hints into this row and also runs the command, so what is put back is the row
  // from before the command.
  std::memcpy(statusRow, &s.page.At(s.lastRow, 0), sizeof statusRow);
  const int16_t row = s.lastRow;
  RunMenu(kit, ms, presetKey, set);
  // A command that changed the line mode has drawn its own screen.
  if (s.lastRow == row) std::memcpy(&s.page.At(s.lastRow, 0), statusRow, sizeof statusRow);
}

}  // namespace tz
