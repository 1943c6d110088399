// Symbol table, forward references, error list limits, the compile entry's
// start label, and the listing format.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/compile.h"
#include "core/core.h"
#include "core/listing.h"
#include "core/symbols.h"
#include "cli/batch_source.h"
#include "tests/support/harness.h"
#include "tests/support/source_lines.h"
#include "text/texts.h"
#include "targets/example/example_reserved_words.h"
#include "targets/m6800/m6800_asm.h"
#include "targets/z80/z80_reserved_words.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// Source text from lines given as "label|mnemonic|operand" (fixed columns).
std::string Fields(const std::string& spec) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = spec.find('|', start);
    // For the last field bar is npos, and substr cuts the oversized length at the end of the
    // string.
    parts.push_back(spec.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // Missing fields become empty: "|BAD" gives an empty label, BAD and an empty operand. Fields
  // after the third are dropped.
  parts.resize(3);
  return SourceLine(parts[0], parts[1], parts[2]);
}

// Puts a newline after each line, loads the text and selects the M6800; the caller still has to
// run CompileSource.
void SetM6800Source(Core& core, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += Fields(l) + "\n";
  FillSourceTextFromBytes(core.text, bytes);
  core.targetCpu = kCpuM6800;
}

// Builds the blank-padded name that DefineSymbol and CheckSymbolName are given here. The copy
// leaves out the terminator of text, so the padding after it survives; text may have at most eight
// bytes.
char* Field8(const char* text, char (&buf)[9]) {
  std::memset(buf, ' ', 8);
  buf[8] = 0;
  std::memcpy(buf, text, std::strlen(text));
  return buf;
}

TEST(SymbolTable, CaseFoldingFollowsTurkishLetters) {
  Core core;
  AttachProcessors(core);
  core.firstPass = true;
  char buf[9];
  DefineSymbol(core, Field8("basla", buf), 0x1234);
  // DefineSymbol folds the caller's buffer in place, so buf shows the stored spelling.
  EXPECT_STREQ(buf, "BASLA   ");
  EXPECT_EQ(LookupSymbol(core, "Basla", 5), 0x1234);
  EXPECT_EQ(LookupSymbol(core, "BASLA", 5), 0x1234);
  // "dizi" is stored with dotted capitals and does not match "DIZI".
  DefineSymbol(core, Field8("dizi", buf), 7);
  EXPECT_EQ(std::string(buf), Cp("DİZİ    "));
  EXPECT_EQ(LookupSymbol(core, "DIZI", 4), kNoSymbolValue);
  EXPECT_TRUE(core.symbols.symbolMissing);
  DefineSymbol(core, Field8("DIZI", buf), 9);
  const std::string dotless = Cp("dızı");
  EXPECT_EQ(LookupSymbol(core, dotless.c_str(), 4), 9);
  // Nine characters: too long, not searched.
  EXPECT_EQ(LookupSymbol(core, "BASLABASL", 9), kNoSymbolValue);
  EXPECT_TRUE(core.symbols.symbolTooLong);
  // A name that is too long does not count as missing: the two flags tell the cases apart.
  EXPECT_FALSE(core.symbols.symbolMissing);
}

TEST(SymbolTable, RedefinitionIsAnErrorOnlyInTheFirstPass) {
  Core core;
  AttachProcessors(core);
  core.errors.count = 0;
  core.firstPass = true;
  // The error record takes its line from here.
  core.currentLine = 4;
  char buf[9];
  DefineSymbol(core, Field8("IKI", buf), 1);
  DefineSymbol(core, Field8("IKI", buf), 2);
  ASSERT_EQ(core.errors.count, 1);
  EXPECT_EQ(core.errors.records[0].line, 4);
  EXPECT_EQ(core.errors.records[0].code, 14);
  // The rejected second definition left the first value in place.
  EXPECT_EQ(LookupSymbol(core, "IKI", 3), 1);
  // Outside the first pass the same call overwrites the value without an error, and the symbol
  // keeps its single entry.
  core.firstPass = false;
  DefineSymbol(core, Field8("IKI", buf), 3);
  EXPECT_EQ(LookupSymbol(core, "IKI", 3), 3);
  EXPECT_EQ(core.errors.count, 1);
  EXPECT_EQ(core.symbols.count, 1);
}

