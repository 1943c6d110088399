// The trace screen with the Z80: its panel, the code column of the source
// view, the decoded view, stepping, running and stepping back, the register
// and flag editors, the stack window below the flags and the machine-state
// files, on small assembled programs driven by scripted keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "core/compile.h"
#include "targets/z80/z80_cpu.h"
#include "tests/support/harness.h"
#include "tests/support/source_lines.h"
#include "trace/trace_ui.h"
#include "trace/trace_view_ui.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

const std::vector<std::string> kProgram = {
    "         ORG   4000H",     // 0
    "BASLA    LD    A,5",       // 1  4000 3E 05
    "         LD    HL,3000H",  // 2  4002 21 00 30
    "         LD    BC,3",      // 3  4005 01 03 00
    "         LD    DE,3100H",  // 4  4008 11 00 31
    "         LDIR",            // 5  400B ED B0
    "         CALL  ALT",       // 6  400D CD 15 40
    "         HALT",            // 7  4010 76
    "         JR    BASLA",     // 8  4011 18 ED
    "         LD    (IX-2),7",  // 9  4013 DD 36 FE 07
    "ALT      INC   A",         // 10 4017 3C ... see Load's check
    "         RET",             // 11
    "VERI     DEFM  \"ABCDEF\"",  // 12 six bytes
};

class Z80TraceTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::string>& lines) {
    Core& core = h.wb->core;
    core.targetCpu = kCpuZ80;
    SetSourceLines(core.text, lines);
    CompileSource(core);
    ASSERT_EQ(core.errors.count, 0)
        << "line " << core.errors.records[0].line << " code " << int(core.errors.records[0].code);
  }
  int Trace() {
    return h.Run([](Workbench& wb) { EnterTrace(wb.Trace()); });
  }
  // The row from the column holds exactly the text.
  void ExpectRow(int row, int col, const std::string& want) {
    EXPECT_EQ(h.Row(row, col, static_cast<int>(want.size())), want) << "row " << row;
  }
  Workbench& wb() { return *h.wb; }
  Z80State& cpu() { return Z80Of(h.wb->core); }
  TraceSession& session() { return h.wb->trace.sessions[kCpuZ80]; }
  uint8_t* mem() { return h.wb->core.Memory(); }

  Harness h;
};

TEST_F(Z80TraceTest, PanelAndSourceView) {
  Load(kProgram);
  cpu().SetIx(0x1357);
  cpu().SetAf(0x12FF);  // A is set again by the program; the flags stay
  Trace();
  const Palette& pal = wb().kit.screen.pal;
  // The frame carries the editor's title (file name and processor).
  EXPECT_NE(h.Row(1).find("(Z80)"), std::string::npos) << h.Row(1);
  // Registers at 71 and 74, rows 2 to 9; AF as one word.
  const char* rows[] = {"AF=12FF", "BC=0000", "DE=0000", "HL=0000",
                        "IX=1357", "IY=0000", "SP=5FFF", "PC=4000"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.Row(2 + i, 71, 7), rows[i]);
  // The panel's lines on rows 10 and 14, the flags between them.
  EXPECT_EQ(h.Ch(10, 72), 0xC4);
  EXPECT_EQ(h.Ch(14, 78), 0xC4);
  EXPECT_EQ(h.Row(14, 71, 7), " Yığın ");
  EXPECT_EQ(h.Row(11, 71, 7), "S=1 Z=1");
  EXPECT_EQ(h.Row(12, 71, 7), "H=1 P=1");
  EXPECT_EQ(h.Row(13, 71, 7), "N=1 C=1");
  // The stack window from row 15 to LastRow - 2, SP on the bottom row.
  EXPECT_EQ(h.Row(22, 71, 7),
            "5FFF\x10"
            "00");
  EXPECT_EQ(h.Row(15, 71, 4), "6006");
  // Source view: a 19-column code column, PC marked in column 28.
  ExpectRow(3, 1, "4000  3E 05        BASLA   \x10LD    A,5");
  EXPECT_EQ(h.Attr(3, 1), pal.TraceHighlight);
  ExpectRow(11, 1, "4013  DD 36 FE 07           LD    (IX-2),7");
  // A line of more than four bytes shows three and "..".
  ExpectRow(14, 1, "4019  41 42 43 ..  VERI     DEFM  \"ABCDEF\"");
}

TEST_F(Z80TraceTest, DecodedViewShowsTargetsAndIndexOperands) {
  Load(kProgram);
  h.term.Ext(scan::kAltM);
  Trace();
  EXPECT_EQ(session().displayMode, 2);
  ExpectRow(2, 1, "4000  3E 05        \x10LD   A,05  ");
  ExpectRow(6, 1, "400B  ED B0         LDIR  ");
  ExpectRow(7, 1, "400D  CD 17 40      CALL 4017 ");
  ExpectRow(9, 1, "4011  18 ED         JR   4000 ");
  ExpectRow(10, 1, "4013  DD 36 FE 07   LD   (IX+FE),07 ");
}

