#include "trace/data_windows_ui.h"

#include <cstdio>
#include <cstring>

#include "asm/core.h"
#include "asm/hex_digit.h"
#include "asm/symbols.h"
#include "shell/dialogs.h"
#include "shell/keys.h"
#include "shell/screen.h"
#include "shell/workbench.h"
#include "text/texts.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_ui.h"

namespace tz {

namespace {

constexpr uint8_t kCtrlG = 7;

// Rows of the stack window below its first row.
int StackSpan(const Workbench& wb) {
  return wb.screen.lastRow - 2 - CurrentTraceItems(wb).stackTopRow;
}

// Rows of the watch and memory windows.
int DataRows(const Workbench& wb) {
  return wb.screen.lastRow - 2 - SplitRow(wb);
}

// A key read by an editor: a character, or 0 with the scan code.
struct EditorKey {
  uint8_t ch;
  uint8_t scan;
};

// What an editor does after a key.
enum class After { kStay, kReturn, kHandBack, kSwitch };

// Gives the key back to the key loop, which runs it and then re-opens the
// window with reopen.
void HandBack(Workbench& wb, EditorKey key, uint8_t reopen) {
  PendingKeys& p = CurrentSession(wb).pending;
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
After SwitchTo(Workbench& wb, uint8_t openKey) {
  PendingKeys& p = CurrentSession(wb).pending;
  p.readPos = 0;
  p.keys[0] = openKey;
  p.count = 1;
  return After::kSwitch;
}

// The frame every editor shares: focus taken, values refreshed, status line;
// then paint the selection, read a key, unpaint, act until the action leaves.
template <typename Paint, typename Act>
void RunDataEditor(Workbench& wb, int statusVariant, int helpContext, uint8_t reopen,
                   Paint paintSelection, Act act) {
  Screen& s = wb.screen;
  CurrentSession(wb).dataFocus = true;
  ShowTraceValues(wb);
  ShowTraceStatus(wb, statusVariant);
  for (;;) {
    HideCursor(s);
    paintSelection(s.pal.TraceHighlight);
    EditorKey key{ReadKey(wb, helpContext), 0};
    if (key.ch == 0) key.scan = ReadKey(wb, kHelpNone);
    paintSelection(s.pal.TraceText);
    if (key.ch == 0 && (key.scan == scan::kF4 || key.scan == scan::kF5)) continue;
    // A typed hexadecimal digit opens the change-value dialog with the digit
    // already in its field.
    if (key.ch != ' ' && HexDigitValue(key.ch) >= 0 && reopen != kOpenFlags) {
      TUSEKLE(wb, key.ch);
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
        HandBack(wb, key, reopen);
        return;
    }
  }
}

void PaintCells(Screen& s, int row, int first, int last, uint8_t attr) {
  for (int c = first; c <= last; ++c) SetAttr(s, row, c, attr);
}

uint16_t Wrap(int value) {
  return static_cast<uint16_t>(value & 0xFFFF);
}

// A watched word: the byte at the address is the high byte, on every processor.
uint16_t ReadWordBigEndian(const uint8_t* memory, uint16_t address) {
  return static_cast<uint16_t>(memory[address] << 8 | memory[Wrap(address + 1)]);
}

}  // namespace

void DrawMemoryWindow(Workbench& wb) {
  Screen& s = wb.screen;
  const uint8_t* memory = wb.core.Memory();
  const int split = SplitRow(wb);
  for (int r = split + 1; r <= s.lastRow - 2; ++r) {
    const uint16_t a = Wrap(wb.trace.memoryWindowStart + 8 * (r - split - 1));
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = memory[Wrap(a + i)];
    char line[40];
    std::snprintf(line, sizeof line, "%04X  %02X %02X %02X %02X %02X %02X %02X %02X", a, b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7]);
    PutText(s, r, 30, line, s.pal.TraceText);
    PutChars(s, r, 60, reinterpret_cast<const char*>(b), 8);
  }
}

void DrawWatchWindow(Workbench& wb) {
  Screen& s = wb.screen;
  const uint8_t* memory = wb.core.Memory();
  const int split = SplitRow(wb);
  const int rows = DataRows(wb);
  if (rows <= 0) return;
  for (int i = 0; i < wb.trace.watchCount && i < 2 * rows; ++i) {
    const WatchEntry& w = wb.trace.watches[i];
    const int row = split + 1 + i % rows;
    const int col = i < rows ? 1 : 15;
    char value[8];
    if (w.size == 2) {
      std::snprintf(value, sizeof value, "%04X", ReadWordBigEndian(memory, w.address));
    } else {
      std::snprintf(value, sizeof value, "%02X  ", memory[w.address]);
    }
    PutCounted(s, row, col, w.name, 8, s.pal.TraceText);
    PutText(s, row, col + 9, value, s.pal.TraceText);
  }
}

void DrawStackWindow(Workbench& wb) {
  Screen& s = wb.screen;
  DataWindowSelection& sel = wb.trace.select;
  const uint16_t sp = CurrentTraceItems(wb).readSp(wb.core);
  if (!sel.stackViewFixed) sel.stackViewStart = sp;
  const int top = CurrentTraceItems(wb).stackTopRow;
  const int bottom = s.lastRow - 2;
  for (int row = bottom; row >= top; --row) {
    const uint16_t a = Wrap(sel.stackViewStart + (bottom - row));
    char line[12];
    std::snprintf(line, sizeof line, "%04X %02X", a, wb.core.Memory()[a]);
    PutText(s, row, 71, line, s.pal.TraceText);
    if (a == sp) {
      const char mark = 16;
      PutChars(s, row, 75, &mark, 1);
    }
  }
}

void RegisterEditor(Workbench& wb) {
  Screen& s = wb.screen;
  DataWindowSelection& sel = wb.trace.select;
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  RunDataEditor(
      wb, 1, kHelpRegisters, kOpenRegisters,
      [&](uint8_t attr) { PaintCells(s, 2 + sel.registerRow, 70, 78, attr); },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          const TraceRegisterRow& reg = cpu.registers[sel.registerRow];
          uint16_t value = reg.read(wb.core);
          if (ChangeValue(wb, *reg.label, reg.size, value)) reg.write(wb.core, value);
          ShowTraceValues(wb);
          return After::kStay;
        }
        if (k.ch == 9) return SwitchTo(wb, kOpenFlags);
        if (k.ch == 0 && k.scan == scan::kShiftTab) return After::kReturn;
        if (k.ch == 0 && k.scan == scan::kUp) {
          if (sel.registerRow > 0) --sel.registerRow;
          return After::kStay;
        }
        if (k.ch == 0 && k.scan == scan::kDown) {
          if (sel.registerRow < cpu.registerCount - 1) ++sel.registerRow;
          return After::kStay;
        }
        return After::kHandBack;
      });
}

