// The trace screen with the M6800: scripted keys on small programs, checked on
// the page and in the machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/compile.h"
#include "app/editor_screen.h"
#include "app/workbench.h"
#include "tests/support/harness.h"
#include "tests/support/source_lines.h"
#include "text/texts.h"
#include "trace/run_window_ui.h"
#include "trace/trace_menus_ui.h"
#include "trace/trace_ui.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_machine_state.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// Lines 0..: ORG, then the program from 4000.
const std::vector<std::string> kProgram = {
    "         ORG   $4000",  // 0
    "BASLA    LDAA  #$05",   // 1  4000 86 05
    "         LDAB  #$03",   // 2  4002 C6 03
    "         ABA",          // 3  4004 1B
    "         JSR   ALT",    // 4  4005 BD 40 0F
    "         BSR   ALT",    // 5  4008 8D 05
    "         STAA  $6000",  // 6  400A B7 60 00
    "* a comment line",      // 7
    "         SWI",          // 8  400D 3F
    "         NOP",          // 9  400E 01
    "ALT      INCA",         // 10 400F 4C
    "         RTS",          // 11 4010 39
    "VERI     FDB   $1234",  // 12 4011 12 34
};

class TraceTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::string>& lines) {
    Core& core = h.wb->core;
    core.targetCpu = kCpuM6800;
    SetSourceLines(core.text, lines);
    CompileSource(core);
    ASSERT_EQ(core.errors.count, 0)
        << "line " << core.errors.records[0].line << " code " << int(core.errors.records[0].code);
  }
  // Runs the trace screen until the keys run out or it is left.
  int Trace() {
    return h.Run([](Workbench& wb) { EnterTrace(wb.Trace()); });
  }
  Workbench& wb() { return *h.wb; }
  M6800State& cpu() { return M6800Of(h.wb->core); }
  TraceSession& session() { return h.wb->trace.sessions[kCpuM6800]; }
  uint8_t* mem() { return h.wb->core.Memory(); }

  // The page equals a fresh drawing of the whole screen from the same state:
  // nothing a box drew is left over.
  void ExpectDrawnAfresh(const char* what) {
    const TextPage before = wb().kit.screen.page;
    h.Run([](Workbench& w) { DrawTraceScreen(w.Trace()); });
    for (int r = 0; r <= wb().kit.screen.lastRow; ++r) {
      for (int c = 0; c < 80; ++c) {
        const Cell& was = before.At(r, c);
        const Cell& now = wb().kit.screen.page.At(r, c);
        ASSERT_TRUE(was == now) << what << ": row " << r << " column " << c << " holds "
                                << int(was.ch) << "/" << int(was.attr) << ", drawn afresh "
                                << int(now.ch) << "/" << int(now.attr);
      }
    }
  }

  Harness h;
};

TEST_F(TraceTest, FramePanelAndSourceView) {
  Load(kProgram);
  // A line with more bytes than the column shows (no M6800 line makes five;
  // the rule is the code window's).
  wb().core.lineCode.lines[12].count = 5;
  Trace();
  const Palette& pal = wb().kit.screen.pal;
  EXPECT_EQ(h.Row(0),
            "   DOSYA    DERLE    KOMUTLAR    İZLE    ÇALIŞTIR                  Zet Qorvalin ");
  EXPECT_EQ(h.Row(24),
            " F1-Yardım F4-İmleçe F5-Dur.Nok. F6-Geri F7-Komut F8-Satır F9-Çalıştır F10-Menü ");
  EXPECT_NE(h.Row(1).find(" M6800 - İZLE "), std::string::npos);
  EXPECT_EQ(h.Attr(1, 0), pal.TraceFrame);
  // Dividing lines: panel at column 69, code window above row 19, data windows
  // at 14 (single) and 28 (double).
  EXPECT_EQ(h.Ch(5, 69), 0xB3);
  EXPECT_EQ(h.Ch(19, 11), 0xC4);
  EXPECT_EQ(h.Ch(20, 14), 0xB3);
  EXPECT_EQ(h.Ch(20, 28), 0xBA);
  // Each window's name in its frame.
  EXPECT_EQ(h.Row(1, 0, 7), "╔═ Kod ");
  EXPECT_EQ(h.Row(19, 1, 27), "─ Sembol ────┬─ Sembol ────");
  EXPECT_EQ(h.Row(19, 29, 10), "─ Bellek ─");
  EXPECT_EQ(h.Row(11, 70, 9), "─ Yığın ─");
  EXPECT_EQ(h.Attr(19, 3), pal.TraceFrame);
  // Registers and flags.
  EXPECT_EQ(h.Row(2, 71, 7), "ACCA=00");
  EXPECT_EQ(h.Row(5, 71, 7), "SP=5FFF");
  EXPECT_EQ(h.Row(6, 71, 7), "PC=4000");
  EXPECT_EQ(h.Row(8, 71, 6), "H=0 I=");
  EXPECT_EQ(h.Row(10, 71, 7), "V=0 C=0");
  // Source view: line 1 holds PC, the cursor is on it, the marker in source
  // column 8.
  EXPECT_EQ(h.Row(3, 1, 31), "4000  86 05     BASLA   \x10LDAA  ");
  EXPECT_EQ(h.Attr(3, 1), pal.TraceHighlight);
  EXPECT_EQ(h.Attr(4, 1), pal.TraceText);
  // A line of more than three bytes.
  EXPECT_EQ(h.Row(14, 1, 24), "4011  12 34 ..  VERI    ");
  // Rows below the text are blank.
  EXPECT_EQ(h.Row(15, 1, 68), std::string(68, ' '));
}

