#include "trace/trace_ui.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/core.h"
#include "core/explain.h"
#include "core/hex_digit.h"
#include "core/processor.h"
#include "core/reference.h"
#include "core/symbols.h"
#include "text/letters.h"
#include "core/undo.h"
#include "kit/kit.h"
#include "trace/run_window_ui.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "trace/trace_view_ui.h"
#include "text/texts.h"
#include "core/breakpoints.h"
#include "trace/data_windows_ui.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_files_ui.h"
#include "trace/trace_menus_ui.h"

namespace tz {

namespace {

// Shows core messages (an undefined opcode while stepping) in a message box
// while the trace screen is open, when nobody else listens.
class TraceMessageHooks : public CoreHooks {
 public:
  explicit TraceMessageHooks(const TraceView& tv) : tv_(tv) {}
  void Message(const char* text) override { TraceMessage(tv_, text); }

 private:
  const TraceView& tv_;
};

// F8 and F9 with the running window.
void StepOverOnScreen(const TraceView& tv) {
  TraceRunWindow window(tv.kit);
  tv.processor.stepOver(tv.core, &window);
}

void RunOnScreen(const TraceView& tv) {
  TraceRunWindow window(tv.kit);
  tv.processor.run(tv.core, &window, kNoStepLimit);
}

// The key loop reads handed-back keys first.
uint8_t ReadTraceKey(const TraceView& tv, int helpContext) {
  PendingKeys& p = CurrentSession(tv).pending;
  if (p.readPos < p.count) return p.keys[p.readPos++];
  return ReadKey(tv.kit, helpContext);
}

// After a data window: the code window takes the keyboard again unless keys
// were handed back (they re-open the window after they have run).
void FocusReturn(const TraceView& tv) {
  TraceSession& t = CurrentSession(tv);
  if (t.pending.readPos >= t.pending.count) {
    t.dataFocus = false;
    ShowTraceStatus(tv, 0);
  }
  DrawCodeWindow(tv);
}

// A command that executes: what it changed is marked, and the messages it
// gave (a stopping instruction, the end of the program) come once the screen
// shows the state it left.
// explain: a single step or a step back, told in the explanation line.
enum class Told { kNothing, kStep, kStepBack };

template <typename F>
void Execute(const TraceView& tv, F&& command, Told told = Told::kNothing) {
  ExplainPicture before;
  if (told != Told::kNothing) before = TakeExplainPicture(tv.core, tv.processor);
  tv.trace.changes.explanation.clear();
  BeginCommandMarks(tv);
  try {
    command();
  } catch (...) {
    EndCommandMarks(tv);
    throw;
  }
  EndCommandMarks(tv);
  if (told != Told::kNothing) {
    tv.trace.changes.explanation =
        ExplainStep(tv.core, tv.processor, before, told == Told::kStepBack, 68);
  }
  CurrentSession(tv).followPc = true;
  ShowTraceValues(tv);
  ShowHeldMessages(tv);
}

// Alt-R: the panel's other page of registers, for a processor that has one.
void TogglePanelPage(const TraceView& tv) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  if (cpu.pagePanelRowCount == 0) return;
  TraceSession& t = CurrentSession(tv);
  t.panelPage = t.panelPage == 1 ? 0 : 1;
  DrawPanelRegisterLabels(tv);
  ShowTraceValues(tv);
}

// Alt-A: the explanation line on or off; the code window gives it its last row.
void ToggleExplainLine(const TraceView& tv) {
  tv.trace.explainShown = !tv.trace.explainShown;
  TraceSession& t = CurrentSession(tv);
  const int rows = CodeSplit(tv) - 2;
  if (t.codeCursorLine >= t.codeTopLine + rows) t.codeTopLine = static_cast<int16_t>(t.codeCursorLine - rows + 1);
  ShowTraceValues(tv);
}

void ToggleAtCursor(const TraceView& tv) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  if (cpu.toggleAtCursor != nullptr) {
    cpu.toggleAtCursor(tv);
    return;
  }
  const LineCode& code = CodeOfLine(tv.core, CurrentSession(tv).codeCursorLine);
  if (code.count == 0) {
    MessageBox(tv.kit, text::kLineHasNoCode);
    return;
  }
  ToggleBreakpointOnScreen(tv, code.address);
  // The cursor line shows at once whether it now holds a breakpoint.
  DrawCodeWindow(tv);
}