TEST(SymbolTable, CheckSymbolNameCodes) {
  Core core;
  AttachProcessors(core);
  // Code 0 means an accepted name. AF' is in the Z80 table and still gives 10, so the bad
  // character is reported rather than the reserved word. The blank inside "AB C" gives 13, while
  // the padding after a name is no error.
  struct Case {
    const char* name;
    const ReservedWordTable* table;
    int code;
  } cases[] = {
      {"_X1", &kM6800ReservedWords, 0},   {"1ABC", &kM6800ReservedWords, 11},
      {"AB-C", &kM6800ReservedWords, 10}, {"AB C", &kM6800ReservedWords, 13},
      {"X", &kM6800ReservedWords, 12},    {"x", &kM6800ReservedWords, 12},
      {"ab", &kExampleReservedWords, 12}, {"AF'", &kZ80ReservedWords, 10},
      {"hl", &kZ80ReservedWords, 12},     {"LOOP", &kZ80ReservedWords, 0},
  };
  for (const Case& c : cases) {
    char buf[9];
    // Field8 blanks the buffer anew for each case, so nothing of a longer name before it remains.
    EXPECT_EQ(CheckSymbolName(core.letters, Field8(c.name, buf), *c.table), c.code) << c.name;
  }
  // A Turkish letter is a letter in this edition.
  char buf[9];
  EXPECT_EQ(CheckSymbolName(core.letters, Field8(Cp("ŞEKİL").c_str(), buf), kM6800ReservedWords),
            0);
}

TEST(SymbolTable, ReservedWordsAreMatchedAfterAsciiUpperCasing) {
  EXPECT_TRUE(IsReservedWord("af'", 3, kZ80ReservedWords));
  EXPECT_TRUE(IsReservedWord("ix", 2, kZ80ReservedWords));
  EXPECT_TRUE(IsReservedWord("Z", 1, kZ80ReservedWords));
  EXPECT_TRUE(IsReservedWord("A", 1, kZ80ReservedWords));
  // The whole word has to match; beginning with the reserved AF is not enough.
  EXPECT_FALSE(IsReservedWord("AFX", 3, kZ80ReservedWords));
  EXPECT_TRUE(IsReservedWord("yg", 2, kExampleReservedWords));
  EXPECT_FALSE(IsReservedWord("Q", 1, kExampleReservedWords));
  // "i" is upper-cased the plain ASCII way here, not to the dotted capital.
  EXPECT_TRUE(IsReservedWord("i", 1, kZ80ReservedWords));
}

TEST(TableLimits, FiveHundredSymbolsFillTheTable) {
  Core core;
  AttachProcessors(core);
  std::vector<std::string> lines;
  // Labels L0 to L500 are one more than the table takes.
  for (int i = 0; i < 501; ++i) lines.push_back("L" + std::to_string(i) + "|NOP");
  SetM6800Source(core, lines);
  CompileSource(core);
  EXPECT_EQ(core.abortState, kAbortSymbolsFull);
  EXPECT_EQ(core.symbols.count, 500);
  // The pass stopped after the 500th definition: line 500 was not assembled.
  EXPECT_EQ(core.lineCode.lines[499].count, 1);
  EXPECT_EQ(core.lineCode.lines[500].count, 0);
}

TEST(TableLimits, HundredErrorsEndTheCompile) {
  Core core;
  AttachProcessors(core);
  std::vector<std::string> lines;
  // BAD is no mnemonic, so each of the 150 lines brings one error, more than the list holds.
  for (int i = 0; i < 150; ++i) lines.push_back("|BAD");
  SetM6800Source(core, lines);
  CompileSource(core);
  EXPECT_EQ(core.abortState, kAbortErrorsFull);
  EXPECT_EQ(core.errors.count, 100);
  EXPECT_EQ(core.errors.records[99].line, 99);
}

TEST(TableLimits, FiveHundredForwardRefsStopBeforeTheFixUp) {
  Core core;
  AttachProcessors(core);
  std::vector<std::string> lines;
  // LATER is defined after its uses, so each of these lines asks for a forward reference, ten more
  // than the 500 at which the compile stops.
  for (int i = 0; i < 510; ++i) lines.push_back("|LDAA|LATER");
  lines.push_back("LATER|EQU|$10");
  SetM6800Source(core, lines);
  CompileSource(core);
  EXPECT_EQ(core.abortState, kAbortForwardRefsFull);
  EXPECT_EQ(core.forwardRefs.count, 500);
  // No fix-up ran: the operand bytes of the first line are still 0.
  EXPECT_EQ(core.Memory()[1], 0);
  EXPECT_EQ(core.Memory()[2], 0);
}

