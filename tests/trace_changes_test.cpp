// What a command of the trace screen changed, on the screen: the state at a
// stop drawn before its message, the marks on changed registers, flags and
// bytes, addresses given by symbols, watched words in the processor's order
// and the Z80's second register page; scripted keys on small programs of the
// three processors.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/workbench.h"
#include "core/compile.h"
#include "core/explain.h"
#include "core/processor.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/z80/z80_cpu.h"
#include "tests/example_test_support.h"
#include "tests/support/harness.h"
#include "tests/support/processors.h"
#include "tests/support/source_lines.h"
#include "trace/trace_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {
namespace {

void Load(Harness& h, int cpu, const std::vector<std::string>& lines) {
  Core& core = h.wb->core;
  core.targetCpu = static_cast<int16_t>(cpu);
  std::vector<std::string> cp;
  for (const std::string& l : lines) cp.push_back(Cp(l));
  SetSourceLines(core.text, cp);
  CompileSource(core);
  ASSERT_EQ(core.errors.count, 0)
      << "line " << core.errors.records[0].line << " code " << int(core.errors.records[0].code);
}

int Trace(Harness& h) {
  return h.Run([](Workbench& wb) { EnterTrace(wb.Trace()); });
}

using CellSet = std::set<std::pair<int, int>>;

// The cells drawn as changed, as (row, column) pairs.
CellSet Marked(const Harness& h) {
  CellSet cells;
  const uint8_t changed = h.wb->kit.screen.pal.TraceChanged;
  for (int r = 1; r < h.wb->kit.screen.lastRow; ++r) {
    for (int c = 0; c < 80; ++c) {
      if (h.Attr(r, c) == changed) cells.insert({r, c});
    }
  }
  return cells;
}

// The cells of one row from first to last, and the union of several such.
CellSet Cells(int row, int first, int last) {
  CellSet cells;
  for (int c = first; c <= last; ++c) cells.insert({row, c});
  return cells;
}
CellSet Join(const std::vector<CellSet>& parts) {
  CellSet all;
  for (const CellSet& p : parts) all.insert(p.begin(), p.end());
  return all;
}

bool OnScreen(const Harness& h, const std::string& utf8) {
  for (int r = 0; r <= h.wb->kit.screen.lastRow; ++r) {
    if (h.Row(r).find(utf8) != std::string::npos) return true;
  }
  return false;
}

// The message of a stopping instruction shows over the registers the run
// left, not over those of before it.
TEST(TraceChanges, StopMessageComesAfterTheFinalState) {
  struct Case {
    int cpu;
    std::vector<std::string> program;
    int row, col;
    std::string value;
    const char* message;
  };
  const Case cases[] = {
      {kCpuM6800, {"         ORG   $4000", "BASLA    LDAA  #$2A", "         SWI"}, 2, 76, "2A",
       "SWI"},
      {kCpuZ80, {"         ORG   4000H", "BASLA    LD    BC,1234H", "         HALT"}, 3, 74, "1234",
       "HALT"},
        {kCpuExample, {ExLine("BAŞLA", "YÜK", "AB, $1234"), ExLine("", "SON")}, 2, 74, "1234", "sonuna"},
  };
  for (const Case& c : cases) {
    Harness h;
    Load(h, c.cpu, c.program);
    h.term.pollSeesKeys = false;
    h.term.Ext(scan::kF9);  // the script ends while the message waits
    Trace(h);
    EXPECT_EQ(h.Row(c.row, c.col, static_cast<int>(c.value.size())), c.value) << c.message;
    EXPECT_TRUE(OnScreen(h, c.message)) << c.message;
  }
}

std::string Show(const CellSet& cells) {
  std::string out;
  for (const auto& [r, c] : cells) out += "(" + std::to_string(r) + "," + std::to_string(c) + ")";
  return out;
}

// One command marks exactly the values it changed: registers and flags in the
// panel, bytes in the memory and stack windows and watches; nothing else.
TEST(TraceChanges, ACommandMarksExactlyWhatItChanged) {
  struct Case {
    const char* what;
    int cpu;
    std::vector<std::string> program;
    std::string keys;  // F7 as '7', F6 as '6'; the memory window is moved to 0000 first
    uint16_t memoryWindow;
    CellSet marked;
  };
  const std::vector<std::string> m6800 = {"         ORG   $4000", "BASLA    LDAA  #$05",
                                          "         ADDA  #$03", "         STAA  $0003",
                                          "         PSHA", "         SWI"};
  const std::vector<std::string> z80 = {
      "         ORG   4000H", "BASLA    LD    HL,3000H", "         LD    DE,3100H",
      "         LD    BC,2",  "         LDIR",            "         HALT"};
  const std::vector<std::string> example = {ExLine("BAŞLA", "YÜK", "A, 7"), ExLine("", "YAZ", "A, <$0003>"),
                                            ExLine("", "SON")};
  const Case cases[] = {
      // ACCA and PC; 05 + 03 leaves every flag as it was.
      {"M6800 ADDA", kCpuM6800, m6800, "77", 0, Join({Cells(2, 71, 77), Cells(6, 71, 77)})},
      // The byte written and PC.
      {"M6800 STAA", kCpuM6800, m6800, "777", 0, Join({Cells(6, 71, 77), Cells(20, 45, 46)})},
      // The push: SP, PC and the byte in the stack window.
      {"M6800 PSHA", kCpuM6800, m6800, "7777", 0,
       Join({Cells(5, 71, 77), Cells(6, 71, 77), Cells(21, 76, 77)})},
      // Stepping back marks what it restored: the byte and PC.
      {"M6800 STAA back", kCpuM6800, m6800, "7776", 0, Join({Cells(6, 71, 77), Cells(20, 45, 46)})},
      // One byte of the copy: BC, DE, HL, P/V set while BC is not zero (so
      // AF too), and the byte at 3100; PC stays on the LDIR.
      {"Z80 LDIR", kCpuZ80, z80, "7777", 0x3100,
       Join({Cells(2, 71, 77), Cells(3, 71, 77), Cells(4, 71, 77), Cells(5, 71, 77), Cells(12, 75, 77),
             Cells(20, 36, 37)})},
      {"ÖRNEK MİB YAZ", kCpuExample, example, "77", 0,
       Join({Cells(6, 71, 77), Cells(20, 45, 46)})},
  };
  for (const Case& c : cases) {
    Harness h;
    Load(h, c.cpu, c.program);
    h.wb->core.Memory()[0x3000] = 0x77;
    char address[8];
    std::snprintf(address, sizeof address, "%04X\r", c.memoryWindow);
    h.term.Key(3).Key(7).Type(address).Key(9);  // the memory window's Adrese Git
    for (char k : c.keys) h.term.Ext(k == '7' ? scan::kF7 : scan::kF6);
    Trace(h);
    EXPECT_EQ(Marked(h), c.marked) << c.what << ": " << Show(Marked(h));
  }
}

const std::vector<std::string> kSymbols = {
    "         ORG   $4000",  // 0
    "BASLA    LDAA  #$05",   // 1  4000
    "         LDX   VERI",   // 2  4002
    "         NOP",          // 3  4005
    "ALT      SWI",          // 4  4006
    "CAFE     NOP",          // 5  4007: a symbol spelt like a number
    "VERI     FDB   $1234",  // 6  4008 12 34
};

TEST(TraceChanges, AddressesBySymbolsWithOffsets) {
  Harness h;
  Load(h, kCpuM6800, kSymbols);
  struct Case {
    const char* text;
    bool ok;
    uint16_t value;
  } const cases[] = {
      {"VERI", true, 0x4008},     {"VERI+2", true, 0x400A}, {" VERI - 1 ", true, 0x4007},
      {"ALT+10", true, 0x4016},   {"4000", true, 0x4000},   {"12XY", true, 0x0012},
      {"FFFF+2", true, 0x0001},   {"CAFE", true, 0x4007},   {"0-1", true, 0xFFFF},
      {"YOK", false, 0},          {"VERI+G", false, 0},     {"VERI+", false, 0},
      {"", false, 0},             {"YOK+1", false, 0},      {"VERI+12345", false, 0},
  };
  for (const Case& c : cases) {
    uint16_t value = 0;
    EXPECT_EQ(ParseAddress(h.wb->core, c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Each address field of the screen takes a symbol: Adrese Git (of the memory
// window here; the stack window's is the same dialog), the address breakpoint
// and a watch.
TEST(TraceChanges, EveryAddressFieldTakesASymbol) {
  Harness h;
  Load(h, kCpuM6800, kSymbols);
  h.term.Key(3).Key(7).Type("VERI-8\r").Key(9);           // memory window from 4000
  h.term.Ext(scan::kCtrlF5).Type("ALT+1\r");               // breakpoint at 4007
  h.term.Ext(scan::kAltS).Type("VERI+1\r1\r");            // watch of the byte 34
  h.term.Ext(scan::kAltS).Type("YOK\r1\r").Key(' ');      // refused, said so
  Trace(h);
  const TraceUiState& tr = h.wb->trace;
  EXPECT_EQ(tr.memoryWindowStart, 0x4000);
  EXPECT_EQ(h.Row(20, 30, 4), "4000");
  EXPECT_TRUE(h.wb->core.breakpoints.Contains(0x4007));
  ASSERT_EQ(tr.watchCount, 1);
  EXPECT_EQ(tr.watches[0].address, 0x4009);
  EXPECT_EQ(h.Row(20, 1, 11), "VERI+1   34");
}

// A two-byte watch shows the word as the processor's own loads read it, and
// which byte comes first.
TEST(TraceChanges, WatchedWordsInTheProcessorsOrder) {
  struct Case {
    int cpu;
    std::vector<std::string> program;
    std::string row;
  } const cases[] = {
      {kCpuZ80,
       {"         ORG   4000H", "BASLA    LD    HL,(SRC)", "         HALT",
        "SRC      DEFW  0201H"},
       "SRC     d0201"},
      {kCpuM6800,
       {"         ORG   $4000", "BASLA    LDX   SRC", "         SWI", "SRC      FDB   $0102"},
       "SRC     y0102"},
  };
  for (const Case& c : cases) {
    Harness h;
    Load(h, c.cpu, c.program);
    h.term.Ext(scan::kAltS).Type("SRC\r2\r").Ext(scan::kF7);
    Trace(h);
    EXPECT_EQ(h.Row(20, 1, 13), c.row);
    // The load just stepped reads the same word.
    const uint16_t loaded =
        c.cpu == kCpuZ80 ? Z80Of(h.wb->core).hl() : M6800Of(h.wb->core).ix;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", loaded);
    EXPECT_EQ(c.row.substr(9), hex);
  }
}

// Alt-R shows the Z80's other registers in the panel, marked like the rest,
// and the register editor changes them there.
TEST(TraceChanges, Z80OtherRegistersOneKeyAway) {
  Harness h;
  Load(h, kCpuZ80,
       {"         ORG   4000H", "BASLA    LD    BC,1111H", "         LD    A,3CH",
        "         LD    I,A", "         EXX", "         HALT"});
  Z80Of(h.wb->core).SetIff2(1);
  for (int i = 0; i < 4; ++i) h.term.Ext(scan::kF7);  // up to and through EXX
  h.term.Ext(scan::kAltR);
  Trace(h);
  const char* rows[] = {"AF'=0000", "BC'=1111", "DE'=0000", "HL'=0000",
                        "I=   3C ", "R=   00 ", "IFF1=00 ", "IFF2=01 "};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.Row(2 + i, 71, 8), rows[i]);
  // EXX changed BC' on this page (I changed a step before).
  EXPECT_EQ(Marked(h), Cells(3, 71, 78)) << Show(Marked(h));
  // Back on the first page: BC and PC.
  h.term.Ext(scan::kAltR);
  Trace(h);
  EXPECT_EQ(h.Row(3, 71, 7), "BC=0000");
  // Entering again is no command: no marks, and the second page edits.
  h.term.Ext(scan::kAltR).Key(9);
  for (int i = 0; i < 4; ++i) h.term.Ext(scan::kDown);
  h.term.Type("7F\r").Ext(scan::kDown).Ext(scan::kDown).Type("5\r").Ext(scan::kShiftTab);
  Trace(h);
  EXPECT_EQ(Z80Of(h.wb->core).i(), 0x7F);
  EXPECT_EQ(Z80Of(h.wb->core).iff1(), 1);  // any value other than 0 sets it
  EXPECT_EQ(h.Row(6, 71, 7), "I=   7F");
  EXPECT_EQ(h.Row(8, 71, 7), "IFF1=01");
}

// The explanation of an addition on each processor: the register's values
// and every flag the instruction changes, each with the value an independent
// computation gives.
TEST(TraceChanges, ExplanationOfAnAdditionOnEachProcessor) {
  struct Flags {
    bool carry, zero, negative, overflow, half;
  };
  auto add = [](int a, int b) {
    const int sum = a + b;
    const int r = sum & 0xFF;
    return Flags{sum > 0xFF, r == 0, (r & 0x80) != 0, ((a ^ r) & (b ^ r) & 0x80) != 0,
                 ((a & 0xF) + (b & 0xF)) > 0xF};
  };
  struct Processor {
    int cpu;
    const char* reg;
    // The flags by name, in the order of Flags.
    const char* names[5];
    std::vector<std::string> (*program)(int a, int b);
  };
  auto hex = [](int v) {
    char t[8];
    std::snprintf(t, sizeof t, "%02X", v);
    return std::string(t);
  };
  static auto sHex = hex;
  const Processor processors[] = {
      {kCpuM6800, "ACCA", {"C", "Z", "N", "V", "H"},
       [](int a, int b) {
         return std::vector<std::string>{"         ORG   $4000", "BASLA    LDAA  #$" + sHex(a),
                                         "         ADDA  #$" + sHex(b), "         SWI"};
       }},
      {kCpuZ80, "A", {"C", "Z", "S", "P/V", "H"},
       [](int a, int b) {
         return std::vector<std::string>{"         ORG   4000H", "BASLA    LD    A,0" + sHex(a) + "H",
                                         "         ADD   A,0" + sHex(b) + "H", "         HALT"};
       }},
      {kCpuExample, "A", {"E", "S", "N", "T", "Y"},
       [](int a, int b) {
         return std::vector<std::string>{ExLine("BAŞLA", "YÜK", "A, $" + sHex(a)),
                                         ExLine("", "TOP", "A, $" + sHex(b)), ExLine("", "SON")};
       }},
  };
  const std::pair<int, int> sums[] = {{0x05, 0x03}, {0x05, 0xFB}, {0x7F, 0x01}, {0x80, 0x80},
                                      {0x0F, 0x01}};
  for (const Processor& p : processors) {
    for (const auto& [a, b] : sums) {
      Harness h;
      Load(h, p.cpu, p.program(a, b));
      const TraceView tv = h.wb->Trace();
      tv.processor.resetPcSp(tv.core);
      OpenUndoHistory(tv.core.undo, tv.processor.undoRecordSize);
      tv.processor.step(tv.core);
      const ExplainPicture before = TakeExplainPicture(tv.core, tv.processor);
      tv.processor.step(tv.core);
      const std::string line = ExplainStep(tv.core, tv.processor, before);
      const std::string where = std::to_string(p.cpu) + " " + hex(a) + "+" + hex(b) + ": " + line;
      const int r = (a + b) & 0xFF;
      EXPECT_NE(line.find(std::string(p.reg) + " " + hex(a) + " -> " + hex(r)), std::string::npos)
          << where;
      const Flags f = add(a, b);
      const bool values[5] = {f.carry, f.zero, f.negative, f.overflow, f.half};
      for (int i = 0; i < 5; ++i) {
        const std::string flag = std::string(p.names[i]) + "=" + (values[i] ? "1" : "0") + " (";
        EXPECT_NE(line.find(flag), std::string::npos) << flag << " in " << where;
      }
      // A step back tells the instruction it took back and what that had done.
      const ExplainPicture after = TakeExplainPicture(tv.core, tv.processor);
      tv.processor.stepBack(tv.core);
      const std::string back = ExplainStep(tv.core, tv.processor, after, true);
      EXPECT_EQ(back.rfind(Cp("Geri alındı: "), 0), 0u) << back;
      EXPECT_NE(back.find(line), std::string::npos) << back;
      CloseUndoHistory(tv.core.undo);
    }
  }
}

// Alt-A shows the line above the dividing row: the code window gives up that
// row and keeps the PC line in sight; F6 tells what it took back; a branch
// says where it went.
TEST(TraceChanges, ExplanationLineOnTheScreen) {
  Harness h;
  std::vector<std::string> program = {"         ORG   4000H", "BASLA    LD    B,3",
                                      "DONGU    DJNZ  DONGU", "         HALT"};
  Load(h, kCpuZ80, program);
  h.term.Ext(scan::kAltA);
  Trace(h);
  const int row = h.wb->trace.divideRow[kCpuZ80] - 1;
  EXPECT_EQ(h.Row(row, 1, 20), "Açıklama satırı: her");
  h.term.Ext(scan::kF7).Ext(scan::kF7);
  Trace(h);
  EXPECT_EQ(h.Row(row, 1, 40), "DJNZ DONGU: B 03 -> 02 | dallandı: 4002 ");
  EXPECT_EQ(h.Row(3, 1, 4), "4000");  // the code window still shows the program
  h.term.Ext(scan::kF7).Ext(scan::kF6);  // entering again starts at BASLA
  Trace(h);
  EXPECT_EQ(h.Row(row, 1, 32), "Geri alındı: LD B,3: B 02 -> 03 ");
  // A long program keeps its PC line above the explanation.
  program.clear();
  program.push_back("         ORG   4000H");
  program.push_back("BASLA    NOP");
  for (int i = 0; i < 30; ++i) program.push_back("         NOP");
  program.push_back("         HALT");
  Harness l;
  Load(l, kCpuZ80, program);
  l.term.Ext(scan::kAltA);
  for (int i = 0; i < 17; ++i) l.term.Ext(scan::kF7);
  Trace(l);
  const TraceSession& t = l.wb->trace.sessions[kCpuZ80];
  EXPECT_LT(t.pcLine - t.codeTopLine + 2, row) << "PC line hidden";
  EXPECT_EQ(l.Row(row, 1, 6), "NOP: d");
}

}  // namespace
}  // namespace tz
