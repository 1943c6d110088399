// The trace screen with the example processor: scripted keys on small
// programs, checked on the page and in the registers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "core/compile.h"
#include "tests/example_test_support.h"
#include "tests/support/harness.h"
#include "tests/support/source_lines.h"
#include "trace/trace_ui.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

const std::vector<std::string> kProgram = {
    "* örnek",                           // 0
    ExLine("BAŞLA", ""),                 // 1: the start label alone
    ExLine("", "YÜK", "A, 5"),           // 2
    ExLine("SAYI", "EŞT", "$20"),        // 3
    ExLine("", "ALT", "ALTPROG"),        // 4
    ExLine("", "ART", "A"),              // 5
    ExLine("", "SON"),                   // 6
    ExLine("ALTPROG", "YAZ", "A, SAYI"),  // 7
    ExLine("", "DÖN"),                   // 8
};

class ExampleTraceTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::string>& lines) {
    Core& core = h.wb->core;
    core.targetCpu = kCpuExample;
    std::vector<std::string> cp;
    for (const std::string& l : lines) cp.push_back(Cp(l));
    SetSourceLines(core.text, cp);
    CompileSource(core);
    ASSERT_EQ(core.errors.count, 0)
        << "line " << core.errors.records[0].line << " code " << int(core.errors.records[0].code);
  }
  int Trace() {
    return h.Run([](Workbench& wb) { EnterTrace(wb.Trace()); });
  }
  Workbench& wb() { return *h.wb; }
  ExampleRegisters& regs() { return ExampleOf(h.wb->core).regs; }
  TraceSession& session() { return h.wb->trace.sessions[kCpuExample]; }
  uint8_t* mem() { return h.wb->core.Memory(); }

  Harness h;
};

TEST_F(ExampleTraceTest, FramePanelAndTheSourceWithItsMarker) {
  Load(kProgram);
  regs().ab = 0x1234;
  regs().dk = kExampleFlagK | kExampleFlagS | kExampleFlagE;
  Trace();
  const Palette& pal = wb().kit.screen.pal;
  EXPECT_NE(h.Row(1).find(" ÖRNEK MİB - İZLE "), std::string::npos);
  EXPECT_EQ(h.Row(2, 71, 7), "AB=1234");
  EXPECT_EQ(h.Row(3, 71, 7), "CD=0000");
  EXPECT_EQ(h.Row(4, 71, 7), "SK=0000");
  EXPECT_EQ(h.Row(5, 71, 7), "YG=5FFF");
  EXPECT_EQ(h.Row(6, 71, 7), "PS=0002");  // moved on from the start label's own line
  EXPECT_EQ(h.Ch(7, 70), 0xC4);
  EXPECT_EQ(h.Row(8, 71, 7), "K=1 T=0");
  EXPECT_EQ(h.Row(9, 71, 7), "N=0 S=1");
  EXPECT_EQ(h.Row(10, 71, 7), "Y=0 E=1");
  // The source text from column 0, the marker before the mnemonic of PS's line.
  EXPECT_EQ(h.Row(2, 1, 8), "* örnek ");
  EXPECT_EQ(h.Row(4, 1, 19), "        \x10YÜK   A, 5");
  EXPECT_EQ(h.Attr(4, 1), pal.TraceHighlight);
  EXPECT_EQ(h.Attr(5, 1), pal.TraceText);
  EXPECT_EQ(h.Row(11, 1, 68), std::string(68, ' '));
  // Scrolled by one the marker moves with the text; Alt-M changes nothing.
  h.term.Ext(scan::kRight).Ext(scan::kAltM);
  Trace();
  EXPECT_EQ(h.Row(4, 1, 10), "       \x10YÜ");
  EXPECT_EQ(session().displayMode, 1);
  // Ctrl-PgDn in a text shorter than the window keeps line 0 on top.
  h.term.Ext(scan::kCtrlPgDn);
  Trace();
  EXPECT_EQ(session().codeTopLine, 0);
  EXPECT_EQ(session().codeCursorLine, 8);
  EXPECT_EQ(h.Row(2, 1, 8), "* örnek ");
}

// A program without machine code: the memory window opens at the first data
// label (SAYI), not at a line label, whose value is its line.
TEST_F(ExampleTraceTest, MemoryWindowOpensAtTheFirstDataLabel) {
  Load(kProgram);
  Trace();
  EXPECT_EQ(wb().trace.memoryWindowStart, 0x20);
  EXPECT_EQ(h.Row(20, 30, 6), "0020  ");
}

TEST_F(ExampleTraceTest, NoLineToExecuteKeepsTheScreenClosed) {
  Load({ExLine("BASLA", "EŞT", "1"), "* yalnız bir eşitlik"});
  h.term.Key(' ');
  Trace();
  EXPECT_TRUE(h.term.keys.empty());
  EXPECT_EQ(h.Row(1).find("ÖRNEK MİB - İZLE"), std::string::npos);
}