// Alt-C and Alt-Shift-I as a US keyboard sends them open ÇALIŞTIR and İZLE.
TEST_F(TraceTest, UsLayoutAltLettersOpenTheirMenus) {
  Load(kProgram);
  h.term.Ext(0x2E);
  Trace();
  EXPECT_EQ(wb().menus.currentMenu, 4);
  EXPECT_NE(h.Row(2, 40).find("Programı çalıştır"), std::string::npos);
  h.term.Ext(0x17);
  Trace();
  EXPECT_EQ(wb().menus.currentMenu, 3);
}

TEST_F(TraceTest, StartLabelAloneMarksTheNextLineWithCode) {
  Load({"         ORG   $4000", "BASLA", "* comment", "         NOP", "         SWI"});
  Trace();
  EXPECT_EQ(session().pcLine, 3);
  EXPECT_EQ(session().codeCursorLine, 3);
  EXPECT_EQ(h.Ch(5, 25), 16);
  // F6 right after entering does nothing.
  h.term.Ext(scan::kF6);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4000);
}

TEST_F(TraceTest, HorizontalScroll) {
  Load(kProgram);
  for (int i = 0; i < 16; ++i) h.term.Ext(scan::kRight);
  Trace();
  // HScroll 16: the byte column has gone; source columns 0-67.
  EXPECT_EQ(h.Row(3, 1, 20), "BASLA   \x10LDAA  #$05 ");
  EXPECT_EQ(h.Ch(3, 9), 16);  // the marker at 25 - 16
  // HScroll stops at 26: source columns 10-77, and no marker.
  for (int i = 0; i < 30; ++i) h.term.Ext(scan::kRight);
  Trace();
  EXPECT_EQ(session().hScroll, 26);
  EXPECT_EQ(h.Row(3, 1, 10), "DAA  #$05 ");
  for (int r = 2; r < 19; ++r) EXPECT_NE(h.Ch(r, 1), 16);
}

TEST_F(TraceTest, DisassemblyViewKeepsItsStartWhileSteppingInside) {
  Load(kProgram);
  h.term.Ext(scan::kAltM).Ext(scan::kF7).Ext(scan::kF7);
  Trace();
  const Palette& pal = wb().kit.screen.pal;
  EXPECT_EQ(session().displayMode, 2);
  EXPECT_EQ(session().viewStart, 0x4000);
  EXPECT_EQ(h.Row(2, 1, 30), "4000  86 05         LDAA  #05 ");
  EXPECT_EQ(h.Row(4, 1, 25),
            "4004  1B           \x10"
            "ABA  ");
  EXPECT_EQ(h.Attr(4, 1), pal.TraceHighlight);
  EXPECT_EQ(h.Attr(2, 1), pal.TraceText);
  EXPECT_EQ(h.Row(5, 1, 31), "4005  BD 40 0F      JSR    400F");
  // Cursor keys mean nothing here.
  h.term.Ext(scan::kAltM).Ext(scan::kDown).Key(' ');
  Trace();
  EXPECT_EQ(session().codeCursorLine, 1);
}

TEST_F(TraceTest, DisassemblyViewRestartsAtPcWhenABranchLeavesIt) {
  Load({"         ORG   $4000", "BASLA    JMP   UZAK", "         ORG   $5000", "UZAK     NOP",
        "         SWI"});
  h.term.Ext(scan::kAltM).Ext(scan::kF7);
  Trace();
  EXPECT_EQ(session().viewStart, 0x5000);
  EXPECT_EQ(h.Row(2, 1, 4), "5000");
}

TEST_F(TraceTest, LeavingTheSourceSwitchesToMemoryOnce) {
  Load({"         ORG   $4000", "BASLA    NOP", "         NOP"});
  mem()[0x4002] = 0x01;
  mem()[0x4003] = 0x01;
  // F7 twice leaves the source: one message (a key), memory view; stepping on
  // shows no message; Alt-M back with PC outside shows it again.
  h.term.Ext(scan::kF7).Ext(scan::kF7).Key(' ').Ext(scan::kF7).Ext(scan::kAltM).Key(' ');
  Trace();
  EXPECT_EQ(cpu().pc, 0x4003);
  EXPECT_EQ(session().displayMode, 2);
  EXPECT_TRUE(h.term.keys.empty());
  EXPECT_EQ(h.Row(2, 1, 4), "4003");
}

