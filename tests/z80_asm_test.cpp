// The Z80 assembler's passes: what is noted for the fix-up pass, what it
// changes, and how full tables stop a compile. The bytes of single lines are
// checked by the golden programs (z80_golden_test).
#include "targets/z80/z80_asm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "core/errors.h"
#include "cli/batch_source.h"
#include "tests/support/source_lines.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

void AssembleZ80Text(Core& core, const std::string& text) {
  core.targetCpu = kCpuZ80;
  FillSourceTextFromBytes(core.text, text);
  AssembleZ80(core);
}

std::vector<int> BytesOfLine(Core& core, int line) {
  const LineCode& c = core.lineCode.lines[line];
  std::vector<int> bytes;
  for (int j = 0; j < c.count; ++j) bytes.push_back(core.Memory()[(c.address + j) & 0xFFFF]);
  return bytes;
}

TEST(Z80Assembler, ALineWithTwoLaterSymbolsIsNotedOnceAndEndsAsIfTheyWereKnown) {
  const std::string later =
      SourceLine("ALFA", "EQU", "1234H") + "\n" + SourceLine("BETA", "EQU", "11H") + "\n" +
      SourceLine("GAMA", "EQU", "34H") + "\n";
  const std::string use = SourceLine("BASLA", "LD", "(IX+BETA),GAMA-BETA") + "\n" +
                          SourceLine("", "LD", "BC,ALFA+BETA") + "\n";
  Core forward;
  AssembleZ80Text(forward, use + later);
  EXPECT_EQ(forward.errors.count, 0);
  EXPECT_EQ(forward.forwardRefs.count, 2);  // one per line, not one per symbol
  Core known;
  AssembleZ80Text(known, later + use);
  EXPECT_EQ(known.forwardRefs.count, 0);
  for (int line = 0; line < 2; ++line) {
    EXPECT_EQ(BytesOfLine(forward, line), BytesOfLine(known, line + 3)) << line;
  }
  EXPECT_EQ(BytesOfLine(forward, 0), (std::vector<int>{0xDD, 0x36, 0x11, 0x23}));  // 34H - 11H
  EXPECT_EQ(BytesOfLine(forward, 1), (std::vector<int>{0x01, 0x45, 0x12}));
}

// Only the EQU line is assembled again, so a line between it and the later
// symbol would keep the value the EQU had in the first pass: such an EQU is
// error 36, as for ORG and DEFS. In order, the chain is fine.
TEST(Z80Assembler, AnEquOfALaterSymbolIsErrorThirtySix) {
  Core core;
  AssembleZ80Text(core, SourceLine("BASLA", "NOP") + "\n" + SourceLine("X", "EQU", "LATER") + "\n" +
                            SourceLine("", "LD", "A,X") + "\n" + SourceLine("LATER", "EQU", "7") +
                            "\n");
  ASSERT_EQ(core.errors.count, 1);
  EXPECT_EQ(core.errors.records[0].line, 1);
  EXPECT_EQ(core.errors.records[0].code, 36);
  Core inOrder;
  AssembleZ80Text(inOrder, SourceLine("BASLA", "NOP") + "\n" + SourceLine("LATER", "EQU", "7") +
                               "\n" + SourceLine("X", "EQU", "LATER+1") + "\n" +
                               SourceLine("", "LD", "A,X") + "\n");
  EXPECT_EQ(inOrder.errors.count, 0);
  EXPECT_EQ(BytesOfLine(inOrder, 3), (std::vector<int>{0x3E, 0x08}));
}

// A relative jump to a label defined nowhere is error 5 alone.
TEST(Z80Assembler, ARelativeJumpToAnUndefinedLabelIsOnlyErrorFive) {
  for (const char* operand : {"YOK", "NZ,YOK", "YOK+200"}) {
    Core core;
    AssembleZ80Text(core, SourceLine("BASLA", "NOP") + "\n" + SourceLine("", "DEFS", "300") + "\n" +
                              SourceLine("", "JR", operand) + "\n" +
                              SourceLine("", "DJNZ", "YOK") + "\n");
    ASSERT_EQ(core.errors.count, 2) << operand;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(core.errors.records[i].code, 5) << operand;
  }
}

