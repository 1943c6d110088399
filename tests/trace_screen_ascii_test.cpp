// The trace screen in the edition with the ASCII text set: its texts and the
// preset hotkey of "Cikis".
#include <gtest/gtest.h>

#include <cstring>

#include "core/compile.h"
#include "app/editor_screen.h"
#include "app/workbench.h"
#include "tests/support/harness.h"
#include "tests/support/processors.h"
#include "trace/trace_ui.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

TEST(TraceAscii, TextsAndTheExitShortcut) {
  Harness h;
  Core& core = h.wb->core;
  core.targetCpu = kCpuM6800;
  const char* lines[] = {"         ORG   $4000", "BASLA    NOP", "         SWI"};
  for (int i = 0; i < 3; ++i) {
    std::memset(core.text.Line(i), ' ', kLineWidth);
    std::memcpy(core.text.Line(i), lines[i], std::strlen(lines[i]));
  }
  core.text.lineCount = 3;
  CompileSource(core);
  ASSERT_EQ(core.errors.count, 0);
  h.term.Ext(scan::kAltX);
  EXPECT_EQ(h.Run([](Workbench& wb) { EnterTrace(wb.Trace()); }), 0);
  // The last screen before the exit blanked it is gone; enter again to look.
  h.Run([](Workbench& wb) { EnterTrace(wb.Trace()); });
  EXPECT_NE(h.Row(1).find(" M6800 - IZLE "), std::string::npos);
  EXPECT_EQ(h.Row(0, 0, 49), "   DOSYA    DERLE    KOMUTLAR    IZLE    CALISTIR");
  EXPECT_EQ(h.Row(24, 0, 21), " F1-Yardim F4-Imlece ");
  // The windows' names, and the memory window at the program.
  EXPECT_EQ(h.Row(11, 71, 7), " Yigin ");
  EXPECT_EQ(h.Row(19, 30, 8), " Bellek ");
  EXPECT_EQ(h.Row(20, 30, 6), "4000  ");
}

// The compile-success box in ASCII letters, and F8 closing it runs the trace.
TEST(TraceAscii, F8ClosingTheCompileBoxOpensTheTraceScreen) {
  Harness h;
  h.wb->showAboutAtStart = false;
  Core& core = h.wb->core;
  core.targetCpu = kCpuM6800;
  const char* lines[] = {"BASLA    NOP", "         SWI"};
  for (int i = 0; i < 2; ++i) {
    std::memset(core.text.Line(i), ' ', kLineWidth);
    std::memcpy(core.text.Line(i), lines[i], std::strlen(lines[i]));
  }
  core.text.lineCount = 2;
  h.term.Ext(scan::kF9);
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(h.Row(13, 31, 19), " F8-Izle Esc-Kapat ");
  h.term.Ext(scan::kF9).Ext(scan::kF8);
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_NE(h.Row(1).find(" M6800 - IZLE "), std::string::npos);
}

// The explanation line writes the reference's Turkish letters in ASCII.
TEST(TraceAscii, ExplanationLineInAsciiLetters) {
  Harness h;
  Core& core = h.wb->core;
  core.targetCpu = kCpuM6800;
  const char* lines[] = {"         ORG   $4000", "BASLA    LDAA  #$00", "         SWI"};
  for (int i = 0; i < 3; ++i) {
    std::memset(core.text.Line(i), ' ', kLineWidth);
    std::memcpy(core.text.Line(i), lines[i], std::strlen(lines[i]));
  }
  core.text.lineCount = 3;
  CompileSource(core);
  ASSERT_EQ(core.errors.count, 0);
  h.term.Ext(scan::kAltA).Ext(scan::kF7);
  h.Run([](Workbench& wb) { EnterTrace(wb.Trace()); });
  const std::string row = h.Row(h.wb->trace.divideRow[kCpuM6800] - 1, 1, 68);
  EXPECT_NE(row.find("Z=1 (sonuc 0 ise 1)"), std::string::npos) << row;
  for (unsigned char c : row) EXPECT_LT(c, 0x80) << row;
}

}  // namespace
}  // namespace tz