// F5 on the cursor line shows the mark at once, under the cursor: in colour
// and in the monochrome palette, an attribute of its own; F5 again takes it
// away. The PC row of the decoded view on a breakpoint shows it the same way.
TEST_F(TraceTest, BreakpointUnderTheCursorShowsAtOnce) {
  Load(kProgram);
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour);
    SetupPalette(wb().kit.screen, colour);
    const Palette& pal = wb().kit.screen.pal;
    EXPECT_NE(pal.TraceHighlightBreakpoint, pal.TraceHighlight);
    EXPECT_NE(pal.TraceHighlightBreakpoint, pal.TraceBreakpoint);
    // Each entry starts with no breakpoint.
    h.term.Ext(scan::kF5);
    Trace();
    EXPECT_EQ(wb().core.breakpoints.count, 1);
    EXPECT_EQ(h.Attr(3, 1), pal.TraceHighlightBreakpoint);
    EXPECT_EQ(h.Attr(3, 30), pal.TraceHighlightBreakpoint);
    h.term.Ext(scan::kF5).Ext(scan::kF5);
    Trace();
    EXPECT_EQ(h.Attr(3, 1), pal.TraceHighlight);
    h.term.Ext(scan::kF5).Ext(scan::kAltM);
    Trace();
    EXPECT_EQ(session().displayMode, 2);
    EXPECT_EQ(h.Attr(2, 1), pal.TraceHighlightBreakpoint);
    h.term.Ext(scan::kAltM);
    Trace();
  }
}

TEST_F(TraceTest, BreakpointsByF5AndCtrlF5) {
  Load(kProgram);
  const Palette& pal = wb().kit.screen.pal;
  // F5 on the PC line, Down, F5 on line 2; Ctrl-F5 with 4002 removes it again.
  h.term.Ext(scan::kF5).Ext(scan::kDown).Ext(scan::kF5).Ext(scan::kDown);
  Trace();
  EXPECT_EQ(wb().core.breakpoints.count, 2);
  EXPECT_EQ(h.Attr(3, 1), pal.TraceBreakpoint);
  EXPECT_EQ(h.Attr(4, 1), pal.TraceBreakpoint);
  EXPECT_EQ(h.Attr(5, 1), pal.TraceHighlight);
  h.term.Ext(scan::kF5).Ext(scan::kCtrlF5).Type("4000\r");
  Trace();  // entering empties the list
  EXPECT_EQ(wb().core.breakpoints.count, 0);
  // Neither a symbol nor a number: the message, then the field again.
  h.term.Ext(scan::kF5).Ext(scan::kCtrlF5).Type("x\r").Key(' ').Type("4000\r");
  Trace();
  EXPECT_EQ(wb().core.breakpoints.count, 0);
  EXPECT_EQ(h.Attr(3, 1), pal.TraceHighlight);
  // A comment line has no code: a message, nothing set.
  for (int i = 0; i < 6; ++i) h.term.Ext(scan::kDown);
  h.term.Ext(scan::kF5).Key(' ').Ext(scan::kF4).Key(' ');
  Trace();
  EXPECT_EQ(wb().core.breakpoints.count, 0);
  EXPECT_EQ(cpu().pc, 0x4000);
  EXPECT_TRUE(h.term.keys.empty());
}

TEST_F(TraceTest, HundredBreakpointsThenRefused) {
  Load(kProgram);
  for (int i = 0; i < 100; ++i) wb().core.breakpoints.addresses[i] = static_cast<uint16_t>(i);
  wb().core.breakpoints.count = 100;
  h.Run([](Workbench& w) {
    ToggleBreakpointOnScreen(w.Trace(), 0x4000);  // message box: a key
  });
  EXPECT_EQ(wb().core.breakpoints.count, 100);
}

TEST_F(TraceTest, StepOverJsrAndBsrAndStepBack) {
  Load(kProgram);
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF8);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4008);
  EXPECT_EQ(cpu().acca, 0x09);
  EXPECT_EQ(session().codeCursorLine, 5);
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF8).Ext(scan::kF8);
  Trace();
  EXPECT_EQ(cpu().pc, 0x400A);
  EXPECT_EQ(cpu().acca, 0x0A);
  EXPECT_EQ(cpu().sp, 0x5FFF);
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF8).Ext(scan::kF8).Ext(scan::kF6);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4010);  // the RTS of the BSR's subroutine taken back
  EXPECT_EQ(cpu().sp, 0x5FFD);
  // F8 on a plain instruction is one step.
  h.term.Ext(scan::kF8);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4002);
}

TEST_F(TraceTest, RunToCursorAndRunToSwi) {
  Load(kProgram);
  h.term.pollSeesKeys = false;
  // Line 6 (STAA), F4.
  for (int i = 0; i < 5; ++i) h.term.Ext(scan::kDown);
  h.term.Ext(scan::kF4);
  Trace();
  EXPECT_EQ(cpu().pc, 0x400A);
  EXPECT_EQ(session().codeCursorLine, 6);
  EXPECT_EQ(wb().core.breakpoints.count, 0);
  h.term.Ext(scan::kF9).Key(' ');  // the key closes the SWI message
  Trace();
  EXPECT_EQ(cpu().pc, 0x400D);  // on the SWI
  EXPECT_TRUE(h.term.keys.empty());
  EXPECT_EQ(mem()[0x6000], 0x0A);
  mem()[0x6000] = 0x55;
  h.term.Ext(scan::kF9).Key(' ').Ext(scan::kF6);
  Trace();
  EXPECT_EQ(cpu().pc, 0x400A);
  EXPECT_EQ(mem()[0x6000], 0x55);
}