// A byte that means nothing straight after a number is error 1 (and the
// line matches no operands), a NUL byte from a damaged file as much as "!":
// it is no base letter to be skipped.
TEST(Z80Assembler, AStrayByteAfterANumberIsErrorOne) {
  std::vector<int> codes[2];
  const std::string operands[2] = {"A,12!", std::string("A,12\0", 5)};
  for (int k = 0; k < 2; ++k) {
    Core core;
    AssembleZ80Text(core, SourceLine("BASLA", "LD", operands[k]) + "\n");
    for (int i = 0; i < core.errors.count; ++i) codes[k].push_back(core.errors.records[i].code);
  }
  EXPECT_EQ(codes[0], (std::vector<int>{kErrBadCharacter, kErrNoSuchOperands}));
  EXPECT_EQ(codes[1], codes[0]);
}

TEST(Z80Assembler, LabelsTakeTheCounterBeforeTheLineAndMemoryOutsideTheCodeIsKept) {
  Core core;
  core.Memory()[0x0103] = 0x99;
  core.Memory()[0x0200] = 0x98;
  AssembleZ80Text(core, SourceLine("ONCE", "ORG", "100H") + "\n" +
                            SourceLine("BASLA", "JP", "SONRA") + "\n" + SourceLine("SONRA", "") + "\n" +
                            SourceLine("BOS", "DEFS", "100H") + "\n" + SourceLine("SON", "HALT") +
                            "\n");
  EXPECT_EQ(core.errors.count, 0);
  EXPECT_EQ(LookupSymbol(core, "ONCE", 4), 0x0000);
  EXPECT_EQ(LookupSymbol(core, "SONRA", 5), 0x0103);
  EXPECT_EQ(LookupSymbol(core, "BOS", 3), 0x0103);
  EXPECT_EQ(LookupSymbol(core, "SON", 3), 0x0203);
  EXPECT_EQ(core.lineCode.lines[3].count, 0);  // 256 reserved bytes: an 8-bit count of 0
  EXPECT_EQ(core.Memory()[0x0103], 0x99);      // reserved space is not written
  EXPECT_EQ(core.Memory()[0x0200], 0x98);
  EXPECT_EQ(core.Memory()[0x0203], 0x76);
}

// Names fold the Turkish way in the Turkish-letter edition: a symbol typed in
// lower case with Turkish letters is the same symbol in capitals (code page
// 857: \x87 is ç, \x80 Ç).
TEST(Z80Assembler, SymbolsWithTurkishLettersFoldLikeEveryName) {
  Core core;
  AssembleZ80Text(
      core, SourceLine("BASLA", "LD", "A,say\x87") + "\n" + SourceLine("SAY\x80", "EQU", "5") + "\n");
  EXPECT_EQ(core.errors.count, 0);
  EXPECT_EQ(BytesOfLine(core, 0), (std::vector<int>{0x3E, 0x05}));
}

TEST(Z80Assembler, AFullErrorListAbandonsTheLineAndStopsTheCompile) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += SourceLine("", "LD", "A,1A") + "\n";  // 30, then 3E 01
  Core core;
  AssembleZ80Text(core, text);
  EXPECT_EQ(core.abortState, kAbortErrorsFull);
  EXPECT_EQ(core.errors.count, kMaxErrors);
  EXPECT_EQ(core.lineCode.lines[98].count, 2);
  // The 100th error is met in the scan of line 99: the rest of that line is
  // abandoned, and no later line is assembled.
  EXPECT_EQ(core.lineCode.lines[99].count, 0);
  EXPECT_EQ(core.locationCounter, 198);
}

TEST(Z80Assembler, A500thSymbolStopsTheCompileAfterItsLine) {
  std::string text;
  for (int i = 0; i < 520; ++i) text += SourceLine("L" + std::to_string(i), "NOP") + "\n";
  Core core;
  AssembleZ80Text(core, text);
  EXPECT_EQ(core.abortState, kAbortSymbolsFull);
  EXPECT_EQ(core.symbols.count, kMaxSymbols);
  EXPECT_EQ(core.lineCode.lines[499].count, 1);
  EXPECT_EQ(core.lineCode.lines[500].count, 0);
}

}  // namespace
}  // namespace tz
