// What the M6800 puts into the shared trace screen beside its descriptor: its
// panel's register rows, the code-window geometry and the register editor's
// table.
#include <iterator>

#include "core/core.h"
#include "core/hex_digit.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_processor.h"
#include "targets/m6800/m6800_undo.h"
#include "text/texts.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {

namespace {

// The panel's rows: the first five registers of the descriptor's table.
constexpr TracePanelRow kM6800PanelRows[] = {
    {&text::kM6800PanelAcca, 0}, {&text::kM6800PanelAccb, 1}, {&text::kM6800PanelIx, 2},
    {&text::kM6800PanelSp, 3},   {&text::kM6800PanelPc, 4},
};

// The registers the editor can change, with 1 for the 8-bit accumulators and 2 for the 16-bit
// registers. CCR has no row here. Each setter completes the newest undo record before it writes
// and then narrows the value to the field's type, so 0x1FF given to ACCA is stored as 0xFF.
constexpr TraceRegisterRow kM6800RegisterEditTable[] = {
    {&text::kM6800RegAcca, 1, [](const Core& c) -> uint16_t { return M6800Of(c).acca; },
     SetM6800Register<&M6800State::acca>},
    {&text::kM6800RegAccb, 1, [](const Core& c) -> uint16_t { return M6800Of(c).accb; },
     SetM6800Register<&M6800State::accb>},
    {&text::kM6800RegIx, 2, [](const Core& c) -> uint16_t { return M6800Of(c).ix; },
     SetM6800Register<&M6800State::ix>},
    {&text::kM6800RegSp, 2, [](const Core& c) -> uint16_t { return M6800Of(c).sp; },
     SetM6800Register<&M6800State::sp>},
    {&text::kM6800RegPc, 2, [](const Core& c) -> uint16_t { return M6800Of(c).pc; },
     SetM6800Register<&M6800State::pc>},
};

}  // namespace

// The panel rows hold indices into the descriptor's register table (0 is ACCA, 4 is PC), so
// reordering that table changes what the panel shows. The three bytes of the byte column match the
// descriptor's longestInstruction. Both row counts come from std::size and follow the tables by
// themselves; the page tables are null and therefore have a count of 0.
const TraceCpuItems kM6800TraceItems = {
    .title = &text::kTraceTitleM6800,
    .canEnter = nullptr,
    .panelRows = kM6800PanelRows,
    .panelRowCount = static_cast<int>(std::size(kM6800PanelRows)),
    .byteColumnWidth = 16,
    .byteColumnBytes = 3,
    .pcMarkerColumn = 25,
    .maxHScroll = 26,
    .registers = kM6800RegisterEditTable,
    .registerCount = static_cast<int>(std::size(kM6800RegisterEditTable)),
    .pagePanelRows = nullptr,
    .pagePanelRowCount = 0,
    .pageRegisters = nullptr,
    .pageRegisterCount = 0,
    .drawCodeWindow = nullptr,
    .toggleAtCursor = nullptr,
    .breakpointDialog = nullptr,
    .runToCursor = nullptr,
    .sourceViewOnly = false,
    .keepHistoryOnReassembly = false,
};

}  // namespace tz