TEST_F(Z80TraceTest, LdirStepsOncePerByteAndStepsBack) {
  Load(kProgram);
  for (int i = 0; i < 3; ++i) mem()[0x3000 + i] = static_cast<uint8_t>(0xA0 + i);
  for (int i = 0; i < 3; ++i) mem()[0x3100 + i] = 0x11;
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7);
  Trace();
  EXPECT_EQ(cpu().pc(), 0x400B);
  EXPECT_EQ(cpu().bc(), 2);
  EXPECT_EQ(mem()[0x3100], 0xA0);
  EXPECT_EQ(h.Row(3, 71, 7), "BC=0002");
  EXPECT_EQ(session().codeCursorLine, 5);
  // The next two F7 finish the copy; three F6 take the three bytes back.
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7);
  h.term.Ext(scan::kF7).Ext(scan::kF7);
  Trace();
  EXPECT_EQ(cpu().pc(), 0x400D);
  EXPECT_EQ(mem()[0x3102], 0xA2);
  for (int i = 0; i < 3; ++i) mem()[0x3100 + i] = 0x11;  // each entry starts afresh
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7);
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF6).Ext(scan::kF6).Ext(scan::kF6);
  Trace();
  EXPECT_EQ(cpu().pc(), 0x400B);
  EXPECT_EQ(cpu().bc(), 3);
  EXPECT_EQ(cpu().hl(), 0x3000);
  EXPECT_EQ(cpu().de(), 0x3100);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mem()[0x3100 + i], 0x11);
}

TEST_F(Z80TraceTest, StepOverACallAndRunToHalt) {
  Load(kProgram);
  h.term.pollSeesKeys = false;
  for (int i = 0; i < 7; ++i) h.term.Ext(scan::kF7);  // up to the CALL
  h.term.Ext(scan::kF8);
  Trace();
  EXPECT_EQ(cpu().pc(), 0x4010);
  EXPECT_EQ(cpu().a(), 6);
  EXPECT_EQ(cpu().sp(), 0x5FFF);
  EXPECT_EQ(session().codeCursorLine, 7);
  // F9 runs from the start to the HALT: its message, PC on it; F6 then takes
  // back the RET before it.
  h.term.Ext(scan::kF9).Key(' ');
  Trace();
  EXPECT_EQ(cpu().pc(), 0x4010);
  EXPECT_TRUE(h.term.keys.empty());
  h.term.Ext(scan::kF9).Key(' ').Ext(scan::kF6);
  Trace();
  EXPECT_EQ(cpu().pc(), 0x4018);  // on the RET
  EXPECT_EQ(cpu().sp(), 0x5FFD);
}

TEST_F(Z80TraceTest, HaltShowsItsMessage) {
  Load({"         ORG   4000H", "BASLA    HALT"});
  h.term.Ext(scan::kF7);
  Trace();
  bool shown = false;
  for (int r = 0; r < 25; ++r)
    shown = shown || h.Row(r).find("Program HALT komutu ile durdu") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(cpu().pc(), 0x4000);
}

TEST_F(Z80TraceTest, RegisterEditor) {
  Load(kProgram);
  const Palette& pal = wb().kit.screen.pal;
  // Tab: the first row (A) is selected over columns 70 to 78.
  h.term.Key(9);
  Trace();
  EXPECT_EQ(h.Attr(2, 70), pal.TraceHighlight);
  EXPECT_EQ(h.Attr(2, 78), pal.TraceHighlight);
  // Space opens the change-value dialog with the row's label.
  auto shown = [&](const std::string& text) {
    for (int r = 0; r < 25; ++r)
      if (h.Row(r).find(text) != std::string::npos) return true;
    return false;
  };
  h.term.Key(9).Key(' ');
  Trace();
  EXPECT_TRUE(shown("A - Accumulator"));
  h.term.Key(9).Ext(scan::kDown).Ext(scan::kDown).Ext(scan::kDown).Ext(scan::kDown);
  h.term.Ext(scan::kDown).Ext(scan::kDown).Key(' ');
  Trace();
  EXPECT_TRUE(shown("Stack Pointer"));
  // A typed digit opens the change-value dialog for A, one byte.
  h.term.Key(9).Type("7F\r");
  Trace();
  EXPECT_EQ(cpu().a(), 0x7F);
  EXPECT_EQ(h.Row(2, 71, 7), "AF=7F00");
  // Down to BC, Space, a word. Down stops at the last row (PC).
  h.term.Key(9).Ext(scan::kDown).Type(" 1234\r");
  Trace();
  EXPECT_EQ(cpu().bc(), 0x1234);
  EXPECT_EQ(h.Row(3, 71, 7), "BC=1234");
  EXPECT_EQ(cpu().b(), 0x12);
  h.term.Key(9);
  for (int i = 0; i < 10; ++i) h.term.Ext(scan::kDown);
  h.term.Type(" 4005\r");
  Trace();
  EXPECT_EQ(cpu().pc(), 0x4005);
  EXPECT_EQ(h.Row(9, 71, 7), "PC=4005");
}