TEST_F(ExampleTraceTest, StepsStepOverAndStepBack) {
  Load(kProgram);
  // F7 on YÜK, F8 over the call: the subroutine runs, PS on the line after it.
  h.term.Ext(scan::kF7).Ext(scan::kF8);
  Trace();
  EXPECT_EQ(regs().ps, 5);
  EXPECT_EQ(mem()[0x20], 5);
  EXPECT_EQ(regs().yg, 0x5FFF);
  EXPECT_EQ(session().codeCursorLine, 5);
  // F7 into the call, then F6: PS, YG and the two stack bytes come back.
  h.term.Ext(scan::kF7).Ext(scan::kF7);
  Trace();
  EXPECT_EQ(regs().ps, 7);
  EXPECT_EQ(mem()[0x5FFE], 0x04);
  mem()[0x5FFD] = 0xAA;
  mem()[0x5FFE] = 0xBB;
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF6);
  Trace();
  EXPECT_EQ(regs().ps, 4);
  EXPECT_EQ(regs().yg, 0x5FFF);
  EXPECT_EQ(mem()[0x5FFD], 0xAA);
  EXPECT_EQ(mem()[0x5FFE], 0xBB);
  // F9 runs to SON: its message takes a key.
  h.term.Ext(scan::kF9).Key(' ');
  Trace();
  EXPECT_EQ(regs().ps, 6);
  EXPECT_EQ(regs().A(), 6);
  EXPECT_TRUE(h.term.keys.empty());
}

// F5 on the cursor line shows the breakpoint at once under the cursor.
TEST_F(ExampleTraceTest, BreakpointUnderTheCursorShowsAtOnce) {
  Load(kProgram);
  const Palette& pal = wb().kit.screen.pal;
  for (int i = 0; i < 3; ++i) h.term.Ext(scan::kDown);
  h.term.Ext(scan::kF5);
  Trace();
  EXPECT_EQ(wb().core.breakpoints.count, 1);
  EXPECT_EQ(h.Attr(7, 1), pal.TraceHighlightBreakpoint);
}

TEST_F(ExampleTraceTest, BreakpointsOnLinesAndRunToCursor) {
  std::vector<std::string> lines = kProgram;
  while (lines.size() < 40) lines.push_back("* dolgu");
  Load(lines);
  const Palette& pal = wb().kit.screen.pal;
  h.term.pollSeesKeys = false;
  // Down to line 5 (ART), F5; a run stops there.
  for (int i = 0; i < 3; ++i) h.term.Ext(scan::kDown);
  h.term.Ext(scan::kF5).Ext(scan::kUp).Ext(scan::kF9);
  Trace();
  EXPECT_EQ(wb().core.breakpoints.count, 1);
  EXPECT_EQ(regs().ps, 5);
  // The cursor follows PS onto it, and the line shows both.
  EXPECT_EQ(h.Attr(7, 1), pal.TraceHighlightBreakpoint);
  // On the EŞT line and on a comment: a message each, nothing set or run.
  h.term.Ext(scan::kDown).Ext(scan::kF5).Key(' ').Ext(scan::kUp).Ext(scan::kUp).Ext(scan::kF4).Key(' ');
  Trace();
  EXPECT_EQ(wb().core.breakpoints.count, 0);
  EXPECT_EQ(regs().ps, 2);
  EXPECT_TRUE(h.term.keys.empty());
  // Ctrl-F5 with 1F sets line 31, a comment; F4 on line 6 runs to SON's line.
  h.term.Ext(scan::kCtrlF5).Type("1F\r");
  for (int i = 0; i < 4; ++i) h.term.Ext(scan::kDown);
  h.term.Ext(scan::kF4);
  Trace();
  ASSERT_EQ(wb().core.breakpoints.count, 1);
  EXPECT_EQ(wb().core.breakpoints.addresses[0], 31);
  EXPECT_EQ(regs().ps, 6);
  EXPECT_FALSE(wb().core.breakpoints.Contains(6));
}

TEST_F(ExampleTraceTest, RegisterAndFlagEditors) {
  Load(kProgram);
  // Tab to the registers, Down to CD, Space, a new value; then the flags:
  // the first cell is K.
  h.term.Key(9).Ext(scan::kDown).Type(" BEEF\r").Key(9).Key(' ');
  Trace();
  EXPECT_EQ(regs().cd, 0xBEEF);
  EXPECT_EQ(regs().dk, kExampleFlagK);
  EXPECT_EQ(h.Row(3, 71, 7), "CD=BEEF");
  EXPECT_EQ(h.Row(8, 71, 7), "K=1 T=0");
}

TEST_F(ExampleTraceTest, RecompileResetsPsAndYgAndKeepsTheHistory) {
  Load(kProgram);
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kCtrlF2);
  Trace();
  EXPECT_EQ(regs().ps, 2);
  EXPECT_EQ(regs().yg, 0x5FFF);
  EXPECT_EQ(regs().A(), 5);
  // The call is still in the history: F6 takes it back.
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kCtrlF2).Ext(scan::kF6);
  Trace();
  EXPECT_EQ(regs().ps, 4);
  EXPECT_EQ(regs().yg, 0x5FFF);
}

}  // namespace
}  // namespace tz
