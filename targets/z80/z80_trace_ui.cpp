// What the Z80 puts into the shared trace screen beside its descriptor: its
// panel of registers and flags, the code-window geometry, the register and
// flag editor tables and the stack window's place below the flags.
#include <cstdio>
#include <iterator>

#include "core/hex_digit.h"
#include "core/core.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_processor.h"
#include "text/texts.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {

namespace {

constexpr int kRegisterColumn = 71;
constexpr int kValueColumn = 74;
constexpr int kFirstRegisterRow = 2;
constexpr int kFlagTopRow = 11;
constexpr int kStackTopRow = 15;

// The frame (titled with the editor's title) and the shared dividing lines
// are the trace screen's; the labels and the panel's two lines are these.
bool SecondPage(const TraceView& tv) {
  return CurrentSession(tv).panelPage == 1;
}

void DrawZ80Panel(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const uint8_t a = s.pal.TraceText;
  const char* const* labels[] = {&text::kZ80PanelAf, &text::kZ80PanelBc, &text::kZ80PanelDe,
                                 &text::kZ80PanelHl, &text::kZ80PanelIx, &text::kZ80PanelIy,
                                 &text::kZ80PanelSp, &text::kZ80PanelPc};
  // The second page: the other register set, I, R and the interrupt flip-flops.
  const char* const* others[] = {&text::kZ80PanelAltAf, &text::kZ80PanelAltBc,
                                 &text::kZ80PanelAltDe, &text::kZ80PanelAltHl,
                                 &text::kZ80PanelI,     &text::kZ80PanelR,
                                 &text::kZ80PanelIff1,  &text::kZ80PanelIff2};
  const bool second = SecondPage(tv);
  for (int i = 0; i < 8; ++i) {
    FillCells(s, kFirstRegisterRow + i, 70, 9, ' ', a);
    PutText(s, kFirstRegisterRow + i, kRegisterColumn, second ? *others[i] : *labels[i], a);
  }
  JoinHorizontal(s, 10, 69, 79, 1, s.pal.TraceFrame);
  PutText(s, kFlagTopRow, kRegisterColumn, text::kZ80PanelFlagsSz, a);
  PutText(s, kFlagTopRow + 1, kRegisterColumn, text::kZ80PanelFlagsHp, a);
  PutText(s, kFlagTopRow + 2, kRegisterColumn, text::kZ80PanelFlagsNc, a);
  JoinHorizontal(s, 14, 69, 79, 1, s.pal.TraceFrame);
}

// The register and flag values (AF as one word, A high); the trace screen then
// redraws its windows.
void ShowZ80Registers(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const Z80State& z = Z80Of(tv.core);
  const uint8_t a = s.pal.TraceText;
  char v[16] = {};
  if (SecondPage(tv)) {
    // AF' to HL' after their four-cell labels, I and R as bytes, the
    // flip-flops as 0 or 1.
    const uint16_t words[] = {z.altAf(), z.altBc(), z.altDe(), z.altHl()};
    for (int i = 0; i < 4; ++i) {
      PutHex4(v, words[i]);
      PutCounted(s, kFirstRegisterRow + i, kValueColumn + 1, v, 4, a);
    }
    PutHex2(v, z.i());
    PutCounted(s, kFirstRegisterRow + 4, kRegisterColumn + 2, v, 2, a);
    PutHex2(v, z.r());
    PutCounted(s, kFirstRegisterRow + 5, kRegisterColumn + 2, v, 2, a);
    v[0] = z.iff1() != 0 ? '1' : '0';
    PutCounted(s, kFirstRegisterRow + 6, kRegisterColumn + 5, v, 1, a);
    v[0] = z.iff2() != 0 ? '1' : '0';
    PutCounted(s, kFirstRegisterRow + 7, kRegisterColumn + 5, v, 1, a);
  } else {
    const uint16_t values[] = {z.af(), z.bc(), z.de(), z.hl(), z.ix(), z.iy(), z.sp(), z.pc()};
    for (int i = 0; i < 8; ++i) {
      PutHex4(v, values[i]);
      PutCounted(s, kFirstRegisterRow + i, kValueColumn, v, 4, a);
    }
  }
  auto bit = [&](uint8_t mask) { return (z.f() & mask) != 0 ? 1 : 0; };
  std::snprintf(v, sizeof v, "%d Z=%d", bit(kZ80FlagS), bit(kZ80FlagZ));
  PutText(s, kFlagTopRow, 73, v, a);
  std::snprintf(v, sizeof v, "%d P=%d", bit(kZ80FlagH), bit(kZ80FlagPV));
  PutText(s, kFlagTopRow + 1, 73, v, a);
  std::snprintf(v, sizeof v, "%d C=%d", bit(kZ80FlagN), bit(kZ80FlagC));
  PutText(s, kFlagTopRow + 2, 73, v, a);
}

template <Z80Reg16 kReg>
constexpr TraceRegisterRow PairRow(const char* const* label) {
  return {label, 2, [](const Core& c) -> uint16_t { return Z80Of(c).Get(kReg); },
          [](Core& c, uint16_t v) { Z80Of(c).Set(kReg, v); }};
}

// The register editor's rows: label of the change-value dialog, size, access.
constexpr TraceRegisterRow RegisterEditTable[] = {
    {&text::kZ80RegA, 1, [](const Core& c) -> uint16_t { return Z80Of(c).a(); },
     [](Core& c, uint16_t v) { Z80Of(c).SetA(static_cast<uint8_t>(v)); }},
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
          [](Core& c, uint16_t v) { Z80Of(c).Set(kReg, static_cast<uint8_t>(v)); }};
}
// An interrupt flip-flop holds 0 or 1; any other value typed sets it.
template <Z80Reg8 kReg>
constexpr TraceRegisterRow FlipFlopRow(const char* const* label) {
  return {label, 1, [](const Core& c) -> uint16_t { return Z80Of(c).Get(kReg) != 0 ? 1 : 0; },
          [](Core& c, uint16_t v) { Z80Of(c).Set(kReg, v != 0 ? 1 : 0); }};
}

