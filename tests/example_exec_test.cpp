// Execution of the example processor: every instruction's result and flags at
// byte and word width, memory and stack conventions, jumps and subroutines,
// the stopping instructions, leaving the source text, and runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/example_test_support.h"
#include "core/breakpoints.h"

namespace tz {
namespace {

constexpr uint8_t E = kExampleFlagE, Y = kExampleFlagY, S = kExampleFlagS, N = kExampleFlagN,
                  T = kExampleFlagT, K = kExampleFlagK;

// Values are compared as text so that a failure shows them in hexadecimal. The arguments have at
// most 16 bits, so b is large enough.
std::string Hex(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", v);
  return b;
}

// The high byte of ab is A and the low byte B, and cd holds C and D alike. Both pairs and DK are
// stated in full after the step, so a case also catches a change in a register its line does not
// name.
struct FlagCase {
  std::string mnemonic;
  std::string operands;
  uint16_t ab, cd;
  uint8_t dk;
  uint16_t wantAb, wantCd;
  uint8_t wantDk;
};

// Each case is one line followed by SON, executed once from PS 0.
TEST(ExampleExec, ResultsAndFlags) {
  // Worked values: TOP A, B from 0x7F01 is 0x7F + 0x01 = 0x80, which changes the sign (T, N) and
  // carries out of the low four bits (Y). TOPE and ÇIKE bring in E: 0x41 + 0 + 1 = 0x42 and 0x05 -
  // 1 - 1 = 0x03. ONA corrects to decimal digits: 0x0A + 0x06 = 0x10, and 0x9A + 0x66 = 0x100
  // leaves 0x00.
  const FlagCase cases[] = {
      // Byte width: A, B.
      {"TOP", "A, B", 0x7F01, 0, 0, 0x8001, 0, T | N | Y},
      {"TOP", "A, B", 0xFF01, 0, 0, 0x0001, 0, S | E | Y},
      {"TOP", "A, $80", 0x8000, 0, 0, 0x0000, 0, T | S | E},
      {"TOP", "A, $FF", 0x0100, 0, 0, 0x0000, 0, S | E | Y},
      {"TOPE", "A, 0", 0x4100, 0, E, 0x4200, 0, 0},
      {"TOPE", "A, 0", 0x7F00, 0, E, 0x8000, 0, T | N | Y},
      {"ÇIK", "A, B", 0x0001, 0, 0, 0xFF01, 0, E | N},
      {"ÇIK", "A, 1", 0x8000, 0, 0, 0x7F00, 0, T},
      {"ÇIKE", "A, 1", 0x0500, 0, E, 0x0300, 0, 0},
      {"KAR", "A, 5", 0x0500, 0, T, 0x0500, 0, T | S},  // T and Y are not touched
      {"KAR", "A, 6", 0x0500, 0, Y, 0x0500, 0, Y | N | E},
      {"VE", "A, $0F", 0xF300, 0, E, 0x0300, 0, E},
      {"YADA", "A, A", 0x5A00, 0, 0, 0x0000, 0, S},
      {"VEYA", "A, $80", 0x0100, 0, S, 0x8100, 0, N},
      {"TÜM", "B", 0x000F, 0, 0, 0x00F0, 0, N},
      {"EKS", "B", 0x0001, 0, 0, 0x00FF, 0, N},
      {"EKS", "B", 0x0000, 0, N, 0x0000, 0, S},
      {"ART", "A", 0x7F00, 0, 0, 0x8000, 0, T | N},
      {"ART", "A", 0xFF00, 0, 0, 0x0000, 0, S | E},
      {"AZT", "A", 0x8000, 0, 0, 0x7F00, 0, T},
      {"AZT", "A", 0x0000, 0, 0, 0xFF00, 0, N | E},
      {"SAĞ", "B", 0xFF01, 0, 0, 0xFF00, 0, E},  // nothing enters bit 7 from A
      {"SAĞİ", "B", 0x0081, 0, 0, 0x00C0, 0, E},
      {"SAĞD", "B", 0x0001, 0, 0, 0x0080, 0, E},
      {"SOL", "B", 0x0081, 0, 0, 0x0002, 0, E},
      {"SOLD", "B", 0x0081, 0, 0, 0x0003, 0, E},
      {"SOL", "B", 0x0040, 0, E, 0x0080, 0, 0},
      {"SİL", "A", 0x1200, 0, 0xFF, 0x0000, 0, 0xE4},  // K and bits 6, 7 kept
      {"SİL", "E", 0, 0, E | S, 0, 0, S},
      {"KUR", "E", 0, 0, 0, 0, 0, E},
      {"KUR", "T", 0, 0, S, 0, 0, S | T},
      {"VER", "", 0, 0, 0, 0, 0, K},
      {"KESK", "", 0, 0, 0x3F, 0, 0, 0x1F},
      {"ONA", "A", 0x0A00, 0, 0, 0x1000, 0, Y},
      {"ONA", "A", 0x9A00, 0, 0, 0x0000, 0, Y | E | S},
      {"ONA", "A", 0x1200, 0, Y, 0x1800, 0, Y},
      {"ONA", "A", 0x1000, 0, E, 0x7000, 0, 0},  // E is the carry of the adjusted sum
      {"YÜK", "A, 0", 0x1234, 0, N, 0x0034, 0, S},
      {"YÜK", "B, $80", 0, 0, 0, 0x0080, 0, N},
      {"AKT", "C, A", 0x8000, 0, 0, 0x8000, 0x8000, N},
      {"AKT", "DK, A", 0x0100, 0, 0, 0x0100, 0, 0x01},  // stored, then S and N from it
      {"TKS", "A, D", 0x1200, 0x0034, 0, 0x3400, 0x0012, 0},
      // Word width: AB, CD.
      {"TOP", "AB, CD", 0x7FFF, 0x0001, 0, 0x8000, 0x0001, T | N | Y},
      {"TOP", "AB, 1", 0xFFFF, 0, 0, 0x0000, 0, S | E | Y},
      {"TOP", "AB, $100", 0x00FF, 0, 0, 0x01FF, 0, 0},  // no carry out of bit 7 at this width
      {"TOPE", "AB, 0", 0xFFFF, 0, E, 0x0000, 0, S | E | Y},
      {"ÇIK", "AB, 1", 0x0000, 0, 0, 0xFFFF, 0, E | N},
      {"ÇIK", "AB, CD", 0x8000, 0x0001, 0, 0x7FFF, 0x0001, T},
      {"ÇIKE", "AB, 0", 0x0100, 0, E, 0x00FF, 0, 0},
      {"KAR", "AB, CD", 0x1000, 0x1000, 0, 0x1000, 0x1000, S},
      {"KAR", "CD, AB", 0x0001, 0x0000, 0, 0x0001, 0x0000, N | E},
      {"ART", "AB", 0x7FFF, 0, 0, 0x8000, 0, T | N},
      {"ART", "CD", 0, 0xFFFF, 0, 0, 0x0000, S | E},
      {"AZT", "CD", 0, 0x0000, 0, 0, 0xFFFF, N | E},
      {"AZT", "AB", 0x8000, 0, 0, 0x7FFF, 0, T},
      {"YÜK", "AB, $8000", 0, 0, 0, 0x8000, 0, N},
      {"YÜK", "CD, 0", 0, 0x1234, 0, 0, 0, S},
      {"AKT", "CD, AB", 0x00FF, 0, 0, 0x00FF, 0x00FF, 0},
      {"TKS", "AB, CD", 0x1111, 0x2222, 0, 0x2222, 0x1111, 0},
  };
  for (const FlagCase& c : cases) {
    ExampleMachine m;
    // SON is there for the step to land on: without an instruction after it, the step would leave
    // the text and set the abort state.
    m.Compile({ExLine("", c.mnemonic, c.operands), ExLine("", "SON")});
    ASSERT_EQ(m.core.errors.count, 0) << c.mnemonic << " " << c.operands;
    m.R().ab = c.ab;
    m.R().cd = c.cd;
    m.R().dk = c.dk;
    ExampleStep(m.core, m.state);
    const std::string what = c.mnemonic + " " + c.operands + " from AB=" + Hex(c.ab) +
                             " CD=" + Hex(c.cd) + " DK=" + Hex(c.dk);
    EXPECT_EQ(Hex(m.R().ab), Hex(c.wantAb)) << what;
    EXPECT_EQ(Hex(m.R().cd), Hex(c.wantCd)) << what;
    EXPECT_EQ(Hex(m.R().dk), Hex(c.wantDk)) << what;
    EXPECT_EQ(m.R().ps, 1) << what;
  }
}

TEST(ExampleExec, RegisterPairsAreOneStorage) {
  ExampleRegisters r;
  r.ab = 0x1234;
  EXPECT_EQ(r.A(), 0x12);
  EXPECT_EQ(r.B(), 0x34);
  r.SetA(0xAB);
  EXPECT_EQ(r.ab, 0xAB34);
  r.SetD(0x01);
  r.SetC(0x80);
  EXPECT_EQ(r.cd, 0x8001);
}

TEST(ExampleExec, MemoryOperandsAndWordsHighByteFirst) {
  ExampleMachine m;
  // HEDEF is index 7, so YAZ A, HEDEF stores 0x12 at address 7. With SK at 0x00FF, <SK+1> is
  // 0x0100, where the first store left 0x12 0x34, and <SK+$11> is 0x0110. There ART turns the
  // preset 0x7F into 0x80, and TOP gives 0x12 + 0x80 = 0x92.
  m.Compile({
      ExLine("", "YÜK", "AB, $1234"),
      ExLine("", "YAZ", "AB, <$0100>"),
      ExLine("", "YAZ", "A, HEDEF"),  // a symbol is the address
      ExLine("", "YÜK", "SK, $00FF"),
      ExLine("", "YÜK", "CD, <SK+1>"),  // word from 0x0100
      ExLine("", "ART", "<SK+$11>"),    // byte at 0x0110
      ExLine("", "TOP", "A, <$0110>"),
      ExLine("HEDEF", "SON"),
  });
  ASSERT_EQ(m.core.errors.count, 0);
  m.Mem(0x0110) = 0x7F;
  for (int i = 0; i < 7; ++i) ExampleStep(m.core, m.state);
  EXPECT_EQ(m.Mem(0x0100), 0x12);
  EXPECT_EQ(m.Mem(0x0101), 0x34);
  EXPECT_EQ(m.Mem(7), 0x12);
  EXPECT_EQ(m.R().cd, 0x1234);
  EXPECT_EQ(m.Mem(0x0110), 0x80);
  EXPECT_EQ(m.R().A(), 0x92);
  EXPECT_EQ(m.R().ps, 7);
}

TEST(ExampleExec, IncrementOfMemorySetsOverflow) {
  ExampleMachine m;
  m.Compile({ExLine("", "ART", "<$10>"), ExLine("", "SON")});
  m.Mem(0x10) = 0x7F;
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.Mem(0x10), 0x80);
  // Y stays clear although the low four bits carry: ART does not set it, unlike TOP with the same
  // values.
  EXPECT_EQ(m.R().dk, T | N);
}

TEST(ExampleExec, StackPushesLowByteFirstAndWraps) {
  ExampleMachine m;
  m.Compile({ExLine("", "YIĞ", "CD"), ExLine("", "YIĞ", "A"), ExLine("", "ÇEK", "B"),
             ExLine("", "ÇEK", "AB"), ExLine("", "SON")});
  // A push lowers YG before it stores, so the byte at 0x5FFF itself stays unwritten and YG points
  // at the last byte pushed.
  m.R().yg = 0x5FFF;
  m.R().cd = 0x8001;
  m.R().ab = 0x4200;
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().yg, 0x5FFD);
  EXPECT_EQ(m.Mem(0x5FFD), 0x80);  // C at the new YG
  EXPECT_EQ(m.Mem(0x5FFE), 0x01);  // D above it
  ExampleStep(m.core, m.state);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ab, 0x4242);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ab, 0x8001);  // YIĞ CD then ÇEK AB copies the pair
  EXPECT_EQ(m.R().dk, N);
  EXPECT_EQ(m.R().yg, 0x5FFF);

  ExampleMachine w;
  w.Compile({ExLine("", "YIĞ", "B"), ExLine("", "SON")});
  w.R().ab = 0x0077;
  ExampleStep(w.core, w.state);
  // YG starts at 0 here, and a push of one byte takes it to 0 - 1 = 0xFFFF in 16 bits.
  EXPECT_EQ(w.R().yg, 0xFFFF);
  EXPECT_EQ(w.Mem(0xFFFF), 0x77);
}