TEST_F(TraceTest, RunStopsAtABreakpointInALoop) {
  Load({"         ORG   $4000", "BASLA    LDAA  #$00", "DONGU    INCA", "         CMPA  #$05",
        "         BNE   DONGU", "         SWI"});
  h.term.pollSeesKeys = false;
  h.term.Ext(scan::kDown).Ext(scan::kF5).Ext(scan::kF9);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4002);
  EXPECT_EQ(cpu().acca, 0);
  h.term.Ext(scan::kDown).Ext(scan::kF5).Ext(scan::kF9).Ext(scan::kF9).Ext(scan::kF9);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4002);
  EXPECT_EQ(cpu().acca, 2);
  h.term.Ext(scan::kDown).Ext(scan::kF5).Ext(scan::kF9).Ext(scan::kF9).Ext(scan::kF6);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4005);  // the BNE before the stop taken back
  EXPECT_EQ(cpu().acca, 1);
}

TEST_F(TraceTest, RegisterPanelKeepsFocusOverAHandedBackKey) {
  Load(kProgram);
  const Palette& pal = wb().kit.screen.pal;
  h.term.Key(9).Ext(scan::kF7);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4002);
  EXPECT_TRUE(session().dataFocus);
  EXPECT_EQ(h.Row(24, 0, 32), " F1-Yardım BŞLK-Değeri Değiştir ");
  EXPECT_EQ(h.Attr(2, 70), pal.TraceHighlight);
  EXPECT_EQ(h.Attr(2, 78), pal.TraceHighlight);
  // The code window shows no highlight while a data window has the keyboard.
  EXPECT_NE(h.Attr(4, 1), pal.TraceHighlight);
  // A typed digit opens the change-value dialog with it already typed.
  h.term.Key(9).Type("7F\r");
  Trace();
  EXPECT_EQ(cpu().acca, 0x7F);
  // Down to IX, Space, a word; Shift-Tab gives the keyboard back.
  h.term.Key(9).Ext(scan::kDown).Ext(scan::kDown).Type(" 1234\r").Ext(scan::kShiftTab);
  Trace();
  EXPECT_EQ(cpu().ix, 0x1234);
  EXPECT_FALSE(session().dataFocus);
  EXPECT_EQ(h.Row(4, 71, 7), "IX=1234");
  EXPECT_EQ(h.Row(24, 0, 20), " F1-Yardım F4-İmleçe");
}

TEST_F(TraceTest, FocusRingByTabAndEscHandedBack) {
  Load(kProgram);
  // Tab through registers, flags, stack, memory and back to the code window.
  h.term.Key(9).Key(9).Key(9).Key(9).Key(9);
  Trace();
  EXPECT_FALSE(session().dataFocus);
  h.term.Key(9).Key(9).Key(9);
  Trace();
  EXPECT_EQ(h.Row(24, 0, 25), " F1-Yardım BŞLK-Değiş CTR");
  EXPECT_EQ(h.Attr(12, 70), wb().kit.screen.pal.TraceHighlight);
  // Esc in a window leaves the trace screen.
  h.term.Key(3).Key(27).Ext(scan::kF7);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4000);
  EXPECT_EQ(h.term.keys.size(), 1u);
}

TEST_F(TraceTest, SpaceOnAFlagThenStepBack) {
  Load(kProgram);
  h.term.Ext(scan::kF7).Key(1).Ext(scan::kDown).Ext(scan::kDown).Key(' ');
  Trace();
  EXPECT_EQ(cpu().ccr & 0x02, 0x02);
  EXPECT_EQ(h.Row(10, 71, 7), "V=1 C=0");
  EXPECT_EQ(h.Row(24, 0, 22), " F1-Yardım BOŞLUK-Tüml");
  EXPECT_EQ(h.Attr(10, 70), wb().kit.screen.pal.TraceHighlight);
  cpu().ccr = 0;  // the flags stay from one stay to the next
  h.term.Ext(scan::kF7).Key(1).Ext(scan::kDown).Ext(scan::kDown).Key(' ').Ext(scan::kF6);
  Trace();
  EXPECT_EQ(cpu().ccr & 0x02, 0);
  EXPECT_EQ(cpu().pc, 0x4000);
}

TEST_F(TraceTest, WatchOfTwoBytes) {
  Load(kProgram);
  h.term.Ext(scan::kAltS).Type("VERI\r2\r");
  Trace();
  ASSERT_EQ(wb().trace.watchCount, 1);
  EXPECT_EQ(h.Row(20, 1, 13), "VERI    y1234");  // y: the high byte first
  h.term.Ext(scan::kAltS).Type("YOK\r1\r").Key(' ');
  Trace();
  EXPECT_EQ(wb().trace.watchCount, 1);
  EXPECT_TRUE(h.term.keys.empty());
}

