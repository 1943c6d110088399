/*
 * Lets the user change registers, flags, stack and memory in place, and keeps the watch list. Each
 * of the four editors supplies a paint and an act function, and RunDataEditor runs the loop around
 * them. An editor does not call the next one: it leaves key codes in the session's pending queue
 * and returns, and the key loop reads them to run a key or open an editor. Selections live in
 * tv.trace.select, so a re-opened editor resumes where it was. New register and memory values come
 * through ChangeValue and are written only when it returns true.
 */
#include "trace/data_windows_ui.h"

#include <cstdio>
#include <cstring>

#include "core/core.h"
#include "core/hex_digit.h"
#include "core/symbols.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/kit.h"
#include "trace/trace_view_ui.h"
#include "text/texts.h"
#include "trace/trace_cpu_ui.h"

namespace tz {

namespace {

constexpr uint8_t kCtrlG = 7;

// A key read by an editor: a character, or 0 with the scan code.
struct EditorKey {
  uint8_t ch;
  uint8_t scan;
};

// What an editor does after a key.
enum class After { kStay, kReturn, kHandBack, kSwitch };

// Gives the key back to the key loop, which runs it and then re-opens the
// window with reopen.
void HandBack(const TraceView& tv, EditorKey key, uint8_t reopen) {
  // The queue is overwritten, not extended. A key without a character takes two entries, 0 and its
  // scan code, just as ReadKey delivers it, so the stack editor hands one back as 0, scan, 2.
  PendingKeys& p = CurrentSession(tv).pending;
  p.readPos = 0;
  if (key.ch == 0) {
    p.keys[0] = 0;
    p.keys[1] = key.scan;
    p.keys[2] = reopen;
    p.count = 3;
  } else {
    p.keys[0] = key.ch;
    p.keys[1] = reopen;
    p.count = 2;
  }
}

// Moves the keyboard to another window of the ring: the key loop opens it.
After SwitchTo(const TraceView& tv, uint8_t openKey) {
  PendingKeys& p = CurrentSession(tv).pending;
  p.readPos = 0;
  p.keys[0] = openKey;
  p.count = 1;
  return After::kSwitch;
}

// The frame every editor shares: focus taken, values refreshed, status line;
// then paint the selection, read a key, unpaint, act until the action leaves.
template <typename Paint, typename Act>
void RunDataEditor(const TraceView& tv, int statusVariant, int helpContext, uint8_t reopen,
                   Paint paintSelection, Act act) {
  Screen& s = tv.kit.screen;
  CurrentSession(tv).dataFocus = true;
  ShowTraceValues(tv);
  ShowTraceStatus(tv, statusVariant);
  for (;;) {
    HideCursor(s);
    // The highlight is on only while a key is awaited. It has to come off before act runs, because
    // paintSelection looks up the selection at the time of the call: once act had moved it, the
    // old cells would stay highlighted.
    paintSelection(s.pal.TraceHighlight);
    EditorKey key{ReadKey(tv.kit, helpContext), 0};
    if (key.ch == 0) key.scan = ReadKey(tv.kit, kHelpNone);
    paintSelection(s.pal.TraceText);
    // These two keys are dropped here: they neither reach act nor go back to the key loop.
    if (key.ch == 0 && (key.scan == scan::kF4 || key.scan == scan::kF5)) continue;
    // A typed hexadecimal digit opens the change-value dialog with the digit
    // already in its field.
    if (key.ch != ' ' && HexDigitValue(key.ch) >= 0 && reopen != kOpenFlags) {
      TUSEKLE(tv.kit, key.ch);
      key.ch = ' ';
    }
    switch (act(key)) {
      case After::kStay:
        break;
      case After::kReturn:
        return;
      case After::kSwitch:
        return;
      case After::kHandBack:
        HandBack(tv, key, reopen);
        return;
    }
  }
}

void PaintCells(Screen& s, int row, int first, int last, uint8_t attr) {
  for (int c = first; c <= last; ++c) SetAttr(s, row, c, attr);
}

}  // namespace

void RegisterEditor(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  DataWindowSelection& sel = tv.trace.select;
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  // The second page counts only if the processor has registers on it; otherwise the first page's
  // table is edited.
  const bool second = CurrentSession(tv).panelPage == 1 && cpu.pageRegisterCount > 0;
  const TraceRegisterRow* const rows = second ? cpu.pageRegisters : cpu.registers;
  const int rowCount = second ? cpu.pageRegisterCount : cpu.registerCount;
  // The row is remembered between visits and the tables differ in length: row 6 in a table of four
  // becomes row 3.
  if (sel.registerRow >= rowCount) sel.registerRow = static_cast<int16_t>(rowCount - 1);
  RunDataEditor(
      tv, 1, kHelpRegisters, kOpenRegisters,
      [&](uint8_t attr) { PaintCells(s, 2 + sel.registerRow, 70, 78, attr); },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          const TraceRegisterRow& reg = rows[sel.registerRow];
          uint16_t value = reg.read(tv.core);
          if (ChangeValue(tv, *reg.label, reg.size, value)) reg.write(tv.core, value);
          ShowTraceValues(tv);
          return After::kStay;
        }
        // The ring runs registers, flags, stack, memory. Its two ends, Shift-Tab here and Tab in
        // the memory editor, return without queuing a key.
        if (k.ch == 9) return SwitchTo(tv, kOpenFlags);
        if (k.ch == 0 && k.scan == scan::kShiftTab) return After::kReturn;
        if (k.ch == 0 && k.scan == scan::kUp) {
          if (sel.registerRow > 0) --sel.registerRow;
          return After::kStay;
        }
        if (k.ch == 0 && k.scan == scan::kDown) {
          if (sel.registerRow < rowCount - 1) ++sel.registerRow;
          return After::kStay;
        }
        return After::kHandBack;
      });
}

