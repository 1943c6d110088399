#include "trace/trace_ui.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "asm/core.h"
#include "asm/hex_digit.h"
#include "shell/dialogs.h"
#include "shell/editor_screen.h"
#include "shell/keys.h"
#include "shell/screen.h"
#include "shell/workbench.h"
#include "text/texts.h"
#include "trace/breakpoints.h"
#include "trace/data_windows_ui.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_files_ui.h"
#include "trace/trace_menus_ui.h"

namespace tz {

namespace {

int CpuIndex(const Workbench& wb) {
  const int c = wb.core.targetCpu;
  return c >= 0 && c <= 2 ? c : kCpuExample;
}

const LineCode& CodeOfLine(const Core& core, int line) {
  static const LineCode kNone{};
  if (line < 0 || line >= kMaxLines) return kNone;
  return core.lineCode.lines[static_cast<size_t>(line)];
}

// Shows core messages (an undefined opcode while stepping) in a message box
// while the trace screen is open, when nobody else listens.
class TraceMessageHooks : public CoreHooks {
 public:
  explicit TraceMessageHooks(Workbench& wb) : wb_(wb) {}
  void Message(const char* text) override { MessageBox(wb_, text); }

 private:
  Workbench& wb_;
};

// The key loop reads handed-back keys first.
uint8_t ReadTraceKey(Workbench& wb, int helpContext) {
  PendingKeys& p = CurrentSession(wb).pending;
  if (p.readPos < p.count) return p.keys[p.readPos++];
  return ReadKey(wb, helpContext);
}

// After a data window: the code window takes the keyboard again unless keys
// were handed back (they re-open the window after they have run).
void FocusReturn(Workbench& wb) {
  TraceSession& t = CurrentSession(wb);
  if (t.pending.readPos >= t.pending.count) {
    t.dataFocus = false;
    ShowTraceStatus(wb, 0);
  }
  DrawCodeWindow(wb);
}

void AfterExecution(Workbench& wb) {
  CurrentSession(wb).followPc = true;
  ShowTraceValues(wb);
}

void ToggleAtCursor(Workbench& wb) {
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  if (cpu.toggleAtCursor != nullptr) {
    cpu.toggleAtCursor(wb);
    return;
  }
  const LineCode& code = CodeOfLine(wb.core, CurrentSession(wb).codeCursorLine);
  if (code.count == 0) {
    MessageBox(wb, text::kLineHasNoCode);
    return;
  }
  ToggleBreakpointOnScreen(wb, code.address);
}

void RunToCursor(Workbench& wb) {
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  if (cpu.runToCursor != nullptr) {
    cpu.runToCursor(wb);
    return;
  }
  const LineCode& code = CodeOfLine(wb.core, CurrentSession(wb).codeCursorLine);
  if (code.count == 0) {
    MessageBox(wb, text::kLineHasNoCode);
    return;
  }
  SetTemporaryBreakpoint(wb.core.breakpoints, code.address);
  cpu.run(wb);
  ClearTemporaryBreakpoint(wb.core.breakpoints);
}

// The cursor keys of the source view; false when the key is not one of them.
bool MoveCodeCursor(Workbench& wb, uint8_t sc) {
  TraceSession& t = CurrentSession(wb);
  const int s = SplitRow(wb);
  const int last = wb.core.text.lineCount - 1;
  int cur = t.codeCursorLine;
  int top = t.codeTopLine;
  switch (sc) {
    case scan::kUp:
      if (cur > 0) --cur;
      if (cur < top) --top;
      break;
    case scan::kDown:
      if (cur < last) ++cur;
      if (top + s - 2 <= cur) ++top;
      break;
    case scan::kPgUp:
      cur -= s - 3;
      if (cur < 0) cur = 0;
      if (cur < top) top = cur;
      break;
    case scan::kPgDn:
      cur += s - 3;
      if (cur > last) cur = last;
      if (top + s - 2 <= cur) top = cur - s + 3;
      break;
    case scan::kCtrlHome:
      cur = top;
      break;
    case scan::kCtrlEnd:
      // The last row, but never below the last line of a short text.
      cur = top + s - 3;
      if (cur > last) cur = last;
      break;
    case scan::kCtrlPgUp:
      top = cur = 0;
      break;
    case scan::kCtrlPgDn:
      cur = last;
      top = last + 1 - s + 2;
      break;
    default:
      return false;
  }
  if (t.displayMode != 1) {
    MessageBox(wb, text::kKeyUndefinedInMode);
    return true;
  }
  t.codeCursorLine = static_cast<int16_t>(cur);
  t.codeTopLine = static_cast<int16_t>(top);
  DrawCodeWindow(wb);
  return true;
}

void ExtendedTraceKey(Workbench& wb, uint8_t sc) {
  TraceSession& t = CurrentSession(wb);
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  switch (sc) {
    case scan::kShiftTab:
      MemoryEditor(wb);
      FocusReturn(wb);
      break;
    case scan::kF10:
    case scan::kAltD:
      OpenTraceMenu(wb, 0, 0);
      break;
    case scan::kAltE:
      OpenTraceMenu(wb, 1, 0);
      break;
    case scan::kAltK:
      OpenTraceMenu(wb, 2, 0);
      break;
    case scan::kAltI:
      OpenTraceMenu(wb, 3, 0);
      break;
    case scan::kAltC:
      OpenTraceMenu(wb, 4, 0);
      break;
    case scan::kAltS:  // the watch menu's first item: add a watch
      OpenTraceMenu(wb, 3, static_cast<uint8_t>(text::kTMenuWatchHotkeys[0]));
      break;
    case scan::kAltX:
      OpenTraceMenu(wb, 0, static_cast<uint8_t>(text::kHotkeyExit[0]));
      break;
    case scan::kCtrlF2:  // the compile menu's first item: compile again
      OpenTraceMenu(wb, 1, static_cast<uint8_t>(text::kTMenuCompileHotkeys[0]));
      break;
    case scan::kAltM:
      if (cpu.sourceViewOnly) break;
      t.displayMode = t.displayMode == 1 ? 2 : 1;
      t.ForgetDecodedView();
      ShowTraceValues(wb);
      break;
    case scan::kF4:
      RunToCursor(wb);
      AfterExecution(wb);
      break;
    case scan::kF5:
      if (t.displayMode == 2) {
        BreakpointDialog(wb);
      } else {
        ToggleAtCursor(wb);
      }
      break;
    case scan::kCtrlF5:
      BreakpointDialog(wb);
      break;
    case scan::kF6:
      cpu.stepBack(wb);
      AfterExecution(wb);
      break;
    case scan::kF7:
      cpu.step(wb);
      AfterExecution(wb);
      break;
    case scan::kF8:
      cpu.stepOver(wb);
      AfterExecution(wb);
      break;
    case scan::kF9:
      cpu.run(wb);
      AfterExecution(wb);
      break;
    case scan::kLeft:
      if (t.displayMode == 1 && t.hScroll > 0) {
        --t.hScroll;
        DrawCodeWindow(wb);
      }
      break;
    case scan::kRight:
      if (t.displayMode == 1 && t.hScroll < cpu.maxHScroll) {
        ++t.hScroll;
        DrawCodeWindow(wb);
      }
      break;
    default:
      MoveCodeCursor(wb, sc);
      break;
  }
}

}  // namespace

TraceSession& CurrentSession(Workbench& wb) {
  return wb.trace.sessions[CpuIndex(wb)];
}

int SplitRow(const Workbench& wb) {
  return wb.trace.divideRow[CpuIndex(wb)];
}

const TraceCpuItems& CurrentTraceItems(const Workbench& wb) {
  return *TraceCpuOf(CpuIndex(wb));
}

void EnterTrace(Workbench& wb) {
  const TraceCpuItems* cpu = TraceCpuOf(CpuIndex(wb));
  if (cpu == nullptr || (cpu->canEnter != nullptr && !cpu->canEnter(wb))) return;
  Core& core = wb.core;
  wb.trace.select = DataWindowSelection{};
  TraceSession& t = CurrentSession(wb);
  t.dataFocus = false;
  SetCursorShape(wb.screen, true);

  cpu->beginHistory(core);
  t.displayMode = 1;
  cpu->resetPcSp(core);
  t.codeTopLine = 0;
  t.hScroll = 0;
  t.pcLine = 0;
  t.followPc = true;
  ClearBreakpoints(core.breakpoints);
  t.ForgetDecodedView();
  t.leaveTrace = false;
  t.pending = PendingKeys{};

  TraceMessageHooks messages(wb);
  wb.menus.traceCommand = TraceMenuCommand;
  CoreHooks* const before = core.hooks;
  if (core.hooks == nullptr) core.hooks = &messages;
  try {
    DrawTraceScreen(wb);
    TraceKeyLoop(wb);
  } catch (...) {
    core.hooks = before;
    cpu->endHistory(core);
    SetCursorShape(wb.screen, wb.edit.insertMode);
    throw;
  }
  core.hooks = before;
  cpu->endHistory(core);
  SetCursorShape(wb.screen, wb.edit.insertMode);
}

void DrawTraceMenuBar(Workbench& wb) {
  Screen& s = wb.screen;
  PutMarked(s, 0, 0, text::kTraceMenuBar, s.pal.MenuBarText, s.pal.MenuBarHotkey);
}

void ShowTraceStatus(Workbench& wb, int variant) {
  static const char* const* const kStatus[4] = {&text::kTraceStatusCode,
                                                &text::kTraceStatusRegisters,
                                                &text::kTraceStatusFlags, &text::kTraceStatusData};
  if (variant < 0 || variant > 3) variant = 0;
  Screen& s = wb.screen;
  PutMarked(s, s.lastRow, 0, *kStatus[variant], s.pal.MenuBarText, s.pal.MenuBarHotkey);
}

void DrawTraceScreen(Workbench& wb) {
  Screen& s = wb.screen;
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  const int r = s.lastRow;
  const int split = SplitRow(wb);
  DrawTraceMenuBar(wb);
  ShowTraceStatus(wb, 0);
  const std::string title = cpu.title != nullptr ? std::string(*cpu.title) : MakeTitle(wb);
  DrawFrame(s, 1, 0, r - 2, 79, title.c_str(), s.pal.TraceText, s.pal.TraceFrame, false, false);
  JoinVertical(s, 69, 1, r - 1, 1, s.pal.TraceFrame);
  JoinHorizontal(s, split, 0, 69, 1, s.pal.TraceFrame);
  JoinVertical(s, 14, split, r - 1, 1, s.pal.TraceFrame);
  JoinVertical(s, 28, split, r - 1, 2, s.pal.TraceFrame);
  cpu.drawPanel(wb);
  ShowTraceValues(wb);
}

void ShowTraceValues(Workbench& wb) {
  CurrentTraceItems(wb).showRegisters(wb);
  FindPcLine(wb);
  DrawMemoryWindow(wb);
  DrawWatchWindow(wb);
  DrawStackWindow(wb);
}

void DrawCodeWindow(Workbench& wb) {
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  if (cpu.drawCodeWindow != nullptr) {
    cpu.drawCodeWindow(wb);
    return;
  }
  Screen& s = wb.screen;
  Core& core = wb.core;
  TraceSession& t = CurrentSession(wb);
  const int split = SplitRow(wb);
  const int lineCount = core.text.lineCount;
  const uint16_t pc = cpu.readPc(core);

  if (pc < t.viewStart || pc > static_cast<uint16_t>(t.viewEnd - cpu.longestInstruction)) {
    t.viewStart = pc;
  }
  if (t.codeTopLine >= lineCount - (split - 2)) {
    t.codeTopLine = static_cast<int16_t>(lineCount - (split - 2));
    if (t.codeTopLine < 0) t.codeTopLine = 0;
  }
  const int width = cpu.byteColumnWidth;
  const int d = t.hScroll < width ? t.hScroll : width;
  if (t.followPc) {
    t.codeCursorLine = static_cast<int16_t>(t.pcLine);
    t.followPc = false;
  }

  int row = 2;
  int line = t.codeTopLine;
  uint16_t address = t.viewStart;
  for (; row < split && (line < lineCount || t.displayMode == 2); ++row, ++line) {
    uint8_t attr = s.pal.TraceText;
    if (t.displayMode == 1) {
      const LineCode& code = CodeOfLine(core, line);
      if (line == t.codeCursorLine && !t.dataFocus) {
        attr = s.pal.TraceHighlight;
      } else if (code.count != 0 && core.breakpoints.Contains(code.address)) {
        attr = s.pal.TraceBreakpoint;
      }
      char bytes[32];
      std::memset(bytes, ' ', sizeof bytes);
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", code.address);
      std::memcpy(bytes, hex, 4);
      const int shown = code.count < cpu.byteColumnBytes ? code.count : cpu.byteColumnBytes;
      for (int i = 0; i < shown; ++i) {
        std::snprintf(hex, sizeof hex, "%02X",
                      core.Memory()[static_cast<uint16_t>(code.address + i)]);
        std::memcpy(bytes + 6 + 3 * i, hex, 2);
      }
      if (code.count > cpu.byteColumnBytes) {
        std::memcpy(bytes + 6 + 3 * (cpu.byteColumnBytes - 1), "..", 2);
      }
      PutCounted(s, row, 1, bytes + d, width - d, attr);
      PutCounted(s, row, width + 1 - d, core.text.Line(line) + t.hScroll - d, 68 - width + d, attr);
    } else {
      if (core.breakpoints.Contains(address)) attr = s.pal.TraceBreakpoint;
      char text[68];
      const uint16_t next = cpu.formatCodeLine(core, address, text);
      for (char& c : text) {
        if (c == 0) c = ' ';
      }
      if (address == pc) {
        if (!t.dataFocus) attr = s.pal.TraceHighlight;
        text[19] = 16;
      }
      PutCounted(s, row, 1, text, 68, attr);
      address = next;
    }
  }
  if (t.displayMode == 2) {
    t.viewEnd = address;
    return;
  }
  for (; row < split; ++row) FillCells(s, row, 1, 68, ' ', s.pal.TraceText);
  const int markRow = t.pcLine - t.codeTopLine + 2;
  const int markCol = cpu.pcMarkerColumn - t.hScroll;
  if (markRow >= 2 && markRow < split && markCol >= 1) {
    const char mark = 16;
    PutChars(s, markRow, markCol, &mark, 1);
  }
}

void FindPcLine(Workbench& wb) {
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  if (cpu.drawCodeWindow != nullptr) {
    cpu.drawCodeWindow(wb);
    return;
  }
  Core& core = wb.core;
  TraceSession& t = CurrentSession(wb);
  const int lineCount = core.text.lineCount;
  const uint16_t pc = cpu.readPc(core);
  if (t.pcLine >= lineCount) t.pcLine = 0;
  int found = -1;
  auto holdsPc = [&](int line) {
    const LineCode& code = CodeOfLine(core, line);
    return code.address == pc && code.count != 0;
  };
  for (int line = t.pcLine; line < lineCount && found < 0; ++line) {
    if (holdsPc(line)) found = line;
  }
  for (int line = 0; line < t.pcLine && found < 0; ++line) {
    if (holdsPc(line)) found = line;
  }
  if (found >= 0) {
    t.pcLine = static_cast<uint16_t>(found);
    const int split = SplitRow(wb);
    if (t.followPc && (found < t.codeTopLine || found >= t.codeTopLine + split - 2)) {
      t.codeTopLine = static_cast<int16_t>(found);
    }
    DrawCodeWindow(wb);
    return;
  }
  if (t.displayMode == 2) {
    DrawCodeWindow(wb);
    return;
  }
  MessageBox(wb, text::kLeftSourceSwitchingMode);
  t.displayMode = 2;
  t.ForgetDecodedView();
  ShowTraceValues(wb);
}

void TraceKeyLoop(Workbench& wb) {
  TraceSession& t = CurrentSession(wb);
  t.pending.count = 0;
  t.pending.readPos = 0;
  for (;;) {
    HideCursor(wb.screen);
    if (t.leaveTrace) {
      t.leaveTrace = false;
      return;
    }
    const uint8_t key = ReadTraceKey(wb, kHelpTrace);
    if (key == 0) {
      ExtendedTraceKey(wb, ReadTraceKey(wb, kHelpNone));
      continue;
    }
    switch (key) {
      case 27:
        return;
      case kOpenRegisters:
        RegisterEditor(wb);
        FocusReturn(wb);
        break;
      case kOpenFlags:
        FlagEditor(wb);
        FocusReturn(wb);
        break;
      case kOpenStack:
        StackEditor(wb);
        FocusReturn(wb);
        break;
      case kOpenMemory:
        MemoryEditor(wb);
        FocusReturn(wb);
        break;
      default:
        break;
    }
  }
}

void ToggleBreakpointOnScreen(Workbench& wb, uint16_t address) {
  if (ToggleBreakpoint(wb.core.breakpoints, address) == ToggleResult::kListFull) {
    MessageBox(wb, text::kTooManyBreakpoints);
  }
}

void BreakpointDialog(Workbench& wb) {
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  if (cpu.breakpointDialog != nullptr) {
    cpu.breakpointDialog(wb);
    return;
  }
  Screen& s = wb.screen;
  // The refresh redraws the windows only; the rows are put back first for
  // when the watch window has pushed the dividing row up under the dialog.
  SavedRows covered;
  SaveRows(s, 10, 4, covered);
  DrawFrame(s, 10, 24, 2, 27, text::kBreakpointDialogTitle, s.pal.DialogFrame, s.pal.DialogFrame,
            true, false);
  PutText(s, 11, 27, text::kBreakpointAddressPrompt, s.pal.DialogPrompt);
  uint16_t address = 0;
  const bool given = AskHexNumber(wb, 11, 45, 4, address);
  RestoreRows(s, covered);
  if (given) ToggleBreakpointOnScreen(wb, address);
  ShowTraceValues(wb);
}

bool ParseLeadingHex(const char* text, uint16_t& value) {
  auto digit = [](char c) { return HexDigitValue(static_cast<uint8_t>(c)); };
  if (digit(text[0]) < 0) return false;
  unsigned v = 0;
  for (int i = 0; text[i] != 0 && digit(text[i]) >= 0; ++i) {
    v = (v << 4 | static_cast<unsigned>(digit(text[i]))) & 0xFFFF;
  }
  value = static_cast<uint16_t>(v);
  return true;
}

bool AskHexNumber(Workbench& wb, int row, int column, int maxLen, uint16_t& value) {
  char buffer[16];
  for (;;) {
    if (InputLine(wb, row, column, buffer, maxLen, wb.screen.pal.DialogInput) < 0) return false;
    if (ParseLeadingHex(buffer, value)) return true;
  }
}

void TraceMenuCommand(Workbench& wb, MenuCommandId command) {
  using C = MenuCommandId;
  TraceSession& t = CurrentSession(wb);
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  Core& core = wb.core;
  switch (command) {
    case C::kTraceLoadMachine:
      LoadMachineStateCommand(wb);
      break;
    case C::kTraceSaveMachine:
      SaveMachineStateCommand(wb);
      break;
    case C::kTraceLoadBinary:
      LoadBinaryCommand(wb);
      break;
    case C::kTraceDosShell:
      DrawTraceScreen(wb);
      break;  // after the shell
    case C::kTraceRecompile:
      ReassembleInTrace(wb);
      break;
    case C::kTraceBackToEditor:
      t.leaveTrace = true;
      break;
    case C::kTraceShowSource:
    case C::kTraceShowMemory:
      if (cpu.sourceViewOnly) break;
      // Unlike Alt-M, the disassembly keeps its first address.
      t.displayMode = command == C::kTraceShowSource ? 1 : 2;
      ShowTraceValues(wb);
      break;
    case C::kTraceAddWatch:
      AddWatch(wb);
      break;
    case C::kTraceClearWatches:
      ClearWatches(wb);
      break;
    case C::kTraceClearBreakpoints:
      ClearBreakpoints(core.breakpoints);
      ShowTraceValues(wb);
      break;
    default:
      break;
  }
}

void ReassembleInTrace(Workbench& wb) {
  Core& core = wb.core;
  CompileInTrace(wb);
  for (int c = 0; c < 3; ++c) {
    const TraceCpuItems* cpu = TraceCpuOf(c);
    if (cpu != nullptr) cpu->resetPcSp(core);
  }
  CurrentSession(wb).followPc = true;
  const TraceCpuItems& cpu = CurrentTraceItems(wb);
  if (!cpu.keepHistoryOnReassembly) cpu.clearHistory(core);
  DrawTraceScreen(wb);
}

}  // namespace tz
