// Single M6800 lines and their bytes, and the effects a line has on the
// location counter, the symbols and the line-code map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compile.h"
#include "core/core.h"
#include "cli/batch_source.h"
#include "tests/support/source_lines.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// Assembles "BASLA NOP" at 0 followed by the given line, and returns the bytes
// of that line (from the line-code map).
std::vector<int> BytesOf(Core& core, const std::string& line) {
  core.targetCpu = kCpuM6800;
  FillSourceTextFromBytes(core.text, SourceLine("BASLA", "NOP") + "\n" + line + "\n");
  CompileSource(core);
  std::vector<int> bytes;
  const LineCode& c = core.lineCode.lines[1];
  for (int j = 0; j < c.count; ++j) bytes.push_back(core.Memory()[(c.address + j) & 0xFFFF]);
  return bytes;
}

TEST(M6800Assembler, OperandForms) {
  struct Case {
    std::string line;
    std::vector<int> bytes;
  } cases[] = {
      {SourceLine("", "LDAA", "$ff"), {0x96, 0xFF}},
      {SourceLine("", "LDAA", "#%101"), {0x86, 0x05}},
      {SourceLine("", "LDAA", "256"), {0xB6, 0x01, 0x00}},
      {SourceLine("", "LDAA", "$10,x"), {0xA6, 0x10}},
      {SourceLine("", "LDAA", "  $10 ,X  "), {0xA6, 0x10}},
      {SourceLine("", "LDAA", "#10-2 3"), {0x86, 0x05}},  // the sign holds for later terms
      {SourceLine("", "LDAA", "#-2+3"), {0x86, 0x01}},
      {SourceLine("", "LDAA", "#$FFFF+2"), {0x86, 0x01}},
      {SourceLine("", "LDX", "#65537"), {0xCE, 0x00, 0x01}},
      {SourceLine("", "FCB"), {0x00}},
      {SourceLine("", "FDB", "BASLA"), {0x00, 0x00}},
      {SourceLine("", "JSR", "$10"), {0xBD, 0x00, 0x10}},
      {SourceLine("", "BRA", "BASLA"), {0x20, 0xFD}},
      {SourceLine("", "BRA", "#BASLA"), {0x20, 0xFD}},
      {SourceLine("", "", "$1234"), {}},
      {SourceLine("", "LDAA", "#1") + "           comment $$$", {0x86, 0x01}},
      // Mnemonics fold the plain ASCII way: a lower-case "i" is not "İ".
      {SourceLine("", "inx"), {0x08}},
      {SourceLine("", "bita", "#1"), {0x85, 0x01}},
  };
  for (const Case& c : cases) {
    Core core;
    AttachProcessors(core);
    EXPECT_EQ(BytesOf(core, c.line), c.bytes) << c.line;
  }
}

TEST(M6800Assembler, LabelsTakeTheCounterBeforeTheLine) {
  Core core;
  AttachProcessors(core);
  core.targetCpu = kCpuM6800;
  FillSourceTextFromBytes(
      core.text, SourceLine("BASLA", "NOP") + "\n" + SourceLine("ONCE", "ORG", "$2000") + "\n" +
                     SourceLine("ALAN", "RMB", "3") + "\n" + SourceLine("SONRA", "") + "\n" +
                     SourceLine(" ICERDE", "NOP") + "\n");
  CompileSource(core);
  ASSERT_EQ(core.errors.count, 0);
  const char* names[] = {"BASLA   ", "ONCE    ", "ALAN    ", "SONRA   ", "ICERDE  "};
  const uint16_t values[] = {0x0000, 0x0001, 0x2000, 0x2003, 0x2003};
  ASSERT_EQ(core.symbols.count, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(std::string(core.symbols.names[i].data(), 8), names[i]);
    EXPECT_EQ(core.symbols.values[i], values[i]);
  }
  EXPECT_EQ(core.lineCode.lines[1].address, 0x2000);  // the ORG line shows its new address
  EXPECT_EQ(core.lineCode.lines[2].count, 3);
  EXPECT_TRUE(core.lineCode.lines[2].reservesOnly);
}

TEST(M6800Assembler, ErrorsStillEncodeTheLineAndDefineItsLabel) {
  Core core;
  AttachProcessors(core);
  EXPECT_EQ(BytesOf(core, SourceLine("ETIKET", "LDAA", "5*3")), (std::vector<int>{0x96, 0x05}));
  EXPECT_EQ(core.symbols.count, 2);
  ASSERT_EQ(core.errors.count, 1);
  EXPECT_EQ(core.errors.records[0].code, 1);
}

TEST(M6800Assembler, EquWithARefusedNameProducesNoCode) {
  Core core;
  AttachProcessors(core);
  core.Memory()[1] = 0x77;
  EXPECT_EQ(BytesOf(core, SourceLine("1ON", "EQU", "5")), std::vector<int>{});
  EXPECT_EQ(core.Memory()[1], 0x77);
  ASSERT_EQ(core.errors.count, 1);
  EXPECT_EQ(core.errors.records[0].code, 11);
}