void RunToCursor(const TraceView& tv) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  if (cpu.runToCursor != nullptr) {
    cpu.runToCursor(tv);
    return;
  }
  const LineCode& code = CodeOfLine(tv.core, CurrentSession(tv).codeCursorLine);
  if (code.count == 0) {
    MessageBox(tv.kit, text::kLineHasNoCode);
    return;
  }
  TraceRunWindow window(tv.kit);
  tv.processor.runToAddress(tv.core, code.address, &window);
}

// The instruction the code window points at: the mnemonic of the cursor line
// in the source view; in the memory view that of the instruction at PC, the
// first word of its decoded line after the address and the code bytes.
std::string CodeWindowWord(const TraceView& tv) {
  const TraceSession& t = CurrentSession(tv);
  const Core& core = tv.core;
  if (t.displayMode == 1 || tv.processor.formatCodeLine == nullptr) {
    return LineMnemonicWord(std::string_view(core.text.Line(t.codeCursorLine), kLineWidth));
  }
  char line[68] = {};
  tv.processor.formatCodeLine(core, tv.processor.readPc(core), line);
  for (char& c : line) c = c == 0 ? ' ' : c;  // a zero byte is a blank cell
  std::string_view rest(line, sizeof line);
  bool address = true;
  while (!rest.empty()) {
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    const bool byte = word.size() == 2 && HexDigitValue(static_cast<uint8_t>(word[0])) >= 0 &&
                      HexDigitValue(static_cast<uint8_t>(word[1])) >= 0;
    if (!address && !byte) return std::string(word);
    address = false;
  }
  return {};
}

// The cursor keys of the source view; false when the key is not one of them.
bool MoveCodeCursor(const TraceView& tv, uint8_t sc) {
  TraceSession& t = CurrentSession(tv);
  const int s = CodeSplit(tv);
  const int last = tv.core.text.lineCount - 1;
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
    MessageBox(tv.kit, text::kKeyUndefinedInMode);
    return true;
  }
  t.codeCursorLine = static_cast<int16_t>(cur);
  t.codeTopLine = static_cast<int16_t>(top);
  DrawCodeWindow(tv);
  return true;
}

void ExtendedTraceKey(const TraceView& tv, uint8_t sc) {
  TraceSession& t = CurrentSession(tv);
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  switch (sc) {
    case scan::kShiftTab:
      MemoryEditor(tv);
      FocusReturn(tv);
      break;
    case scan::kF10:
    case scan::kAltD:
      OpenTraceMenu(tv, 0, 0);
      break;
    case scan::kAltE:
      OpenTraceMenu(tv, 1, 0);
      break;
    case scan::kAltK:
      OpenTraceMenu(tv, 2, 0);
      break;
    case scan::kAltI:
      OpenTraceMenu(tv, 3, 0);
      break;
    case scan::kAltC:
      OpenTraceMenu(tv, 4, 0);
      break;
    case scan::kAltS:  // the watch menu's first item: add a watch
      OpenTraceMenu(tv, 3, static_cast<uint8_t>(text::kTMenuWatchHotkeys[0]));
      break;
    case scan::kAltX:
      OpenTraceMenu(tv, 0, static_cast<uint8_t>(text::kHotkeyExit[0]));
      break;
    case scan::kCtrlF1:  // the instruction menu's items: the reference
      OpenTraceMenu(tv, 2, static_cast<uint8_t>(text::kTMenuViewHotkeys[3]));
      break;
    case scan::kShiftF1:
      OpenTraceMenu(tv, 2, static_cast<uint8_t>(text::kTMenuViewHotkeys[4]));
      break;
    case scan::kCtrlF2:  // the compile menu's first item: compile again
      OpenTraceMenu(tv, 1, static_cast<uint8_t>(text::kTMenuCompileHotkeys[0]));
      break;
    case scan::kAltR:
      TogglePanelPage(tv);
      break;
    case scan::kAltA:
      ToggleExplainLine(tv);
      break;
    case scan::kAltM:
      if (cpu.sourceViewOnly) break;
      t.displayMode = t.displayMode == 1 ? 2 : 1;
      t.ForgetDecodedView();
      ShowTraceValues(tv);
      break;
    case scan::kF4:
      Execute(tv, [&] { RunToCursor(tv); });
      break;
    case scan::kF5:
      if (t.displayMode == 2) {
        BreakpointDialog(tv);
      } else {
        ToggleAtCursor(tv);
      }
      break;
    case scan::kCtrlF5:
      BreakpointDialog(tv);
      break;
    case scan::kF6:
      Execute(tv, [&] { tv.processor.stepBack(tv.core); }, Told::kStepBack);
      break;
    case scan::kF7:
      Execute(tv, [&] { tv.processor.step(tv.core); }, Told::kStep);
      break;
    case scan::kF8:
      Execute(tv, [&] { StepOverOnScreen(tv); });
      break;
    case scan::kF9:
      Execute(tv, [&] { RunOnScreen(tv); });
      break;
    case scan::kLeft:
      if (t.displayMode == 1 && t.hScroll > 0) {
        --t.hScroll;
        DrawCodeWindow(tv);
      }
      break;
    case scan::kRight:
      if (t.displayMode == 1 && t.hScroll < cpu.maxHScroll) {
        ++t.hScroll;
        DrawCodeWindow(tv);
      }
      break;
    default: {
      // The US-layout keys of the titles (Alt-I for İZLE, Alt-C for ÇALIŞTIR).
      const int menu = MenuForAltKey(MenuSetId::kTrace, sc);
      if (menu >= 0) {
        OpenTraceMenu(tv, menu, 0);
      } else {
        MoveCodeCursor(tv, sc);
      }
      break;
    }
  }
}

