// What the M6800 puts into the shared trace screen: its panel of registers and
// flags, the disassembly line, the code-window geometry, the editor tables, its
// step operations with the undo record, and its machine-state file.
#include <cstdio>
#include <iterator>

#include "asm/core.h"
#include "shell/critical_error.h"
#include "shell/screen.h"
#include "shell/workbench.h"
#include "targets/m6800/m6800_disasm.h"
#include "targets/m6800/m6800_exec.h"
#include "text/texts.h"
#include "trace/machine_state.h"
#include "trace/run.h"
#include "trace/run_window_ui.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_ui.h"
#include "trace/undo.h"

namespace tz {

namespace {

void DrawM6800Panel(Workbench& wb) {
  Screen& s = wb.screen;
  const uint8_t a = s.pal.TraceText;
  PutText(s, 2, 71, text::kM6800PanelAcca, a);
  PutText(s, 3, 71, text::kM6800PanelAccb, a);
  PutText(s, 4, 71, text::kM6800PanelIx, a);
  PutText(s, 5, 71, text::kM6800PanelSp, a);
  PutText(s, 6, 71, text::kM6800PanelPc, a);
  JoinHorizontal(s, 7, 69, 79, 1, s.pal.TraceFrame);
  PutText(s, 8, 71, text::kM6800PanelFlagsHi, a);
  PutText(s, 9, 71, text::kM6800PanelFlagsNz, a);
  PutText(s, 10, 71, text::kM6800PanelFlagsVc, a);
  JoinHorizontal(s, 11, 69, 79, 1, s.pal.TraceFrame);
}

// The register and flag values; the trace screen then redraws its windows.
void ShowM6800Registers(Workbench& wb) {
  Screen& s = wb.screen;
  const M6800State& m = wb.core.m6800;
  const uint8_t a = s.pal.TraceText;
  char v[16];
  std::snprintf(v, sizeof v, "%02X", m.acca);
  PutText(s, 2, 76, v, a);
  std::snprintf(v, sizeof v, "%02X", m.accb);
  PutText(s, 3, 76, v, a);
  std::snprintf(v, sizeof v, "%04X", m.ix);
  PutText(s, 4, 74, v, a);
  std::snprintf(v, sizeof v, "%04X", m.sp);
  PutText(s, 5, 74, v, a);
  std::snprintf(v, sizeof v, "%04X", m.pc);
  PutText(s, 6, 74, v, a);
  auto bit = [&](uint8_t mask) { return (m.ccr & mask) != 0 ? 1 : 0; };
  std::snprintf(v, sizeof v, "%d I=%d", bit(kM6800FlagH), bit(kM6800FlagI));
  PutText(s, 8, 73, v, a);
  std::snprintf(v, sizeof v, "%d Z=%d", bit(kM6800FlagN), bit(kM6800FlagZ));
  PutText(s, 9, 73, v, a);
  std::snprintf(v, sizeof v, "%d C=%d", bit(kM6800FlagV), bit(kM6800FlagC));
  PutText(s, 10, 73, v, a);
}

uint16_t FormatLine(const Core& core, uint16_t address, char* line68) {
  return FormatCodeLineM6800(core.memory->data(), address, line68);
}

void RunM6800(Workbench& wb) {
  TraceRunWindow window(wb);
  RunProgram(wb.core, &window);
}

void StepOver(Workbench& wb) {
  TraceRunWindow window(wb);
  StepOverM6800(wb.core, &window);
}

void LoadState(Workbench& wb, const char* path) {
  if (LoadMachineState(wb.core, path) != FileResult::kOpenFailed) {
    // The source need not match the loaded memory any more.
    CurrentSession(wb).displayMode = 2;
  }
}

void SaveState(Workbench& wb, const char* path) {
  SaveMachineState(wb.core, path, DiskErrorHandler(wb, path));
}

constexpr TraceRegisterRow kM6800RegisterEditTable[] = {
    {&text::kM6800RegAcca, 1, [](const Core& c) -> uint16_t { return c.m6800.acca; },
     [](Core& c, uint16_t v) { c.m6800.acca = static_cast<uint8_t>(v); }},
    {&text::kM6800RegAccb, 1, [](const Core& c) -> uint16_t { return c.m6800.accb; },
     [](Core& c, uint16_t v) { c.m6800.accb = static_cast<uint8_t>(v); }},
    {&text::kM6800RegIx, 2, [](const Core& c) -> uint16_t { return c.m6800.ix; },
     [](Core& c, uint16_t v) { c.m6800.ix = v; }},
    {&text::kM6800RegSp, 2, [](const Core& c) -> uint16_t { return c.m6800.sp; },
     [](Core& c, uint16_t v) { c.m6800.sp = v; }},
    {&text::kM6800RegPc, 2, [](const Core& c) -> uint16_t { return c.m6800.pc; },
     [](Core& c, uint16_t v) { c.m6800.pc = v; }},
};

const TraceCpuItems kM6800TraceItems = {
    .title = &text::kTraceTitleM6800,
    .canEnter = nullptr,
    .readPc = [](const Core& c) -> uint16_t { return c.m6800.pc; },
    .readSp = [](const Core& c) -> uint16_t { return c.m6800.sp; },
    .resetPcSp =
        [](Core& c) {
          c.m6800.pc = c.startAddress;
          c.m6800.sp = c.stackInitAddress;
        },
    .beginHistory = [](Core& c) { OpenUndoHistory(c.undo, sizeof(M6800UndoRecord)); },
    .clearHistory = [](Core& c) { ClearUndoHistory(c.undo); },
    .endHistory = [](Core& c) { CloseUndoHistory(c.undo); },
    .step = [](Workbench& wb) { StepM6800(wb.core); },
    .stepOver = StepOver,
    .stepBack = [](Workbench& wb) { StepBackM6800(wb.core); },
    .run = RunM6800,
    .drawPanel = DrawM6800Panel,
    .showRegisters = ShowM6800Registers,
    .formatCodeLine = FormatLine,
    .longestInstruction = 3,
    .byteColumnWidth = 16,
    .byteColumnBytes = 3,
    .pcMarkerColumn = 25,
    .maxHScroll = 26,
    .registers = kM6800RegisterEditTable,
    .registerCount = static_cast<int>(std::size(kM6800RegisterEditTable)),
    // H I / N Z / V C
    .flagMasks = {{kM6800FlagH, kM6800FlagI},
                  {kM6800FlagN, kM6800FlagZ},
                  {kM6800FlagV, kM6800FlagC}},
    .readFlags = [](const Core& c) -> uint8_t { return c.m6800.ccr; },
    .writeFlags = [](Core& c, uint8_t v) { c.m6800.ccr = v; },
    .flagTopRow = 8,
    .stackTopRow = 12,
    .saveMachine = SaveState,
    .loadMachine = LoadState,
    .drawCodeWindow = nullptr,
    .toggleAtCursor = nullptr,
    .breakpointDialog = nullptr,
    .runToCursor = nullptr,
    .sourceViewOnly = false,
    .keepHistoryOnReassembly = false,
};

}  // namespace

const TraceCpuItems& M6800TraceItems() {
  return kM6800TraceItems;
}

}  // namespace tz
