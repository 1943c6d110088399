// What the example processor puts into the shared trace screen: its panel of
// registers and flags, the editor tables, and, since its program counter is a
// source line, its own code window (always the source text), breakpoints on
// lines and run to the cursor line.
#include <cstdio>
#include <iterator>

#include "core/hex_digit.h"
#include "core/breakpoints.h"
#include "core/core.h"
#include "kit/dialogs.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "targets/example/example_exec.h"
#include "targets/example/example_processor.h"
#include "text/texts.h"
#include "trace/run_window_ui.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {

namespace {

// The window shows 68 of the 78 columns; the PS mark stands before the
// mnemonic.
constexpr int kShownColumns = 68;
constexpr int kMaxHScroll = kLineWidth - kShownColumns;
constexpr int kPsMarkColumn = 9;

bool CanEnterExample(const TraceView& tv) {
  if (HasExecutableLine(tv.core)) return true;
  MessageBox(tv.kit, text::kExNothingToRun);
  return false;
}

// Every drawing first moves PS past lines it cannot execute (saying so when
// it runs past the text), then shows the source from the top line.
void DrawExampleCodeWindow(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  Core& core = tv.core;
  TraceSession& t = CurrentSession(tv);
  ExampleState& state = ExampleOf(core);
  // There is no memory view: a binary load leaves the source on screen.
  t.displayMode = 1;
  ExampleSettlePs(core, state);
  const int ps = state.regs.ps;
  const int split = CodeSplit(tv);
  const int rows = split - 2;
  const int lineCount = core.text.lineCount;
  if (t.followPc) {
    if (ps < t.codeTopLine || ps >= t.codeTopLine + rows) t.codeTopLine = static_cast<int16_t>(ps);
    t.codeCursorLine = static_cast<int16_t>(ps);
    t.followPc = false;
  }
  t.pcLine = static_cast<uint16_t>(ps);
  // The window ends at the last line (a short text starts at line 0).
  if (t.codeTopLine >= lineCount - rows) t.codeTopLine = static_cast<int16_t>(lineCount - rows);
  if (t.codeTopLine < 0) t.codeTopLine = 0;
  if (t.hScroll > kMaxHScroll) t.hScroll = kMaxHScroll;

  int row = 2;
  for (int line = t.codeTopLine; row < split && line < lineCount; ++row, ++line) {
    uint8_t attr = s.pal.TraceText;
    const bool breakpoint = core.breakpoints.Contains(static_cast<uint16_t>(line));
    if (line == t.codeCursorLine && !t.dataFocus) {
      attr = breakpoint ? s.pal.TraceHighlightBreakpoint : s.pal.TraceHighlight;
    } else if (breakpoint) {
      attr = s.pal.TraceBreakpoint;
    }
    PutCounted(s, row, 1, core.text.Line(line) + t.hScroll, kShownColumns, attr);
  }
  for (; row < split; ++row) FillCells(s, row, 1, kShownColumns, ' ', s.pal.TraceText);
  const int markRow = ps - t.codeTopLine + 2;
  const int markCol = kPsMarkColumn - t.hScroll;
  if (markRow >= 2 && markRow < split && markCol > 0) {
    const char mark = 0x10;
    PutChars(s, markRow, markCol, &mark, 1);
  }
}

// F5 and F4 work on lines that hold an instruction other than EŞT.
bool CursorLineRuns(const TraceView& tv) {
  const int line = CurrentSession(tv).codeCursorLine;
  if (line >= 0 && line < tv.core.text.lineCount && HasInstruction(tv.core, line) &&
      !IsEquateLine(tv.core, line)) {
    return true;
  }
  MessageBox(tv.kit, text::kExLineHasNoInstruction);
  return false;
}

void ToggleAtCursorExample(const TraceView& tv) {
  if (!CursorLineRuns(tv)) return;
  ToggleBreakpointOnScreen(tv, static_cast<uint16_t>(CurrentSession(tv).codeCursorLine));
  DrawCodeWindow(tv);
}

void RunToCursorExample(const TraceView& tv) {
  if (!CursorLineRuns(tv)) return;
  TraceRunWindow window(tv.kit);
  ExampleRunToLine(tv.core, static_cast<uint16_t>(CurrentSession(tv).codeCursorLine), &window);
}

// The panel's rows: AB to PS of the descriptor's table.
constexpr TracePanelRow kExamplePanelRows[] = {
    {&text::kExPanelAb, 4}, {&text::kExPanelCd, 5}, {&text::kExPanelSk, 6},
    {&text::kExPanelYg, 7}, {&text::kExPanelPs, 8},
};

constexpr TraceRegisterRow kExampleRegisterEditTable[] = {
    {&text::kExRegAb, 2, [](const Core& c) -> uint16_t { return ExampleOf(c).regs.ab; },
     [](Core& c, uint16_t v) { ExampleOf(c).regs.ab = v; }},
    {&text::kExRegCd, 2, [](const Core& c) -> uint16_t { return ExampleOf(c).regs.cd; },
     [](Core& c, uint16_t v) { ExampleOf(c).regs.cd = v; }},
    {&text::kExRegSk, 2, [](const Core& c) -> uint16_t { return ExampleOf(c).regs.sk; },
     [](Core& c, uint16_t v) { ExampleOf(c).regs.sk = v; }},
    {&text::kExRegYg, 2, [](const Core& c) -> uint16_t { return ExampleOf(c).regs.yg; },
     [](Core& c, uint16_t v) { ExampleOf(c).regs.yg = v; }},
    {&text::kExRegPs, 2, [](const Core& c) -> uint16_t { return ExampleOf(c).regs.ps; },
     [](Core& c, uint16_t v) { ExampleOf(c).regs.ps = v; }},
};

}  // namespace

const TraceCpuItems kExampleTraceItems = {
    .title = &text::kExTraceTitle,
    .canEnter = CanEnterExample,
    .panelRows = kExamplePanelRows,
    .panelRowCount = static_cast<int>(std::size(kExamplePanelRows)),
    .byteColumnWidth = 0,
    .byteColumnBytes = 0,
    .pcMarkerColumn = kPsMarkColumn,
    .maxHScroll = kMaxHScroll,
    .registers = kExampleRegisterEditTable,
    .registerCount = static_cast<int>(std::size(kExampleRegisterEditTable)),
    .pagePanelRows = nullptr,
    .pagePanelRowCount = 0,
    .pageRegisters = nullptr,
    .pageRegisterCount = 0,
    .drawCodeWindow = DrawExampleCodeWindow,
    .toggleAtCursor = ToggleAtCursorExample,
    // Ctrl-F5's shared dialog already takes its number as a line index and
    // sets it without asking for an instruction there.
    .breakpointDialog = nullptr,
    .runToCursor = RunToCursorExample,
    .sourceViewOnly = true,
    .keepHistoryOnReassembly = true,
};

}  // namespace tz