// Where the memory window starts on entry: the first address the program
// assembled to, else the first data label's value (a label that names its own
// line, as the example processor's line labels do, is not data), else 0000.
uint16_t ProgramMemoryStart(const Core& core) {
  for (int line = 0; line < core.text.lineCount; ++line) {
    const LineCode& code = CodeOfLine(core, line);
    if (code.count != 0 && !code.reservesOnly) return code.address;
  }
  const SymbolTable& sym = core.symbols;
  auto namesLine = [&](int i, uint16_t line) {
    if (line >= core.text.lineCount) return false;
    const char* label = core.text.Line(line);
    for (int k = 0; k < kNameWidth; ++k) {
      const uint8_t folded = ToUpperTr(core.letters, static_cast<uint8_t>(label[k]));
      if (folded != static_cast<uint8_t>(sym.names[static_cast<size_t>(i)][static_cast<size_t>(k)])) {
        return false;
      }
    }
    return true;
  };
  for (int i = 0; i < sym.count; ++i) {
    const uint16_t v = sym.values[static_cast<size_t>(i)];
    if (!namesLine(i, v)) return v;
  }
  return 0;
}

}  // namespace

void EnterTrace(const TraceView& tv, const std::function<void(Core&)>* setUp) {
  const TraceCpuItems* cpu = &tv.items;
  if (cpu->canEnter != nullptr && !cpu->canEnter(tv)) return;
  Core& core = tv.core;
  tv.trace.select = DataWindowSelection{};
  tv.trace.memoryWindowStart = ProgramMemoryStart(core);
  TraceSession& t = CurrentSession(tv);
  t.dataFocus = false;
  SetCursorShape(tv.kit.screen, true);

  OpenUndoHistory(core.undo, tv.processor.undoRecordSize);
  t.displayMode = 1;
  tv.processor.resetPcSp(core);
  if (setUp != nullptr && *setUp) (*setUp)(core);
  t.codeTopLine = 0;
  t.hScroll = 0;
  t.pcLine = 0;
  t.followPc = true;
  ClearBreakpoints(core.breakpoints);
  t.ForgetDecodedView();
  t.leaveTrace = false;
  t.pending = PendingKeys{};
  ClearChangeMarks(tv);
  tv.trace.changes.heldMessages.clear();

  TraceMessageHooks messages(tv);
  CoreHooks* const before = core.hooks;
  if (core.hooks == nullptr) core.hooks = &messages;
  try {
    DrawTraceScreen(tv);
    TraceKeyLoop(tv);
  } catch (...) {
    core.hooks = before;
    CloseUndoHistory(core.undo);
    SetCursorShape(tv.kit.screen, tv.kit.app->InsertMode());
    throw;
  }
  core.hooks = before;
  CloseUndoHistory(core.undo);
  SetCursorShape(tv.kit.screen, tv.kit.app->InsertMode());
}