void FlagEditor(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  DataWindowSelection& sel = tv.trace.select;
  const ProcessorDescriptor& p = tv.processor;
  const int rows = FlagRows(tv);
  // The grid follows the panel: flag i at row i / 2, column i % 2.
  auto flagAt = [&](int row, int column) { return 2 * row + column; };
  // With five flags, row 2 column 1 would be flag 5, which does not exist, so Down from row 1
  // column 1 stays put. Both the movement keys and the Space branch rely on this test.
  auto exists = [&](int row, int column) {
    return row >= 0 && row < rows && column >= 0 && column < 2 &&
           flagAt(row, column) < p.flagCount;
  };
  if (!exists(sel.flagRow, sel.flagColumn)) {
    sel.flagRow = 0;
    sel.flagColumn = 0;
  }
  RunDataEditor(
      tv, 2, kHelpFlags, kOpenFlags,
      [&](uint8_t attr) {
        // Each flag is painted five cells wide, 70 to 74 or 74 to 78, so the two columns share
        // cell 74.
        PaintCells(s, FlagTopRow(tv) + sel.flagRow, 70 + 4 * sel.flagColumn,
                   74 + 4 * sel.flagColumn, attr);
      },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          // The complement stays in this panel: the Space handed back is
          // ignored by the key loop, Ctrl-A re-opens the panel.
          if (exists(sel.flagRow, sel.flagColumn)) {
            const ProcessorFlag& f = p.flags[flagAt(sel.flagRow, sel.flagColumn)];
            const ProcessorRegister& r = p.registers[f.registerIndex];
            // The exclusive-or flips just this flag's bits and keeps the rest of its register:
            // with mask 04, 15 becomes 11.
            r.write(tv.core, static_cast<uint16_t>(r.read(tv.core) ^ f.mask));
          }
          ShowTraceValues(tv);
          return After::kHandBack;
        }
        if (k.ch == 9) return SwitchTo(tv, kOpenStack);
        if (k.ch == 0) {
          switch (k.scan) {
            case scan::kShiftTab:
              return SwitchTo(tv, kOpenRegisters);
            case scan::kUp:
              if (sel.flagRow > 0) --sel.flagRow;
              return After::kStay;
            case scan::kDown:
              if (exists(sel.flagRow + 1, sel.flagColumn)) ++sel.flagRow;
              return After::kStay;
            case scan::kLeft:
              if (sel.flagColumn > 0) --sel.flagColumn;
              return After::kStay;
            case scan::kRight:
              if (exists(sel.flagRow, sel.flagColumn + 1)) ++sel.flagColumn;
              return After::kStay;
            default:
              break;
          }
        }
        return After::kHandBack;
      });
}

