// What the Z80 puts into the shared trace screen beside its descriptor: its
// panel's register rows, the code-window geometry and the register editor's
// table.
#include <cstdio>
#include <iterator>

#include "core/hex_digit.h"
#include "core/core.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_processor.h"
#include "targets/z80/z80_undo.h"
#include "text/texts.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {

namespace {

// The panel's rows: the pairs AF to PC of the descriptor's table.
constexpr TracePanelRow kZ80PanelRows[] = {
    {&text::kZ80PanelAf, 10}, {&text::kZ80PanelBc, 11}, {&text::kZ80PanelDe, 12},
    {&text::kZ80PanelHl, 13}, {&text::kZ80PanelIx, 14}, {&text::kZ80PanelIy, 15},
    {&text::kZ80PanelSp, 16}, {&text::kZ80PanelPc, 17},
};

// The second page (Alt-R): the other register set, I, R and the interrupt
// flip-flops.
constexpr TracePanelRow kZ80OtherPanelRows[] = {
    {&text::kZ80PanelAltAf, 18}, {&text::kZ80PanelAltBc, 19}, {&text::kZ80PanelAltDe, 20},
    {&text::kZ80PanelAltHl, 21}, {&text::kZ80PanelI, 8},      {&text::kZ80PanelR, 9},
    {&text::kZ80PanelIff1, 22},  {&text::kZ80PanelIff2, 23},
};

template <Z80Reg16 kReg>
constexpr TraceRegisterRow PairRow(const char* const* label) {
  return {label, 2, [](const Core& c) -> uint16_t { return Z80Of(c).Get(kReg); },
          [](Core& c, uint16_t v) {
            KeepRegistersForStepBackZ80(c);
            Z80Of(c).Set(kReg, v);
          }};
}

// The register editor's rows: label of the change-value dialog, size, access.
constexpr TraceRegisterRow RegisterEditTable[] = {
    {&text::kZ80RegA, 1, [](const Core& c) -> uint16_t { return Z80Of(c).a(); },
     [](Core& c, uint16_t v) {
       KeepRegistersForStepBackZ80(c);
       Z80Of(c).SetA(static_cast<uint8_t>(v));
     }},
    PairRow<kZ80BC>(&text::kZ80RegBc),
    PairRow<kZ80DE>(&text::kZ80RegDe),
    PairRow<kZ80HL>(&text::kZ80RegHl),
    PairRow<kZ80IX>(&text::kZ80RegIx),
    PairRow<kZ80IY>(&text::kZ80RegIy),
    PairRow<kZ80SP>(&text::kZ80RegSp),
    PairRow<kZ80PC>(&text::kZ80RegPc),
};

template <Z80Reg8 kReg>
constexpr TraceRegisterRow ByteRow(const char* const* label) {
  return {label, 1, [](const Core& c) -> uint16_t { return Z80Of(c).Get(kReg); },
          [](Core& c, uint16_t v) {
            KeepRegistersForStepBackZ80(c);
            Z80Of(c).Set(kReg, static_cast<uint8_t>(v));
          }};
}
// An interrupt flip-flop holds 0 or 1; any other value typed sets it.
template <Z80Reg8 kReg>
constexpr TraceRegisterRow FlipFlopRow(const char* const* label) {
  return {label, 1, [](const Core& c) -> uint16_t { return Z80Of(c).Get(kReg) != 0 ? 1 : 0; },
          [](Core& c, uint16_t v) {
            KeepRegistersForStepBackZ80(c);
            Z80Of(c).Set(kReg, v != 0 ? 1 : 0);
          }};
}

// The second page's editor rows, in the order of its panel rows.
constexpr TraceRegisterRow OtherRegisterTable[] = {
    PairRow<kZ80AltAF>(&text::kZ80RegAltAf), PairRow<kZ80AltBC>(&text::kZ80RegAltBc),
    PairRow<kZ80AltDE>(&text::kZ80RegAltDe), PairRow<kZ80AltHL>(&text::kZ80RegAltHl),
    ByteRow<kZ80I>(&text::kZ80RegI),         ByteRow<kZ80R>(&text::kZ80RegR),
    FlipFlopRow<kZ80Iff1>(&text::kZ80RegIff1), FlipFlopRow<kZ80Iff2>(&text::kZ80RegIff2),
};

}  // namespace

const TraceCpuItems kZ80TraceItems = {
    .title = nullptr,  // the editor's title: file name and processor
    .canEnter = nullptr,
    .panelRows = kZ80PanelRows,
    .panelRowCount = static_cast<int>(std::size(kZ80PanelRows)),
    .byteColumnWidth = 19,
    .byteColumnBytes = 4,
    .pcMarkerColumn = 28,
    .maxHScroll = 29,
    .registers = RegisterEditTable,
    .registerCount = static_cast<int>(std::size(RegisterEditTable)),
    .pagePanelRows = kZ80OtherPanelRows,
    .pagePanelRowCount = static_cast<int>(std::size(kZ80OtherPanelRows)),
    .pageRegisters = OtherRegisterTable,
    .pageRegisterCount = static_cast<int>(std::size(OtherRegisterTable)),
    .drawCodeWindow = nullptr,
    .toggleAtCursor = nullptr,
    .breakpointDialog = nullptr,
    .runToCursor = nullptr,
    .sourceViewOnly = false,
    .keepHistoryOnReassembly = false,
};

}  // namespace tz
