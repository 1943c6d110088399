// What the M6800 puts into the shared trace screen beside its descriptor: its
// panel of registers and flags, the code-window geometry and the editor tables.
#include <iterator>

#include "core/core.h"
#include "core/hex_digit.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_processor.h"
#include "text/texts.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {

namespace {

void DrawM6800Panel(const TraceView& tv) {
  Screen& s = tv.kit.screen;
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
void ShowM6800Registers(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const M6800State& m = M6800Of(tv.core);
  const uint8_t a = s.pal.TraceText;
  char v[4];
  PutHex2(v, m.acca);
  PutCounted(s, 2, 76, v, 2, a);
  PutHex2(v, m.accb);
  PutCounted(s, 3, 76, v, 2, a);
  PutHex4(v, m.ix);
  PutCounted(s, 4, 74, v, 4, a);
  PutHex4(v, m.sp);
  PutCounted(s, 5, 74, v, 4, a);
  PutHex4(v, m.pc);
  PutCounted(s, 6, 74, v, 4, a);
  // "h I=i": the two flags of a row.
  auto flags = [&](int row, uint8_t left, uint8_t right, char rightName) {
    const char f[5] = {(m.ccr & left) != 0 ? '1' : '0', ' ', rightName, '=',
                       (m.ccr & right) != 0 ? '1' : '0'};
    PutCounted(s, row, 73, f, 5, a);
  };
  flags(8, kM6800FlagH, kM6800FlagI, 'I');
  flags(9, kM6800FlagN, kM6800FlagZ, 'Z');
  flags(10, kM6800FlagV, kM6800FlagC, 'C');
}

constexpr TraceRegisterRow kM6800RegisterEditTable[] = {
    {&text::kM6800RegAcca, 1, [](const Core& c) -> uint16_t { return M6800Of(c).acca; },
     [](Core& c, uint16_t v) { M6800Of(c).acca = static_cast<uint8_t>(v); }},
    {&text::kM6800RegAccb, 1, [](const Core& c) -> uint16_t { return M6800Of(c).accb; },
     [](Core& c, uint16_t v) { M6800Of(c).accb = static_cast<uint8_t>(v); }},
    {&text::kM6800RegIx, 2, [](const Core& c) -> uint16_t { return M6800Of(c).ix; },
     [](Core& c, uint16_t v) { M6800Of(c).ix = v; }},
    {&text::kM6800RegSp, 2, [](const Core& c) -> uint16_t { return M6800Of(c).sp; },
     [](Core& c, uint16_t v) { M6800Of(c).sp = v; }},
    {&text::kM6800RegPc, 2, [](const Core& c) -> uint16_t { return M6800Of(c).pc; },
     [](Core& c, uint16_t v) { M6800Of(c).pc = v; }},
};

}  // namespace

const TraceCpuItems kM6800TraceItems = {
    .title = &text::kTraceTitleM6800,
    .canEnter = nullptr,
    .drawPanel = DrawM6800Panel,
    .showRegisters = ShowM6800Registers,
    .byteColumnWidth = 16,
    .byteColumnBytes = 3,
    .pcMarkerColumn = 25,
    .maxHScroll = 26,
    .registers = kM6800RegisterEditTable,
    .registerCount = static_cast<int>(std::size(kM6800RegisterEditTable)),
    .pageRegisters = nullptr,
    .pageRegisterCount = 0,
    // H I / N Z / V C
    .flagMasks = {{kM6800FlagH, kM6800FlagI},
                  {kM6800FlagN, kM6800FlagZ},
                  {kM6800FlagV, kM6800FlagC}},
    .readFlags = [](const Core& c) -> uint8_t { return M6800Of(c).ccr; },
    .writeFlags = [](Core& c, uint8_t v) { M6800Of(c).ccr = v; },
    .flagTopRow = 8,
    .stackTopRow = 12,
    .drawCodeWindow = nullptr,
    .toggleAtCursor = nullptr,
    .breakpointDialog = nullptr,
    .runToCursor = nullptr,
    .sourceViewOnly = false,
    .keepHistoryOnReassembly = false,
};

}  // namespace tz