void StackEditor(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  DataWindowSelection& sel = tv.trace.select;
  const int top = StackTopRow(tv);
  const int span = StackSpan(tv);
  auto moveView = [&](int delta) {
    // Marks the view as moved for this drawing; the next painting of the selection clears the mark
    // again.
    sel.stackViewFixed = true;
    sel.stackViewStart = Wrap(sel.stackViewStart + delta);
    DrawStackWindow(tv);
  };
  RunDataEditor(
      tv, 3, kHelpStack, kOpenStack,
      [&](uint8_t attr) {
        // A view moved by the arrow or page keys lasts until the next refresh.
        sel.stackViewFixed = false;
        PaintCells(s, top + sel.stackRow, 70, 78, attr);
      },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          // Addresses fall from top to bottom. With a span of 5 and a start of 0100, row 0 is 0105
          // and row 5 is 0100.
          const uint16_t a = Wrap(sel.stackViewStart + span - sel.stackRow);
          char label[40];
          std::snprintf(label, sizeof label, text::kStackCellLabel, a);
          uint16_t value = tv.core.Memory()[a];
          if (ChangeValue(tv, label, 1, value)) tv.core.Memory()[a] = static_cast<uint8_t>(value);
          // Painting the selection cleared this, so it is set again before the refresh to keep a
          // moved view, and the cell just edited, in place.
          sel.stackViewFixed = true;
          ShowTraceValues(tv);
          return After::kStay;
        }
        if (k.ch == 9) return SwitchTo(tv, kOpenMemory);
        if (k.ch == kCtrlG) {
          sel.stackViewFixed = true;
          // The address entered becomes the view's start, which is the bottom row, so the
          // selection goes there: start + span - span = start.
          if (GoToDialog(tv, sel.stackViewStart)) sel.stackRow = static_cast<int16_t>(span);
          ShowTraceValues(tv);
          return After::kStay;
        }
        if (k.ch == 0) {
          switch (k.scan) {
            case scan::kShiftTab:
              return SwitchTo(tv, kOpenFlags);
            case scan::kUp:
              if (sel.stackRow > 0) {
                --sel.stackRow;
              } else {
                // At the top edge the selection stays and the view moves one address higher; Down
                // at the bottom edge does the opposite.
                moveView(1);
              }
              return After::kStay;
            case scan::kDown:
              if (sel.stackRow < span) {
                ++sel.stackRow;
              } else {
                moveView(-1);
              }
              return After::kStay;
            case scan::kPgUp:
              // The window holds span + 1 rows, so a page step leaves one row in common with the
              // view before.
              moveView(span);
              return After::kStay;
            case scan::kPgDn:
              moveView(-span);
              return After::kStay;
            default:
              break;
          }
        }
        return After::kHandBack;
      });
}