void FlagEditor(Workbench& wb) {
  Screen& s = wb.screen;
  DataWindowSelection& sel = wb.trace.select;
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  RunDataEditor(
      wb, 2, kHelpFlags, kOpenFlags,
      [&](uint8_t attr) {
        PaintCells(s, cpu.flagTopRow + sel.flagRow, 70 + 4 * sel.flagColumn,
                   74 + 4 * sel.flagColumn, attr);
      },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          // The complement stays in this panel: the Space handed back is
          // ignored by the key loop, Ctrl-A re-opens the panel.
          cpu.writeFlags(wb.core, static_cast<uint8_t>(cpu.readFlags(wb.core) ^
                                                       cpu.flagMasks[sel.flagRow][sel.flagColumn]));
          ShowTraceValues(wb);
          return After::kHandBack;
        }
        if (k.ch == 9) return SwitchTo(wb, kOpenStack);
        if (k.ch == 0) {
          switch (k.scan) {
            case scan::kShiftTab:
              return SwitchTo(wb, kOpenRegisters);
            case scan::kUp:
              if (sel.flagRow > 0) --sel.flagRow;
              return After::kStay;
            case scan::kDown:
              if (sel.flagRow < 2) ++sel.flagRow;
              return After::kStay;
            case scan::kLeft:
              if (sel.flagColumn > 0) --sel.flagColumn;
              return After::kStay;
            case scan::kRight:
              if (sel.flagColumn < 1) ++sel.flagColumn;
              return After::kStay;
            default:
              break;
          }
        }
        return After::kHandBack;
      });
}