TEST(TableLimits, FourHundredNinetyNineForwardRefsAreAllResolved) {
  Core core;
  AttachProcessors(core);
  std::vector<std::string> lines;
  // One reference below the count that aborts in the test above.
  for (int i = 0; i < 499; ++i) lines.push_back("|LDAA|LATER");
  lines.push_back("LATER|EQU|$1234");
  // Without a start label the compile would report error 40 and the error count below would not be
  // 0.
  lines.push_back("BASLA|NOP");
  SetM6800Source(core, lines);
  CompileSource(core);
  EXPECT_EQ(core.abortState, kAbortNone);
  EXPECT_EQ(core.errors.count, 0);
  // Each LDAA takes three bytes, the opcode and a two-byte address with the high byte first. The
  // last one starts at 498 * 3 = 1494, so its operand is at 1495 and 1496.
  EXPECT_EQ(core.Memory()[498 * 3 + 1], 0x12);
  EXPECT_EQ(core.Memory()[498 * 3 + 2], 0x34);
}

TEST(ErrorList, DuplicatesAreDroppedAndTwoCodesOnALineKept) {
  Core core;
  AttachProcessors(core);
  // Error 5 is found in the fix-up pass only; error 1 in both passes.
  SetM6800Source(core, {"BASLA|LDAA|YOK", "|LDAA|5*", "|LDAA|#5,X"});
  CompileSource(core);
  // An error met in both passes must leave one record, or the count would be higher.
  ASSERT_EQ(core.errors.count, 3);
}

TEST(CompileSource, StartLabelInAnySpelling) {
  for (const char* spelling : {"BASLA", "basla", "Basla", "Başla", "BAŞLA"}) {
    Core core;
    AttachProcessors(core);
    // The ORG gives the label an address other than 0, so the check below shows that the start
    // address came from the label.
    SetM6800Source(core, {"|ORG|$4100", Cp(spelling) + "|NOP"});
    CompileSource(core);
    EXPECT_EQ(core.errors.count, 0) << spelling;
    EXPECT_EQ(core.startAddress, 0x4100) << spelling;
  }
}

TEST(CompileSource, MissingStartLabelIsError40OnTheLastLine) {
  Core core;
  AttachProcessors(core);
  SetM6800Source(core, {"|NOP", "|NOP", "|RTS"});
  CompileSource(core);
  ASSERT_EQ(core.errors.count, 1);
  // Lines count from 0: 2 is the RTS, the last of three.
  EXPECT_EQ(core.errors.records[0].line, 2);
  EXPECT_EQ(core.errors.records[0].code, 40);
  EXPECT_EQ(core.startAddress, 0xFFFF);
  // The same code gives a different text for each processor, with PC or PS as the name of the
  // register.
  EXPECT_EQ(ErrorMessage(40, &kM6800Processor),
            Cp("BAŞLA etiketi bulunamadı (PC'nin ilk değeri belirsiz)"));
  EXPECT_EQ(ErrorMessage(40, &kExampleProcessor),
            Cp("BAŞLA etiketi bulunamadı (PS'nin ilk değeri belirsiz)"));
  EXPECT_EQ(ErrorMessage(0, &kM6800Processor), Cp("HATA BELLİ DEĞİL!"));
  EXPECT_EQ(ErrorMessage(46, &kM6800Processor), Cp("HATA BELLİ DEĞİL!"));  // past the last code
}

TEST(CompileSource, MemoryOutsideTheProgramIsKept) {
  Core core;
  AttachProcessors(core);
  // Planted outside the single byte that the program assembles to at address 0.
  core.Memory()[0x10] = 0x5A;
  SetM6800Source(core, {"BASLA|NOP"});
  CompileSource(core);
  EXPECT_EQ(core.Memory()[0], 0x01);
  EXPECT_EQ(core.Memory()[0x10], 0x5A);
}

// A compile clears the bytes the previous one wrote (a failed compile's too)
// before it writes its own; bytes no compile wrote, and space only reserved,
// are kept.
TEST(CompileSource, TheBytesOfThePreviousCompileAreCleared) {
  Core core;
  AttachProcessors(core);
  core.Memory()[0x10] = 0x5A;
  core.Memory()[0x21] = 0x77;  // inside the reserved space
  SetM6800Source(core, {"|LDAA|$0B", "|ADDA|$0C", "|BAD", "|ORG|$20", "DATA|RMB|4"});
  CompileSource(core);
  // The first compile has to fail after writing bytes; otherwise the zeros checked later would
  // prove nothing.
  ASSERT_NE(core.errors.count, 0);
  ASSERT_NE(core.Memory()[0], 0);
  // This program starts at 4000 and writes nothing at 0 to 3, so zeros there can come only from
  // the clearing.
  SetM6800Source(core, {"|ORG|$4000", "BASLA|NOP", "|ORG|$20", "DATA|RMB|4"});
  CompileSource(core);
  EXPECT_EQ(core.errors.count, 0);
  // The two-byte LDAA and ADDA of the first source filled these four addresses.
  for (int a = 0; a < 4; ++a) EXPECT_EQ(core.Memory()[a], 0) << a;
  EXPECT_EQ(core.Memory()[0x4000], 0x01);
  EXPECT_EQ(core.Memory()[0x10], 0x5A);
  // RMB reserves 20 to 23 without writing, so the planted byte outlives both compiles.
  EXPECT_EQ(core.Memory()[0x21], 0x77);
}