void TraceKeyLoop(const TraceView& tv) {
  TraceSession& t = CurrentSession(tv);
  t.pending.count = 0;
  t.pending.readPos = 0;
  for (;;) {
    HideCursor(tv.kit.screen);
    if (t.leaveTrace) {
      t.leaveTrace = false;
      return;
    }
    const uint8_t key = ReadTraceKey(tv, kHelpTrace);
    if (key == 0) {
      ExtendedTraceKey(tv, ReadTraceKey(tv, kHelpNone));
      continue;
    }
    switch (key) {
      case 27:
        return;
      case kOpenRegisters:
        RegisterEditor(tv);
        FocusReturn(tv);
        break;
      case kOpenFlags:
        FlagEditor(tv);
        FocusReturn(tv);
        break;
      case kOpenStack:
        StackEditor(tv);
        FocusReturn(tv);
        break;
      case kOpenMemory:
        MemoryEditor(tv);
        FocusReturn(tv);
        break;
      default:
        break;
    }
  }
}

void ToggleBreakpointOnScreen(const TraceView& tv, uint16_t address) {
  if (ToggleBreakpoint(tv.core.breakpoints, address) == ToggleResult::kListFull) {
    MessageBox(tv.kit, text::kTooManyBreakpoints);
  }
}

void BreakpointDialog(const TraceView& tv) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  if (cpu.breakpointDialog != nullptr) {
    cpu.breakpointDialog(tv);
    return;
  }
  Screen& s = tv.kit.screen;
  // The refresh redraws the windows only; the rows are put back first for
  // when the watch window has pushed the dividing row up under the dialog.
  SavedRows covered;
  SaveRows(s, 10, 4, covered);
  // The field takes a symbol with an offset as well as a number.
  DrawFrame(s, 10, 20, 2, 35, text::kBreakpointDialogTitle, s.pal.DialogFrame, s.pal.DialogFrame,
            true, false);
  PutText(s, 11, 23, text::kBreakpointAddressPrompt, s.pal.DialogPrompt);
  uint16_t address = 0;
  const bool given = AskAddress(tv, 11, 41, 12, address, kHelpBreakpointAddress);
  RestoreRows(s, covered);
  if (given) ToggleBreakpointOnScreen(tv, address);
  ShowTraceValues(tv);
}

void TraceMenuCommand(const TraceView& tv, MenuCommandId command) {
  using C = MenuCommandId;
  TraceSession& t = CurrentSession(tv);
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  Core& core = tv.core;
  switch (command) {
    case C::kTraceLoadMachine:
      LoadMachineStateCommand(tv);
      break;
    case C::kTraceSaveMachine:
      SaveMachineStateCommand(tv);
      break;
    case C::kTraceLoadBinary:
      LoadBinaryCommand(tv);
      break;
    case C::kTraceDosShell:
      DrawTraceScreen(tv);
      break;  // after the shell
    case C::kTraceRecompile:
      ReassembleInTrace(tv);
      break;
    case C::kTraceBackToEditor:
      t.leaveTrace = true;
      break;
    case C::kTraceShowSource:
    case C::kTraceShowMemory:
      if (cpu.sourceViewOnly) break;
      // Unlike Alt-M, the disassembly keeps its first address.
      t.displayMode = command == C::kTraceShowSource ? 1 : 2;
      ShowTraceValues(tv);
      break;
    case C::kTraceReferenceForLine:
      if (tv.kit.app != nullptr) tv.kit.app->OpenReference(CodeWindowWord(tv));
      break;
    case C::kTraceReferenceIndex:
      if (tv.kit.app != nullptr) tv.kit.app->OpenReferenceIndex();
      break;
    case C::kTraceAddWatch:
      AddWatch(tv);
      break;
    case C::kTraceClearWatches:
      ClearWatches(tv);
      break;
    case C::kTraceClearBreakpoints:
      ClearBreakpoints(core.breakpoints);
      ShowTraceValues(tv);
      break;
    case C::kTraceOtherRegisters:
      TogglePanelPage(tv);
      break;
    case C::kTraceExplainLine:
      ToggleExplainLine(tv);
      break;
    default:
      break;
  }
}

void ReassembleInTrace(const TraceView& tv) {
  Core& core = tv.core;
  tv.kit.app->CompileInTrace();
  for (const ProcessorDescriptor* processor : core.processors) {
    if (processor != nullptr) processor->resetPcSp(core);
  }
  CurrentSession(tv).followPc = true;
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  if (!cpu.keepHistoryOnReassembly) ClearUndoHistory(core.undo);
  ClearChangeMarks(tv);
  DrawTraceScreen(tv);
}

}  // namespace tz