TEST_F(TraceTest, WatchWindowTakesARowThenRefusesThe31st) {
  Load(kProgram);
  // Two columns of three rows hold six; the seventh moves the line up.
  for (int i = 0; i < 7; ++i) h.term.Ext(scan::kAltS).Type("ALT\r1\r");
  Trace();
  EXPECT_EQ(wb().trace.watchCount, 7);
  EXPECT_EQ(SplitRow(wb().Trace()), 18);
  EXPECT_EQ(h.Ch(18, 11), 0xC4);
  EXPECT_EQ(h.Row(19, 1, 11), "ALT      4C");
  wb().trace.watchCount = 30;
  h.term.Ext(scan::kAltS).Key(' ');
  Trace();
  EXPECT_EQ(wb().trace.watchCount, 30);
  EXPECT_TRUE(h.term.keys.empty());
  // Emptying the list keeps the row the window took.
  h.Run([](Workbench& w) { TraceMenuCommand(w.Trace(), MenuCommandId::kTraceClearWatches); });
  EXPECT_EQ(wb().trace.watchCount, 0);
  EXPECT_EQ(SplitRow(wb().Trace()), 18);
  EXPECT_EQ(h.Row(19, 1, 11), std::string(11, ' '));
}

// When many watches push the dividing row up onto a line of the panel, the
// two lines cross at the panel's column; elsewhere the row ends on it.
TEST_F(TraceTest, DividingRowOnAPanelLineShowsTheCrossing) {
  Load(kProgram);
  struct Case {
    int16_t row;
    uint8_t atPanelColumn;
  };
  for (const Case c : {Case{19, 0xB4}, Case{12, 0xB4}, Case{11, 0xC5}, Case{7, 0xC5}}) {
    wb().trace.divideRow[kCpuM6800] = c.row;
    Trace();
    EXPECT_EQ(h.Ch(c.row, 69), c.atPanelColumn) << c.row;
    EXPECT_TRUE(wb().kit.screen.page.At(c.row, 69).box);
    EXPECT_EQ(h.Ch(c.row, 68), 0xC4);
    EXPECT_EQ(h.Ch(7, 69), c.row == 7 ? 0xC5 : 0xC3);
    EXPECT_EQ(h.Ch(7, 79), 0xB6);
  }
}

// The memory window opens at the program's first address; Up on its first row
// scrolls back one row.
TEST_F(TraceTest, MemoryWindowScrollsUpAtItsFirstRowAndGoesTo) {
  Load(kProgram);
  h.term.Key(3).Ext(scan::kUp);
  Trace();
  EXPECT_EQ(wb().trace.memoryWindowStart, 0x3FF8);
  EXPECT_EQ(h.Row(20, 30, 6), "3FF8  ");
  EXPECT_EQ(h.Row(21, 30, 29), "4000  86 05 C6 03 1B BD 40 0F");
  h.term.Key(3).Key(7).Type("4000\r").Ext(scan::kRight).Type("AA\r");
  Trace();
  EXPECT_EQ(wb().trace.memoryWindowStart, 0x4000);
  EXPECT_EQ(mem()[0x4001], 0xAA);
  EXPECT_EQ(h.Row(20, 30, 14), "4000  86 AA C6");
}

// Space only reserved is not where the program starts; after a machine-state
// load the window shows the load's entry.
TEST_F(TraceTest, MemoryWindowOpensAtTheFirstCodeAndAfterALoadAtItsEntry) {
  Load({"         ORG   $5000", "DATA     RMB   4", "         ORG   $4100", "BASLA    NOP"});
  Trace();
  EXPECT_EQ(wb().trace.memoryWindowStart, 0x4100);
  const std::string path = testing::TempDir() + "tz_entry_" + std::to_string(getpid()) + ".bin";
  cpu().pc = 0x4200;
  ASSERT_EQ(SaveMachineStateM6800(wb().core, path, nullptr), FileResult::kOk);
  cpu().pc = 0x4100;
  h.term.Type(path).Key(13);
  h.Run([](Workbench& w) { TraceMenuCommand(w.Trace(), MenuCommandId::kTraceLoadMachine); });
  std::remove(path.c_str());
  EXPECT_EQ(cpu().pc, 0x4200);
  EXPECT_EQ(wb().trace.memoryWindowStart, 0x4200);
  EXPECT_EQ(h.Row(20, 30, 6), "4200  ");
}

TEST_F(TraceTest, StackWindowShowsSpAndFollowsItAgain) {
  Load(kProgram);
  const int bottom = 22;
  h.term.Key(2);
  Trace();
  EXPECT_EQ(h.Row(bottom, 71, 7),
            "5FFF\x10"
            "00");
  // Down at the bottom row shows one lower address; F7 brings SP back.
  h.term.Key(2);
  for (int i = 0; i < 11; ++i) h.term.Ext(scan::kDown);
  Trace();
  EXPECT_EQ(h.Row(bottom, 71, 4), "5FFE");
  h.term.Key(2);
  for (int i = 0; i < 11; ++i) h.term.Ext(scan::kDown);
  h.term.Ext(scan::kF7);
  Trace();
  EXPECT_EQ(h.Row(bottom, 71, 4), "5FFF");
}