// The second page's rows.
constexpr TraceRegisterRow OtherRegisterTable[] = {
    PairRow<kZ80AltAF>(&text::kZ80RegAltAf), PairRow<kZ80AltBC>(&text::kZ80RegAltBc),
    PairRow<kZ80AltDE>(&text::kZ80RegAltDe), PairRow<kZ80AltHL>(&text::kZ80RegAltHl),
    ByteRow<kZ80I>(&text::kZ80RegI),         ByteRow<kZ80R>(&text::kZ80RegR),
    FlipFlopRow<kZ80Iff1>(&text::kZ80RegIff1), FlipFlopRow<kZ80Iff2>(&text::kZ80RegIff2),
};

// The flag editor's grid, read row by row: S Z / H P/V / N C.
constexpr uint8_t FlagMaskTable[3][2] = {
    {kZ80FlagS, kZ80FlagZ}, {kZ80FlagH, kZ80FlagPV}, {kZ80FlagN, kZ80FlagC}};

}  // namespace

const TraceCpuItems kZ80TraceItems = {
    .title = nullptr,  // the editor's title: file name and processor
    .canEnter = nullptr,
    .drawPanel = DrawZ80Panel,
    .showRegisters = ShowZ80Registers,
    .byteColumnWidth = 19,
    .byteColumnBytes = 4,
    .pcMarkerColumn = 28,
    .maxHScroll = 29,
    .registers = RegisterEditTable,
    .registerCount = static_cast<int>(std::size(RegisterEditTable)),
    .pageRegisters = OtherRegisterTable,
    .pageRegisterCount = static_cast<int>(std::size(OtherRegisterTable)),
    .flagMasks = {{FlagMaskTable[0][0], FlagMaskTable[0][1]},
                  {FlagMaskTable[1][0], FlagMaskTable[1][1]},
                  {FlagMaskTable[2][0], FlagMaskTable[2][1]}},
    .readFlags = [](const Core& c) -> uint8_t { return Z80Of(c).f(); },
    .writeFlags = [](Core& c, uint8_t v) { Z80Of(c).SetF(v); },
    .flagTopRow = kFlagTopRow,
    .stackTopRow = kStackTopRow,
    .drawCodeWindow = nullptr,
    .toggleAtCursor = nullptr,
    .breakpointDialog = nullptr,
    .runToCursor = nullptr,
    .sourceViewOnly = false,
    .keepHistoryOnReassembly = false,
};

}  // namespace tz