TEST(M6800Assembler, BranchRangeIsCheckedOnceTheTargetIsKnown) {
  Core core;
  AttachProcessors(core);
  core.targetCpu = kCpuM6800;
  // 127 forward is the farthest; a target of 128 is too far.
  FillSourceTextFromBytes(
      core.text, SourceLine("BASLA", "BRA", "UC") + "\n" + SourceLine("", "RMB", "127") + "\n" +
                     SourceLine("UC", "BRA", "BASLA") + "\n" + SourceLine("", "BRA", "UZAK") +
                     "\n" + SourceLine("", "RMB", "128") + "\n" + SourceLine("UZAK", "NOP") + "\n");
  CompileSource(core);
  EXPECT_EQ(core.Memory()[1], 0x7F);
  EXPECT_EQ(core.Memory()[0x82], 0x7D);  // 0 - 0x83 = -131: too far, low byte stored
  ASSERT_EQ(core.errors.count, 2);
  EXPECT_EQ(core.errors.records[0].line, 2);
  EXPECT_EQ(core.errors.records[0].code, 33);
  EXPECT_EQ(core.errors.records[1].line, 3);
  EXPECT_EQ(core.errors.records[1].code, 33);
}

TEST(M6800Assembler, IndexedOperandWithALaterSymbolKeepsItsSize) {
  Core core;
  AttachProcessors(core);
  core.targetCpu = kCpuM6800;
  core.Memory()[3] = 0x77;
  FillSourceTextFromBytes(core.text, SourceLine("BASLA", "LDAA", "OFS,X") + "\n" +
                                         SourceLine("SONRA", "RTS") + "\n" +
                                         SourceLine("OFS", "EQU", "2") + "\n");
  CompileSource(core);
  ASSERT_EQ(core.errors.count, 0);
  EXPECT_EQ(core.lineCode.lines[0].count, 2);
  EXPECT_EQ(core.Memory()[0], 0xA6);
  EXPECT_EQ(core.Memory()[1], 0x02);
  EXPECT_EQ(core.Memory()[2], 0x39);  // the next line follows directly
  EXPECT_EQ(core.Memory()[3], 0x77);
  EXPECT_EQ(core.symbols.values[1], 0x0002);  // SONRA
}

// ORG and RMB place every later line; a value not known in the first pass
// would leave those lines at the wrong addresses.
TEST(M6800Assembler, OrgAndRmbNeedAValueKnownInTheFirstPass) {
  for (const char* directive : {"ORG", "RMB"}) {
    Core core;
    AttachProcessors(core);
    core.targetCpu = kCpuM6800;
    FillSourceTextFromBytes(core.text, SourceLine("BASLA", directive, "BOYUT") + "\n" +
                                           SourceLine("SONRA", "NOP") + "\n" +
                                           SourceLine("BOYUT", "EQU", "$10") + "\n");
    CompileSource(core);
    ASSERT_EQ(core.errors.count, 1) << directive;
    EXPECT_EQ(core.errors.records[0].line, 0);
    EXPECT_EQ(core.errors.records[0].code, 36);
  }
}


// An unknown branch target is error 5 alone, forward or not; its distance is
// never judged.
TEST(M6800Assembler, BranchToAnUndefinedLabelIsOnlyErrorFive) {
  for (const char* target : {"YOK", "YOK+200", "BASLA-YOK"}) {
    Core core;
    AttachProcessors(core);
    core.targetCpu = kCpuM6800;
    FillSourceTextFromBytes(core.text, SourceLine("BASLA", "NOP") + "\n" +
                                           SourceLine("", "RMB", "300") + "\n" +
                                           SourceLine("", "BNE", target) + "\n");
    CompileSource(core);
    ASSERT_EQ(core.errors.count, 1) << target;
    EXPECT_EQ(core.errors.records[0].line, 2);
    EXPECT_EQ(core.errors.records[0].code, 5);
  }
}

// An EQU whose value names a later symbol would give its users a half-known
// value in the first pass: error 36, as for ORG and RMB. A chain in order, and
// an EQU of a later label used only after both, stay fine.
TEST(M6800Assembler, EquOfALaterSymbolIsErrorThirtySix) {
  struct Case {
    std::vector<std::string> lines;
    int errorLine;  // -1: no error
    uint8_t ldaaOperand;
  };
  const Case cases[] = {
      {{SourceLine("BASLA", "LDAA", "#A"), SourceLine("A", "EQU", "B+1"),
        SourceLine("B", "EQU", "5")},
       1, 0},
      {{SourceLine("A", "EQU", "B+1"), SourceLine("BASLA", "LDAA", "#A"),
        SourceLine("B", "EQU", "5")},
       0, 0},
      {{SourceLine("B", "EQU", "5"), SourceLine("A", "EQU", "B+1"),
        SourceLine("BASLA", "LDAA", "#A")},
       -1, 6},
  };
  for (const Case& c : cases) {
    Core core;
    AttachProcessors(core);
    core.targetCpu = kCpuM6800;
    std::string text;
    for (const std::string& l : c.lines) text += l + "\n";
    FillSourceTextFromBytes(core.text, text);
    CompileSource(core);
    SCOPED_TRACE(text);
    if (c.errorLine < 0) {
      ASSERT_EQ(core.errors.count, 0);
      EXPECT_EQ(core.Memory()[0], 0x86);
      EXPECT_EQ(core.Memory()[1], c.ldaaOperand);
    } else {
      ASSERT_EQ(core.errors.count, 1);
      EXPECT_EQ(core.errors.records[0].line, c.errorLine);
      EXPECT_EQ(core.errors.records[0].code, 36);
    }
  }
}

}  // namespace
}  // namespace tz