TEST(ExampleExec, JumpsLandOnTheTargetOrTheNextInstruction) {
  ExampleMachine m;
  m.Compile({
      ExLine("", "BAĞ", "ORADA"),  // 0
      ExLine("", "DUR"),           // 1
      "* yorum",                   // 2
      ExLine("ORADA", ""),         // 3: a label alone
      ExLine("", "GEÇ"),           // 4
      ExLine("", "YÜK", "PS, 7"),  // 5
      ExLine("", "DUR"),           // 6
      ExLine("", "DUR"),           // 7
      ExLine("", "SON"),           // 8
  });
  ASSERT_EQ(m.core.errors.count, 0);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 4);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 5);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 8);  // line 7, plus the step's one
}

TEST(ExampleExec, ConditionalJumps) {
  // HEDEF is index 2 and the next line index 1, so PS alone tells whether the jump was taken.
  // Several conditions combine flags: DEK wants N and T to differ and DBE wants them equal, DKE
  // also accepts S, DEB needs S clear as well as N and T equal, DEU needs E without S, and DİE is
  // its opposite.
  struct Case {
    std::string mnemonic;
    uint8_t dk;
    bool taken;
  } cases[] = {
      {"DEE", S, true},       {"DEE", 0, false},      {"DED", 0, true},      {"DED", S, false},
      {"DEV", E, true},       {"DEY", E, false},      {"DTV", T, true},      {"DTY", 0, true},
      {"DYV", Y, true},       {"DYY", Y, false},      {"DEN", N, true},      {"DEP", N, false},
      {"DEK", N, true},       {"DEK", N | T, false},  {"DBE", N | T, true},  {"DBE", T, false},
      {"DKE", S, true},       {"DKE", T, true},       {"DKE", N | T, false}, {"DEB", 0, true},
      {"DEB", S, false},      {"DEB", N, false},      {"DEU", E, true},      {"DEU", E | S, false},
      {"DİE", 0, true},       {"DİE", E | S, true},   {"DİE", E, false},     {"DUE", S, true},
      {"DUE", 0, false},      {"DEİ", 0, true},       {"DEİ", E, false},     {"DHZ", 0, true},
  };
  for (const Case& c : cases) {
    ExampleMachine m;
    m.Compile({ExLine("", c.mnemonic, "HEDEF"), ExLine("", "GEÇ"), ExLine("HEDEF", "SON")});
    ASSERT_EQ(m.core.errors.count, 0) << c.mnemonic;
    m.R().dk = c.dk;
    ExampleStep(m.core, m.state);
    EXPECT_EQ(m.R().ps, c.taken ? 2 : 1) << c.mnemonic << " with DK=" << Hex(c.dk);
  }
  for (const std::string flag : {"S", "N", "E", "T"}) {
    ExampleMachine m;
    m.Compile({ExLine("", "BAĞK", flag + ", HEDEF"), ExLine("", "GEÇ"), ExLine("HEDEF", "SON")});
    // DK starts with each bit set except the tested one and is inverted for the second round, so
    // that this bit alone is set: for S, 0xFB and then 0x04. A jump that looked at another bit
    // would fail in both.
    m.R().dk = static_cast<uint8_t>(~(flag == "S" ? S : flag == "N" ? N : flag == "E" ? E : T));
    ExampleStep(m.core, m.state);
    EXPECT_EQ(m.R().ps, 1) << flag;
    m.R().ps = 0;
    m.R().dk = static_cast<uint8_t>(~m.R().dk);
    ExampleStep(m.core, m.state);
    EXPECT_EQ(m.R().ps, 2) << flag;
  }
}