TEST(Listing, PrefixColumnsAndSymbolList) {
  Core core;
  AttachProcessors(core);
  SetM6800Source(core, {"BASLA|RMB|4", "LOOP|RMB|5", "|LDX|#$1234", "", "|NOP"});
  CompileSource(core);
  ASSERT_EQ(core.errors.count, 0);
  StringListingSink sink;
  WriteListing(core, sink);
  // The address column adds up the sizes: 4, then 4 + 5 = 9, then 9 + 3 = 000C. Four bytes are
  // shown in full, while the five of LOOP appear as three and "..". The empty line shows the
  // address without bytes and does not advance it.
  const std::string expected =
      "0000  00 00 00 00  BASLA    RMB   4\n"
      "0004  00 00 00 ..  LOOP     RMB   5\n"
      "0009  CE 12 34              LDX   #$1234\n"
      "000C               \n"
      "000C  01                    NOP\n"
      "\nSEMBOLLER:\n"
      "BASLA     0000\n"
      "LOOP      0004\n";
  EXPECT_EQ(sink.text, expected);
}

// Stands in for the user: it keeps the messages, counts the output failures and answers each with
// the choice the test has set.
class RecordingHooks : public CoreHooks {
 public:
  void Message(const char* text) override { messages.push_back(text); }
  OutputFailureChoice OutputFailed(bool, int) override {
    ++failures;
    return choice;
  }
  std::vector<std::string> messages;
  int failures = 0;
  OutputFailureChoice choice = OutputFailureChoice::kCancel;
};

// Accepts the first n writes, then fails.
class FailingSink : public ListingSink {
 public:
  explicit FailingSink(int n) : left_(n) {}
  bool Write(std::string_view utf8) override {
    // A refused write adds nothing to text, which therefore holds exactly the accepted pieces.
    if (left_ == 0) return false;
    --left_;
    text.append(utf8);
    return true;
  }
  std::string text;

 private:
  int left_;
};

TEST(Listing, CancelStopsBetweenLinesWithTheMessage) {
  Core core;
  AttachProcessors(core);
  RecordingHooks hooks;
  core.hooks = &hooks;
  SetM6800Source(core, {"BASLA|NOP", "|NOP", "|NOP"});
  CompileSource(core);
  // The first line gets through and the second fails.
  FailingSink sink(1);
  WriteListing(core, sink);
  EXPECT_TRUE(core.operationCancelled);
  // One failure means that no write was tried after the cancel.
  EXPECT_EQ(hooks.failures, 1);
  EXPECT_EQ(sink.text, "0000  01           BASLA    NOP\n");
  ASSERT_EQ(hooks.messages.size(), 1u);
  EXPECT_STREQ(hooks.messages[0].c_str(), text::kOperationCancelled);
  // Ignoring the failure goes on with the next line.
  hooks.choice = OutputFailureChoice::kIgnore;
  FailingSink sink2(1);
  WriteListing(core, sink2);
  // The first listing left this flag set, so a new listing has to clear it.
  EXPECT_FALSE(core.operationCancelled);
  // The counter runs on from the cancelled listing, which accounts for the 1.
  EXPECT_EQ(hooks.failures, 1 + 4);  // two lines, the heading, one symbol
}

TEST(Listing, FileThatCannotBeCreated) {
  Core core;
  AttachProcessors(core);
  RecordingHooks hooks;
  core.hooks = &hooks;
  // The directory does not exist, so the file cannot be opened; the call returns false and leaves
  // a single message.
  EXPECT_FALSE(WriteListingFile(core, "/nonexistent-dir/x.lst"));
  ASSERT_EQ(hooks.messages.size(), 1u);
  EXPECT_STREQ(hooks.messages[0].c_str(), text::kCannotOpenOutput);
}

}  // namespace
}  // namespace tz