TEST_F(TraceTest, LongRunShowsTheRunningWindowAndEscStopsIt) {
  Load(kProgram);
  Screen& s = wb().kit.screen;
  TraceRunWindow window(wb().kit);
  window.ShowRunning(150);
  EXPECT_EQ(h.Row(11, 32, 17), "Program çalışıyor");
  EXPECT_EQ(h.Row(12, 27, 20), "İşletilen komut: 150");
  EXPECT_EQ(h.Row(13, 25, 31), "Durdurmak için ESC tuşuna basın");
  EXPECT_EQ(h.Attr(9, 22), s.pal.ProgressFrame);
  window.ShowRunning(4000);
  EXPECT_EQ(h.Row(12, 27, 21), "İşletilen komut: 4000");
  h.term.Type("x");
  EXPECT_FALSE(window.StopRequested());
  h.term.Key(27);
  EXPECT_TRUE(window.StopRequested());
}

TEST_F(TraceTest, RunOfManyStepsEndsAtSwi) {
  Load({"         ORG   $4000", "BASLA    LDX   #$0100", "DONGU    DEX", "         BNE   DONGU",
        "         SWI"});
  h.term.pollSeesKeys = false;
  h.term.Ext(scan::kF9).Key(' ');
  Trace();
  EXPECT_EQ(cpu().pc, 0x4006);
  EXPECT_EQ(cpu().ix, 0);
  // The refresh after the run has drawn the code window over the running window.
  EXPECT_EQ(h.Row(11, 1, 4), std::string(4, ' '));
}

TEST_F(TraceTest, BoxesOverALoweredDividingRowLeaveNothingBehind) {
  // Many watches have pushed the dividing row up to 12: the running window,
  // the breakpoint dialog and the go-to dialog reach into the data windows.
  Load({"         ORG   $4000", "BASLA    LDX   #$0100", "DONGU    DEX", "         BNE   DONGU",
        "         SWI"});
  wb().trace.divideRow[kCpuM6800] = 12;
  h.term.pollSeesKeys = false;
  h.term.Ext(scan::kF9).Key(' ');
  Trace();
  ASSERT_EQ(cpu().pc, 0x4006);
  ExpectDrawnAfresh("after a long run");
  h.term.Ext(scan::kCtrlF5).Type("4003\r");
  Trace();
  ASSERT_EQ(wb().core.breakpoints.count, 1);
  ExpectDrawnAfresh("after the breakpoint dialog");
  h.term.Key(3).Key(7).Type("4000\r").Key(9);
  Trace();
  ASSERT_EQ(wb().trace.memoryWindowStart, 0x4000);
  ExpectDrawnAfresh("after the go-to dialog");
}

TEST_F(TraceTest, ReassemblyResetsPcAndSpAndKeepsTheRest) {
  Load(kProgram);
  h.term.Ext(scan::kF7).Ext(scan::kF7).Ext(scan::kF5).Ext(scan::kCtrlF2);
  Trace();
  EXPECT_EQ(cpu().pc, 0x4000);
  EXPECT_EQ(cpu().sp, 0x5FFF);
  EXPECT_EQ(cpu().acca, 0x05);
  EXPECT_EQ(wb().core.breakpoints.count, 1);
  EXPECT_TRUE(wb().core.undo.Empty());
  EXPECT_EQ(h.Row(6, 71, 7), "PC=4000");
}

TEST_F(TraceTest, MenuCommandsOfTheScreen) {
  Load(kProgram);
  h.term.Ext(scan::kF5);
  Trace();
  h.Run([](Workbench& w) {
    TraceMenuCommand(w.Trace(), MenuCommandId::kTraceShowMemory);
    TraceMenuCommand(w.Trace(), MenuCommandId::kTraceClearBreakpoints);
    OpenTraceMenu(w.Trace(), 4, 'B');  // "Bir komut işlet" pushes F7
    TraceMenuCommand(w.Trace(), MenuCommandId::kTraceBackToEditor);
  });
  EXPECT_EQ(session().displayMode, 2);
  EXPECT_EQ(h.Row(2, 1, 4), "4000");
  EXPECT_EQ(wb().core.breakpoints.count, 0);
  EXPECT_EQ(wb().kit.keys.count, 2);
  EXPECT_EQ(wb().kit.keys.queue[1], scan::kF7);
  EXPECT_TRUE(session().leaveTrace);
  // The key loop reads the pushed key as if F7 had been pressed.
  session().leaveTrace = false;
  wb().kit.keys.count = 0;
  h.Run([](Workbench& w) {
    OpenTraceMenu(w.Trace(), 4, 'B');
    EnterTrace(w.Trace());
  });
  EXPECT_EQ(cpu().pc, 0x4002);
}