// BASLA on a line of its own; the subroutine at ALTPROG.
std::vector<std::string> SubroutineProgram() {
  // The positions matter: tests set PS to 5 and expect 7 after the return, as index 6 is a
  // comment. ALTK would call its own subroutine again if S were set; there ART has just taken A
  // from 0 to 1, so S is clear.
  return {
      ExLine("BASLA", ""),           // 0
      ExLine("", "YÜK", "A, 1"),     // 1
      ExLine("", "GEÇ"),             // 2
      ExLine("", "GEÇ"),             // 3
      ExLine("", "GEÇ"),             // 4
      ExLine("", "ALT", "ALTPROG"),  // 5
      "* geri dönülen yer",          // 6
      ExLine("", "ART", "A"),        // 7
      ExLine("", "SON"),             // 8
      ExLine("ALTPROG", "ART", "A"),  // 9
      ExLine("", "ALTK", "S, ALTPROG"),  // 10
      ExLine("", "DÖN"),             // 11
  };
}

TEST(ExampleExec, CallPushesItsLineAndReturnContinuesAfterIt) {
  ExampleMachine m;
  m.Compile(SubroutineProgram());
  ASSERT_EQ(m.core.errors.count, 0);
  m.R().yg = 0x5FFF;
  m.R().ps = 5;
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 9);
  EXPECT_EQ(m.R().yg, 0x5FFD);
  EXPECT_EQ(m.Mem(0x5FFD), 0x00);
  // The word pushed is the index of the call itself, 5, with the high byte at the lower address.
  // DÖN adds one and then skips the comment: 5, 6, 7.
  EXPECT_EQ(m.Mem(0x5FFE), 0x05);
  ExampleStep(m.core, m.state);  // ART A
  ExampleStep(m.core, m.state);  // ALTK S: not taken
  EXPECT_EQ(m.R().ps, 11);
  ExampleStep(m.core, m.state);  // DÖN
  EXPECT_EQ(m.R().ps, 7);
  EXPECT_EQ(m.R().yg, 0x5FFF);
}