void StackEditor(Workbench& wb) {
  Screen& s = wb.screen;
  DataWindowSelection& sel = wb.trace.select;
  const int top = CurrentTraceItems(wb).stackTopRow;
  const int span = StackSpan(wb);
  auto moveView = [&](int delta) {
    sel.stackViewFixed = true;
    sel.stackViewStart = Wrap(sel.stackViewStart + delta);
    DrawStackWindow(wb);
  };
  RunDataEditor(
      wb, 3, kHelpStack, kOpenStack,
      [&](uint8_t attr) {
        // A view moved by the arrow or page keys lasts until the next refresh.
        sel.stackViewFixed = false;
        PaintCells(s, top + sel.stackRow, 70, 78, attr);
      },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          const uint16_t a = Wrap(sel.stackViewStart + span - sel.stackRow);
          char label[40];
          std::snprintf(label, sizeof label, text::kStackCellLabel, a);
          uint16_t value = wb.core.Memory()[a];
          if (ChangeValue(wb, label, 1, value)) wb.core.Memory()[a] = static_cast<uint8_t>(value);
          sel.stackViewFixed = true;
          ShowTraceValues(wb);
          return After::kStay;
        }
        if (k.ch == 9) return SwitchTo(wb, kOpenMemory);
        if (k.ch == kCtrlG) {
          sel.stackViewFixed = true;
          if (GoToDialog(wb, sel.stackViewStart)) sel.stackRow = static_cast<int16_t>(span);
          ShowTraceValues(wb);
          return After::kStay;
        }
        if (k.ch == 0) {
          switch (k.scan) {
            case scan::kShiftTab:
              return SwitchTo(wb, kOpenFlags);
            case scan::kUp:
              if (sel.stackRow > 0) {
                --sel.stackRow;
              } else {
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

void MemoryEditor(Workbench& wb) {
  Screen& s = wb.screen;
  DataWindowSelection& sel = wb.trace.select;
  uint16_t& start = wb.trace.memoryWindowStart;
  auto up = [&]() {
    if (sel.memoryRow > 0) {
      --sel.memoryRow;
    } else {
      start = Wrap(start - 8);
      DrawMemoryWindow(wb);
    }
  };
  auto down = [&]() {
    if (sel.memoryRow < DataRows(wb) - 1) {
      ++sel.memoryRow;
    } else {
      start = Wrap(start + 8);
      DrawMemoryWindow(wb);
    }
  };
  RunDataEditor(
      wb, 3, kHelpMemory, kOpenMemory,
      [&](uint8_t attr) {
        const int row = SplitRow(wb) + 1 + sel.memoryRow;
        PaintCells(s, row, 36 + 3 * sel.memoryColumn, 37 + 3 * sel.memoryColumn, attr);
      },
      [&](EditorKey k) {
        if (k.ch == ' ') {
          const uint16_t a = Wrap(start + 8 * sel.memoryRow + sel.memoryColumn);
          char label[40];
          std::snprintf(label, sizeof label, text::kMemoryCellLabel, a);
          uint16_t value = wb.core.Memory()[a];
          if (ChangeValue(wb, label, 1, value)) wb.core.Memory()[a] = static_cast<uint8_t>(value);
          ShowTraceValues(wb);
          return After::kStay;
        }
        if (k.ch == 9) return After::kReturn;
        if (k.ch == kCtrlG) {
          if (GoToDialog(wb, start)) sel.memoryRow = sel.memoryColumn = 0;
          ShowTraceValues(wb);
          return After::kStay;
        }
        if (k.ch == 0) {
          const int rows = DataRows(wb);
          switch (k.scan) {
            case scan::kShiftTab:
              return SwitchTo(wb, kOpenStack);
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
              start = Wrap(start - 8 * rows);
              DrawMemoryWindow(wb);
              return After::kStay;
            case scan::kPgDn:
              start = Wrap(start + 8 * rows);
              DrawMemoryWindow(wb);
              return After::kStay;
            default:
              break;
          }
        }
        return After::kHandBack;
      });
}

bool ChangeValue(Workbench& wb, const char* label, int size, uint16_t& value) {
  Screen& s = wb.screen;
  SavedRows saved;
  SaveRows(s, 10, 6, saved);
  DrawFrame(s, 10, 28, 4, 2 * size + 16, nullptr, s.pal.DialogFrame, s.pal.DialogFrame, true,
            false);
  PutText(s, 11, 30, label, s.pal.DialogPrompt);
  PutText(s, 12, 30, text::kOldValuePrompt, s.pal.DialogPrompt);
  PutText(s, 13, 30, text::kNewValuePrompt, s.pal.DialogPrompt);
  char old[8];
  std::snprintf(old, sizeof old, size == 1 ? "%02X" : "%04X", value);
  PutText(s, 12, 43, old, s.pal.DialogFrame);
  uint16_t entered = 0;
  const bool given = AskHexNumber(wb, 13, 43, 2 * size, entered);
  if (given) value = size == 1 ? static_cast<uint16_t>(entered & 0xFF) : entered;
  RestoreRows(s, saved);
  return given;
}

bool GoToDialog(Workbench& wb, uint16_t& target) {
  Screen& s = wb.screen;
  // Put back before the refresh, which redraws the windows only: with the
  // dividing row pushed up by the watch window the dialog covers its line.
  SavedRows covered;
  SaveRows(s, 10, 4, covered);
  DrawFrame(s, 10, 30, 2, 16, text::kGoToTitle, s.pal.DialogFrame, s.pal.DialogFrame, true, false);
  PutText(s, 11, 33, text::kGoToPrompt, s.pal.DialogPrompt);
  const bool given = AskHexNumber(wb, 11, 40, 4, target);
  RestoreRows(s, covered);
  return given;
}

void AddWatch(Workbench& wb) {
  Screen& s = wb.screen;
  TraceUiState& tr = wb.trace;
  if (tr.watchCount >= kMaxWatches) {
    MessageBox(wb, text::kNoMoreWatches);
    return;
  }
  const int r = s.lastRow / 2 - 2;
  SavedRows saved;
  SaveRows(s, r, 5, saved);
  DrawFrame(s, r, 29, 3, 22, nullptr, s.pal.DialogFrame, s.pal.DialogFrame, true, false);
  PutText(s, r + 1, 31, text::kWatchSymbolPrompt, s.pal.DialogPrompt);
  PutText(s, r + 2, 31, text::kWatchSizePrompt, s.pal.DialogPrompt);
  char name[9];
  if (InputLine(wb, r + 1, 42, name, 8, s.pal.DialogInput) < 0) {
    RestoreRows(s, saved);
    return;
  }
  for (int i = 0; i < 8; ++i) SetAttr(s, r + 1, 42 + i, s.pal.DialogFrame);
  char sizeKey[2];
  for (;;) {
    if (InputLine(wb, r + 2, 49, sizeKey, 1, s.pal.DialogInput) < 0) {
      RestoreRows(s, saved);
      return;
    }
    if (sizeKey[0] == '1' || sizeKey[0] == '2') break;
  }
  for (int i = 0; i < 8; ++i) {
    if (name[i] == 0) name[i] = ' ';
  }
  name[8] = 0;
  RestoreRows(s, saved);

  const uint16_t value = LookupSymbol(wb.core, name, 8);
  if (wb.core.symbols.symbolMissing) {
    MessageBox(wb, text::kUndefinedSymbol);
    return;
  }
  WatchEntry& w = tr.watches[tr.watchCount++];
  std::memcpy(w.name, name, 9);
  w.address = value;
  w.size = static_cast<uint16_t>(sizeKey[0] - '0');

  const int16_t cpu = wb.core.targetCpu >= 0 && wb.core.targetCpu <= 2 ? wb.core.targetCpu : 1;
  if (tr.watchCount > 2 * DataRows(wb)) {
    // Both columns are full: the code window gives up its last row.
    --tr.divideRow[cpu];
    DrawTraceScreen(wb);
    TraceSession& t = CurrentSession(wb);
    if (t.codeTopLine + SplitRow(wb) - 2 <= t.codeCursorLine) {
      ++t.codeTopLine;
      DrawCodeWindow(wb);
    }
  } else {
    ShowTraceValues(wb);
  }
}

void ClearWatches(Workbench& wb) {
  wb.trace.watchCount = 0;
  DrawTraceScreen(wb);
}

}  // namespace tz