TEST_F(Z80TraceTest, FlagEditorTogglesNAndDaaFollowsIt) {
  Load({"         ORG   4000H", "BASLA    LD    A,0AH", "         DAA", "         HALT"});
  const Palette& pal = wb().kit.screen.pal;
  // Flags: down to the N row; Space sets N. The left flag is highlighted over
  // columns 70 to 74.
  h.term.Ext(scan::kF7).Key(1).Ext(scan::kDown).Ext(scan::kDown).Key(' ');
  Trace();
  EXPECT_EQ(cpu().f(), kZ80FlagN);
  EXPECT_EQ(h.Row(13, 71, 7), "N=1 C=0");
  EXPECT_EQ(h.Attr(13, 70), pal.TraceHighlight);
  EXPECT_EQ(h.Attr(13, 74), pal.TraceHighlight);
  EXPECT_NE(h.Attr(13, 78), pal.TraceHighlight);
  // Right: C, over columns 74 to 78; Right again stays there.
  cpu().SetF(0);
  h.term.Ext(scan::kF7).Key(1).Ext(scan::kDown).Ext(scan::kDown).Ext(scan::kRight);
  h.term.Ext(scan::kRight).Key(' ');
  Trace();
  EXPECT_EQ(cpu().f(), kZ80FlagC);
  EXPECT_EQ(h.Row(13, 71, 7), "N=0 C=1");
  EXPECT_EQ(h.Attr(13, 78), pal.TraceHighlight);
  EXPECT_NE(h.Attr(13, 70), pal.TraceHighlight);
  // With N set by the editor, the DAA that F7 runs from the flag panel
  // subtracts: 0A becomes 04; without it, it adds: 0A becomes 10.
  cpu().SetF(0);
  h.term.Ext(scan::kF7).Key(1).Ext(scan::kDown).Ext(scan::kDown).Key(' ').Ext(scan::kF7);
  Trace();
  EXPECT_EQ(cpu().a(), 0x04);
  cpu().SetF(0);
  h.term.Ext(scan::kF7).Ext(scan::kF7);
  Trace();
  EXPECT_EQ(cpu().a(), 0x10);
}

TEST_F(Z80TraceTest, MachineStateSavedAndLoadedThroughTheMenu) {
  const std::string path = ::testing::TempDir() + "z80_trace_screen_state.bin";
  std::remove(path.c_str());
  Load(kProgram);
  h.term.Ext(scan::kF7).Ext(scan::kF10).Type("S").Type(path + "\r");
  Trace();
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  ASSERT_EQ(image.size(), 65562u);
  EXPECT_EQ(image[65536], 0x02);  // PC, low byte first
  EXPECT_EQ(image[65537], 0x40);
  EXPECT_EQ(image[65547], 0x05);  // A
  cpu().SetA(0x99);
  mem()[0x4000] = 0;
  h.term.Ext(scan::kF10).Type("Y").Type(path + "\r");
  Trace();
  EXPECT_EQ(cpu().pc(), 0x4002);
  EXPECT_EQ(cpu().a(), 0x05);
  EXPECT_EQ(mem()[0x4000], 0x3E);
  EXPECT_EQ(session().displayMode, 2);
  // The loaded memory is decoded from PC, whose line is marked.
  EXPECT_EQ(h.Row(2, 1, 4), "4002");
  EXPECT_EQ(h.Ch(2, 20), 16);
  std::remove(path.c_str());
}

TEST_F(Z80TraceTest, RegistersOutliveLeavingTheScreen) {
  Load(kProgram);
  h.term.Ext(scan::kF7).Ext(scan::kF7).Key(27);
  Trace();
  EXPECT_EQ(cpu().hl(), 0x3000);
  cpu().SetIy(0x4242);
  h.term.Ext(scan::kF7);
  Trace();
  EXPECT_EQ(cpu().pc(), 0x4002) << "entry sets PC and SP only";
  EXPECT_EQ(cpu().hl(), 0x3000);
  EXPECT_EQ(cpu().iy(), 0x4242);
  EXPECT_EQ(cpu().a(), 5);
}

}  // namespace
}  // namespace tz