TEST(ExampleExec, ReturnToTheLineItselfWithDonk) {
  ExampleMachine m;
  m.Compile({ExLine("", "YÜK", "AB, 3"), ExLine("", "YIĞ", "AB"), ExLine("", "DÖNK"),
             ExLine("", "ART", "B"), ExLine("", "SON")});
  m.R().yg = 0x1000;
  for (int i = 0; i < 3; ++i) ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 3);
}

TEST(ExampleExec, StopsAndTheirMessages) {
  ExampleMachine m;
  m.Compile({ExLine("", "BEK"), ExLine("", "DUR"), ExLine("", "SON")});
  // BEK shows its message and moves on like an ordinary instruction, so it keeps its undo record
  // and leaves abortState at 0.
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 1);
  EXPECT_EQ(m.core.abortState, 0);
  EXPECT_EQ(m.core.undo.Count(), 1);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 1);  // DUR stays on its line
  EXPECT_EQ(m.core.abortState, 1);
  EXPECT_EQ(m.core.undo.Count(), 1);  // its own record is dropped
  m.R().ps = 2;
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().ps, 2);
  EXPECT_EQ(m.hooks.messages,
            (std::vector<std::string>{"Kesme bekleme komutu henüz tanımsız",
                                      "Program DUR komutu ile durdu", "Program sonuna gelindi"}));
}