void MemoryEditor(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  DataWindowSelection& sel = tv.trace.select;
  // A reference, so scrolling and the go-to dialog change the window's start directly.
  uint16_t& start = tv.trace.memoryWindowStart;
  auto up = [&]() {
    if (sel.memoryRow > 0) {
      --sel.memoryRow;
    } else {
      // A line is eight bytes, so scrolling moves by 8 and each column keeps its place in the
      // line.
      start = Wrap(start - 8);
      DrawMemoryWindow(tv);
    }
  };
  auto down = [&]() {
    if (sel.memoryRow < DataRows(tv) - 1) {
      ++sel.memoryRow;
    } else {
      start = Wrap(start + 8);
      DrawMemoryWindow(tv);
    }
  };
  RunDataEditor(
      tv, 3, kHelpMemory, kOpenMemory,
      [&](uint8_t attr) {
        const int row = SplitRow(tv) + 1 + sel.memoryRow;
        // Two digits and a gap for each byte: column 0 covers cells 36 and 37, column 7 covers 57
        // and 58.
        PaintCells(s, row, 36 + 3 * sel.memoryColumn, 37 + 3 * sel.memoryColumn, attr);
      },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          // With a start of 0200, row 2 and column 5 give 0200 + 16 + 5 = 0215.
          const uint16_t a = Wrap(start + 8 * sel.memoryRow + sel.memoryColumn);
          char label[40];
          std::snprintf(label, sizeof label, text::kMemoryCellLabel, a);
          uint16_t value = tv.core.Memory()[a];
          if (ChangeValue(tv, label, 1, value)) tv.core.Memory()[a] = static_cast<uint8_t>(value);
          ShowTraceValues(tv);
          return After::kStay;
        }
        if (k.ch == 9) return After::kReturn;
        if (k.ch == kCtrlG) {
          // The target is now the window's first byte, so the selection returns to the top left
          // cell to be on it.
          if (GoToDialog(tv, start)) sel.memoryRow = sel.memoryColumn = 0;
          ShowTraceValues(tv);
          return After::kStay;
        }
        if (k.ch == 0) {
          const int rows = DataRows(tv);
          switch (k.scan) {
            case scan::kShiftTab:
              return SwitchTo(tv, kOpenStack);
            case scan::kUp:
              up();
              return After::kStay;
            case scan::kDown:
              down();
              return After::kStay;
            case scan::kLeft:
              if (sel.memoryColumn > 0) {
                --sel.memoryColumn;
              } else {
                // Left runs on into the line above: from 0210 it goes to 020F, scrolling if the
                // selection was on the first row.
                sel.memoryColumn = 7;
                up();
              }
              return After::kStay;
            case scan::kRight:
              if (sel.memoryColumn < 7) {
                ++sel.memoryColumn;
              } else {
                sel.memoryColumn = 0;
                down();
              }
              return After::kStay;
            case scan::kPgUp:
              // A page is every visible line, so 5 rows move the view by 40 bytes with no line in
              // common.
              start = Wrap(start - 8 * rows);
              DrawMemoryWindow(tv);
              return After::kStay;
            case scan::kPgDn:
              start = Wrap(start + 8 * rows);
              DrawMemoryWindow(tv);
              return After::kStay;
            default:
              break;
          }
        }
        return After::kHandBack;
      });
}

bool ChangeValue(const TraceView& tv, const char* label, int size, uint16_t& value) {
  Screen& s = tv.kit.screen;
  SavedRows saved;
  SaveRows(s, 10, 6, saved);
  DrawFrame(s, 10, 28, 4, 2 * size + 16, nullptr, s.pal.DialogFrame, s.pal.DialogFrame, true,
            false);
  PutText(s, 11, 30, label, s.pal.DialogPrompt);
  PutText(s, 12, 30, text::kOldValuePrompt, s.pal.DialogPrompt);
  PutText(s, 13, 30, text::kNewValuePrompt, s.pal.DialogPrompt);
  char old[8];
  // Two digits per byte: 2A is shown as 2A for size 1 and as 002A for size 2.
  std::snprintf(old, sizeof old, size == 1 ? "%02X" : "%04X", value);
  PutText(s, 12, 43, old, s.pal.DialogFrame);
  uint16_t entered = 0;
  const bool given = AskHexNumber(tv, 13, 43, 2 * size, entered, kHelpNewValue);
  // On cancel value keeps what the caller passed in. A one-byte value is cut to its low byte, so
  // callers can narrow it without loss.
  if (given) value = size == 1 ? static_cast<uint16_t>(entered & 0xFF) : entered;
  RestoreRows(s, saved);
  return given;
}