TEST_F(TraceTest, CursorKeysOfTheSourceView) {
  std::vector<std::string> lines = {"         ORG   $4000", "BASLA    NOP"};
  for (int i = 2; i < 40; ++i) lines.push_back("         NOP");
  Load(lines);
  struct Step {
    uint8_t key;
    int cursor, top;
  };
  const Step steps[] = {
      {scan::kCtrlPgDn, 39, 23}, {scan::kPgUp, 23, 23},    {scan::kUp, 22, 22},
      {scan::kDown, 23, 22},     {scan::kCtrlEnd, 38, 22}, {scan::kCtrlHome, 22, 22},
      {scan::kPgDn, 38, 22},     {scan::kDown, 39, 23},    {scan::kCtrlPgUp, 0, 0},
  };
  Trace();
  for (const Step& st : steps) {
    h.term.Ext(st.key);
    h.Run([](Workbench& w) {
      // Keys after the first entry go straight to the loop (no reset).
      TraceKeyLoop(w.Trace());
    });
    EXPECT_EQ(session().codeCursorLine, st.cursor) << "scan " << int(st.key);
    EXPECT_EQ(session().codeTopLine, st.top) << "scan " << int(st.key);
  }
}

TEST_F(TraceTest, TraceMenusOpenFromTheBar) {
  Load(kProgram);
  h.term.Ext(scan::kF10);
  Trace();
  EXPECT_NE(h.Row(2, 2, 33).find("Sanal makinayı yükle..."), std::string::npos);
  // "Editöre dön" from DERLE leaves the screen: the F7 after it stays unread.
  h.term.Ext(scan::kAltE).Type("E").Ext(scan::kF7);
  Trace();
  EXPECT_EQ(h.term.keys.size(), 1u);
  EXPECT_EQ(cpu().pc, 0x4000);
  EXPECT_FALSE(session().leaveTrace);
}

TEST_F(TraceTest, FiftyLineLayout) {
  Load(kProgram);
  SetLineMode(wb().kit.screen, 50);
  ResetTraceLayout(wb());
  Trace();
  EXPECT_EQ(h.Row(49, 0, 11), " F1-Yardım ");
  EXPECT_EQ(h.Ch(40, 11), 0xC4);
  EXPECT_EQ(h.Ch(48, 28), 0xCA);  // the double line meets the frame's bottom
  EXPECT_EQ(h.Row(41, 30, 6), "4000  ");
  EXPECT_EQ(h.Row(47, 30, 6), "4030  ");
  EXPECT_EQ(h.Row(47, 71, 7),
            "5FFF\x10"
            "00");
  EXPECT_EQ(h.Row(12, 71, 4), "6022");
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TraceTest, MachineStateSavedAndLoadedThroughTheMenu) {
  const std::string path = ::testing::TempDir() + "trace_screen_state.bin";
  std::remove(path.c_str());
  Load(kProgram);
  h.term.Ext(scan::kF7).Ext(scan::kF10).Type("S").Type(path + "\r");
  Trace();
  const std::vector<uint8_t> image = ReadFile(path);
  ASSERT_EQ(image.size(), 65544u);
  EXPECT_EQ(image[65537], 0x02);  // PC, low byte first
  EXPECT_EQ(image[65538], 0x40);
  EXPECT_EQ(h.Row(6, 71, 7), "PC=4002");  // the screen is drawn again

  cpu().acca = 0x99;
  mem()[0x4000] = 0;
  h.term.Ext(scan::kF10).Type("Y").Type(path + "\r");
  Trace();
  EXPECT_EQ(cpu().pc, 0x4002);
  EXPECT_EQ(cpu().acca, 0x05);
  EXPECT_EQ(mem()[0x4000], 0x86);
  // The loaded memory is shown decoded from PC, even though PC lies in the
  // source.
  EXPECT_EQ(session().displayMode, 2);
  EXPECT_EQ(h.Row(2, 1, 4), "4002");
  EXPECT_EQ(h.Ch(2, 20), 16);
  std::remove(path.c_str());
}

// A state whose PC lies past the rows the source view left behind: the redraw
// after the load starts the decoded view at PC and marks it.
TEST_F(TraceTest, MachineStateLoadShowsThePcLine) {
  const std::string path = ::testing::TempDir() + "trace_screen_far_pc.bin";
  std::remove(path.c_str());
  Load(kProgram);
  h.term.Ext(scan::kF10).Type("S").Type(path + "\r");
  Trace();
  std::vector<uint8_t> image = ReadFile(path);
  ASSERT_EQ(image.size(), 65544u);
  image[65537] = 0x00;  // PC 4800
  image[65538] = 0x48;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                              static_cast<std::streamsize>(image.size()));
  h.term.Ext(scan::kF10).Type("Y").Type(path + "\r");
  Trace();
  EXPECT_EQ(cpu().pc, 0x4800);
  EXPECT_EQ(session().displayMode, 2);
  EXPECT_EQ(h.Row(2, 1, 4), "4800");
  EXPECT_EQ(h.Ch(2, 20), 16);
  std::remove(path.c_str());
}