TEST(ExampleExec, LeavingTheSourceKeepsTheChangeAndDropsTheRecord) {
  ExampleMachine m;
  m.Compile({ExLine("", "ART", "A"), ExLine("", "ART", "A"), "* son satır yorum"});
  ExampleStep(m.core, m.state);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().A(), 2);
  EXPECT_EQ(m.R().ps, 2);
  EXPECT_EQ(m.core.abortState, 1);
  EXPECT_EQ(m.core.undo.Count(), 1);
  EXPECT_EQ(m.hooks.messages, std::vector<std::string>{"Kaynak kodu dışına çıkıldı"});
  // A return to a line that is not in the text leaves it as well.
  ExampleMachine r;
  r.Compile({ExLine("", "DÖN"), ExLine("", "SON")});
  r.R().yg = 0x2000;
  // This is the high byte of the pulled word, so DÖN aims beyond 0x1200, far past the two lines.
  // PS is brought back to 1, the last index of the text.
  r.Mem(0x2000) = 0x12;
  ExampleStep(r.core, r.state);
  EXPECT_EQ(r.R().ps, 1);
  EXPECT_EQ(r.core.abortState, 1);
  // So does stepping with PS set past the text by hand.
  r.R().ps = 0x4000;
  ExampleStep(r.core, r.state);
  EXPECT_EQ(r.R().ps, 1);
}