bool GoToDialog(const TraceView& tv, uint16_t& target) {
  Screen& s = tv.kit.screen;
  // Put back before the refresh, which redraws the windows only: with the
  // dividing row pushed up by the watch window the dialog covers its line.
  SavedRows covered;
  SaveRows(s, 10, 4, covered);
  // Wide enough for a symbol with an offset.
  DrawFrame(s, 10, 27, 2, 24, text::kGoToTitle, s.pal.DialogFrame, s.pal.DialogFrame, true, false);
  PutText(s, 11, 30, text::kGoToPrompt, s.pal.DialogPrompt);
  const bool given = AskAddress(tv, 11, 37, 12, target, kHelpGoToAddress);
  RestoreRows(s, covered);
  return given;
}

void AddWatch(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  TraceUiState& tr = tv.trace;
  if (tr.watchCount >= kMaxWatches) {
    MessageBox(tv.kit, text::kNoMoreWatches);
    return;
  }
  // Placed by the screen's height: a last row of 24 gives row 10, one of 49 gives row 22.
  const int r = s.lastRow / 2 - 2;
  SavedRows saved;
  SaveRows(s, r, 6, saved);
  DrawFrame(s, r, 29, 4, 26, nullptr, s.pal.DialogFrame, s.pal.DialogFrame, true, false);
  PutText(s, r + 1, 31, text::kWatchSymbolPrompt, s.pal.DialogPrompt);
  PutText(s, r + 2, 31, text::kWatchSizePrompt, s.pal.DialogPrompt);
  PutText(s, r + 3, 31, WordLowFirst(tv) ? text::kWatchWordLowFirst : text::kWatchWordHighFirst,
          s.pal.DialogPrompt);
  char name[9];
  if (InputLine(tv.kit, r + 1, 42, name, 8, s.pal.DialogInput, kHelpAddWatch) < 0) {
    RestoreRows(s, saved);
    return;
  }
  // The name's field loses its input colour, leaving the size as the one field being asked for.
  for (int i = 0; i < 8; ++i) SetAttr(s, r + 1, 42 + i, s.pal.DialogFrame);
  char sizeKey[2];
  // Any answer but 1 or 2 asks again; cancelling is the only other way out.
  for (;;) {
    if (InputLine(tv.kit, r + 2, 49, sizeKey, 1, s.pal.DialogInput, kHelpAddWatch) < 0) {
      RestoreRows(s, saved);
      return;
    }
    if (sizeKey[0] == '1' || sizeKey[0] == '2') break;
  }
  // Only zero bytes become blanks, so this counts on InputLine having filled all eight places. The
  // result is a blank-padded name with its end at index 8.
  for (int i = 0; i < 8; ++i) {
    if (name[i] == 0) name[i] = ' ';
  }
  name[8] = 0;
  RestoreRows(s, saved);

  // A symbol, with +n or -n, or a hexadecimal address.
  uint16_t value = 0;
  if (!ParseAddress(tv.core, name, value)) {
    MessageBox(tv.kit, text::kUndefinedSymbol);
    return;
  }
  // The entry is taken only after the address parsed, so a cancelled or undefined symbol leaves
  // the list as it was. The nine bytes copied include the closing zero.
  WatchEntry& w = tr.watches[tr.watchCount++];
  std::memcpy(w.name, name, 9);
  w.address = value;
  w.size = static_cast<uint16_t>(sizeKey[0] - '0');

  // The watches fill two columns of DataRows each: with 4 rows, the ninth entry is the first to
  // need another row.
  if (tr.watchCount > 2 * DataRows(tv)) {
    // Both columns are full: the code window gives up its last row.
    --DivideRow(tv);
    DrawTraceScreen(tv);
    TraceSession& t = CurrentSession(tv);
    if (t.codeTopLine + CodeSplit(tv) - 2 <= t.codeCursorLine) {
      ++t.codeTopLine;
      DrawCodeWindow(tv);
    }
  } else {
    ShowTraceValues(tv);
  }
}

void ClearWatches(const TraceView& tv) {
  // Only the count is reset; the old entries stay in the array until AddWatch overwrites them.
  tv.trace.watchCount = 0;
  DrawTraceScreen(tv);
}

}  // namespace tz