TEST_F(TraceTest, BinaryLoadAsksForTheStartAddress) {
  const std::string path = ::testing::TempDir() + "trace_screen_bytes.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << "ABCDEFGHIJ";
  }
  Load(kProgram);
  h.term.Ext(scan::kF10).Type("B").Type(path + "\r");
  h.term.Type("zz\r5000\r");
  Trace();
  EXPECT_EQ(mem()[0x5000], 'A');
  EXPECT_EQ(mem()[0x5009], 'J');
  EXPECT_EQ(mem()[0x500A], 0);
  EXPECT_EQ(cpu().pc, 0x4000);
  EXPECT_EQ(session().displayMode, 2);
  std::remove(path.c_str());
}

// After every command that ends in the code window the page is what a fresh
// drawing of the same state gives: no dialog, box or menu leaves a trace, also
// with the dividing row pushed up by the watch window and in 50-line mode.
TEST_F(TraceTest, CommandsLeaveNothingHalfDrawn) {
  const std::string bin = ::testing::TempDir() + "trace_screen_redraw.bin";
  {
    std::ofstream out(bin, std::ios::binary);
    out << "ABCDEFGHIJ";
  }
  using Keys = std::function<void(ScriptedTerminal&)>;
  const std::pair<const char*, Keys> cases[] = {
      {"F7 F6", [](ScriptedTerminal& t) { t.Ext(scan::kF7).Ext(scan::kF6); }},
      {"Alt-M, F7, Alt-M",
       [](ScriptedTerminal& t) { t.Ext(scan::kAltM).Ext(scan::kF7).Ext(scan::kAltM); }},
      {"F5, Down", [](ScriptedTerminal& t) { t.Ext(scan::kF5).Ext(scan::kDown); }},
      {"Ctrl-F5, Esc", [](ScriptedTerminal& t) { t.Ext(scan::kCtrlF5).Key(27); }},
      {"register edited", [](ScriptedTerminal& t) { t.Key(9).Type(" 12\r").Ext(scan::kShiftTab); }},
      {"register edit cancelled",
       [](ScriptedTerminal& t) { t.Key(9).Type(" ").Key(27).Ext(scan::kShiftTab); }},
      {"memory edited", [](ScriptedTerminal& t) { t.Key(3).Type("A\r").Key(9); }},
      {"memory go-to cancelled", [](ScriptedTerminal& t) { t.Key(3).Key(7).Key(27).Key(9); }},
      {"stack edited", [](ScriptedTerminal& t) { t.Key(2).Type(" 1\r").Key(9).Key(9); }},
      {"stack go-to", [](ScriptedTerminal& t) { t.Key(2).Key(7).Type("1000\r").Key(9).Key(9); }},
      {"flag complemented", [](ScriptedTerminal& t) { t.Key(1).Key(' ').Key(9).Key(9).Key(9); }},
      {"watch added", [](ScriptedTerminal& t) { t.Ext(scan::kAltS).Type("VERI\r2\r"); }},
      {"watch cancelled", [](ScriptedTerminal& t) { t.Ext(scan::kAltS).Type("VERI\r").Key(27); }},
      {"watch of a missing symbol",
       [](ScriptedTerminal& t) { t.Ext(scan::kAltS).Type("YOK\r1\r").Key(' '); }},
      {"menus opened and closed",
       [](ScriptedTerminal& t) { t.Ext(scan::kF10).Ext(scan::kRight).Ext(scan::kRight).Key(27); }},
      {"picker cancelled", [](ScriptedTerminal& t) { t.Ext(scan::kF10).Type("Y").Key(27); }},
      {"binary load cancelled at the address",
       [&bin](ScriptedTerminal& t) { t.Ext(scan::kF10).Type("B").Type(bin + "\r").Key(27); }},
      {"binary load",
       [&bin](ScriptedTerminal& t) { t.Ext(scan::kF10).Type("B").Type(bin + "\r5000\r"); }},
      {"Ctrl-F2", [](ScriptedTerminal& t) { t.Ext(scan::kCtrlF2); }},
      {"F4 on a comment line",
       [](ScriptedTerminal& t) {
         for (int i = 0; i < 6; ++i) t.Ext(scan::kDown);
         t.Ext(scan::kF4).Key(' ');
       }},
      {"cursor key in memory view",
       [](ScriptedTerminal& t) { t.Ext(scan::kAltM).Ext(scan::kDown).Key(' '); }},
      {"F9 to SWI", [](ScriptedTerminal& t) { t.Ext(scan::kF9).Key(' '); }},
      {"watches emptied", [](ScriptedTerminal& t) { t.Ext(scan::kAltI).Type("S"); }},
  };
  for (const int split : {19, 8, 32}) {
    if (split == 32) SetLineMode(wb().kit.screen, 50);
    for (const auto& [what, keys] : cases) {
      Load(kProgram);
      wb().trace.divideRow[kCpuM6800] = static_cast<int16_t>(split);
      h.term.pollSeesKeys = false;
      keys(h.term);
      Trace();
      SCOPED_TRACE(std::string(what) + ", dividing row " + std::to_string(split));
      ExpectDrawnAfresh(what);
    }
  }
  std::remove(bin.c_str());
}

}  // namespace
}  // namespace tz