TEST(ExampleRun, StepOverRunsTheSubroutine) {
  ExampleMachine m;
  m.Compile(SubroutineProgram());
  m.R().yg = 0x5FFF;
  m.R().ps = 5;
  // The four steps are ALT, ART, ALTK and DÖN. The run ends as at a breakpoint on index 7, which
  // the test did not set; Contains below checks that none is left there. A is 1 because PS started
  // past the load.
  RunResult r = ExampleStepOver(m.core, m.state, nullptr);
  EXPECT_EQ(r.end, RunEnd::kBreakpoint);
  EXPECT_EQ(r.steps, 4u);
  EXPECT_EQ(m.R().ps, 7);
  EXPECT_EQ(m.R().A(), 1);
  EXPECT_FALSE(m.core.breakpoints.Contains(7));
  // Any other line is one step.
  r = ExampleStepOver(m.core, m.state, nullptr);
  EXPECT_EQ(r.steps, 1u);
  EXPECT_EQ(m.R().ps, 8);
  // A call on the last instruction line runs to the stop.
  ExampleMachine last;
  // The call is on the last line, so there is no line after it where the step over could stop, and
  // it runs on to the SON at index 1.
  last.Compile({ExLine("", "BAĞ", "SONRA"), ExLine("P", "SON"), ExLine("SONRA", "ALT", "P")});
  last.R().ps = 2;
  r = ExampleStepOver(last.core, last.state, nullptr);
  EXPECT_EQ(r.end, RunEnd::kStopInstruction);
  EXPECT_EQ(last.R().ps, 1);
}

TEST(ExampleRun, BreakpointsStepLimitAndCount) {
  ExampleMachine m;
  m.Compile({ExLine("DONGU", "ART", "A"), ExLine("", "KAR", "A, 10"), ExLine("", "DED", "DONGU"),
             ExLine("", "SON")});
  ToggleBreakpoint(m.core.breakpoints, 0);
  RunResult r = ExampleRun(m.core, m.state, nullptr);
  EXPECT_EQ(r.end, RunEnd::kBreakpoint);
  EXPECT_EQ(r.steps, 3u);  // a run from a breakpoint line leaves it first
  EXPECT_EQ(m.R().A(), 1);
  ToggleBreakpoint(m.core.breakpoints, 0);
  // The first run made 3 steps and this one makes 5, each counted from 0, so 22 of the 30 are left
  // for the last run.
  r = ExampleRun(m.core, m.state, nullptr, 5);
  EXPECT_EQ(r.end, RunEnd::kStepLimit);
  EXPECT_EQ(r.steps, 5u);
  r = ExampleRun(m.core, m.state, nullptr);
  EXPECT_EQ(r.end, RunEnd::kStopInstruction);
  EXPECT_EQ(m.R().A(), 10);
  EXPECT_EQ(m.R().ps, 3);
  EXPECT_EQ(r.steps, 30u - 8u);  // 10 rounds of 3 steps; SON is not counted
}

// Asks for a stop whenever it is consulted, so the length of the run shows when the run first
// asks.
class StopAfterWindow : public RunObserver {
 public:
  void ShowRunning(uint64_t steps) override { shown.push_back(steps); }
  bool StopRequested() override { return true; }
  std::vector<uint64_t> shown;
};

TEST(ExampleRun, UserStopOnceTheRunningWindowIsDue) {
  ExampleMachine m;
  // The two lines loop without end, so the observer's request is what stops them. In 100 steps ART
  // runs 50 times, hence AB is 50.
  m.Compile({ExLine("DONGU", "ART", "AB"), ExLine("", "BAĞ", "DONGU")});
  StopAfterWindow observer;
  const RunResult r = ExampleRun(m.core, m.state, &observer);
  EXPECT_EQ(r.end, RunEnd::kUserStop);
  EXPECT_EQ(r.steps, 100u);
  EXPECT_EQ(m.R().ab, 50);
}

}  // namespace
}  // namespace tz
