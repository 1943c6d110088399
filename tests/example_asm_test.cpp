// The example processor's assembler: the mnemonic table, operand kinds and
// locations, the mask check, labels and equates, forward references and the
// compile window's line numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/example_test_support.h"
#include "text/texts.h"

namespace tz {
namespace {

// Drives the assembler with small programs and compares what it leaves in the core: error codes,
// symbol values, forward references, listing addresses and progress calls. The earlier tests call
// the mnemonic lookup, the operand parser and the field splitter directly; the later ones compile
// whole texts through a new ExampleMachine per case, so symbols and errors cannot carry over.
// Lines are typed as UTF-8 but read as one byte per character, so a test that calls a lookup
// itself converts its text first.
TEST(ExampleMnemonics, TableIsSortedAndEveryRowIsFound) {
  const ExampleMnemonicTable& t = ExampleMnemonics();
  EXPECT_EQ(std::memcmp(t.rows[0].name, "    ", 4), 0);
  LetterTable letters;
  InitLetterTable(letters);
  for (int i = 0; i < kExampleMnemonicCount; ++i) {
    if (i > 0) {
      // memcmp compares bytes as unsigned values, so the order is that of code page 857. Strictly
      // less also rules out two rows with one name.
      EXPECT_LT(std::memcmp(t.rows[i - 1].name, t.rows[i].name, 4), 0) << i;
    }
    EXPECT_EQ(FindExampleMnemonic(letters, t.rows[i].name), i) << std::string(t.rows[i].name, 4);
  }
  // Code page 857 puts Ç after every ASCII letter and İ after Ç.
  EXPECT_EQ(Cp857ToUtf8(std::string(t.rows[kExampleMnemonicCount - 1].name, 4)), "ÇIKE");
  EXPECT_EQ(Cp857ToUtf8(std::string(t.rows[1].name, 4)), "AKT ");
}

TEST(ExampleMnemonics, FoldedLookupOfFourCharacters) {
  LetterTable letters;
  InitLetterTable(letters);
  const auto find = [&](const std::string& utf8) {
    // Five spaces are added because the lookup gets a pointer without a length and compares four
    // characters: "sil" is read as "sil " and can match the padded name "SİL ".
    const std::string cp = Utf8ToCp857(utf8 + "     ");
    const int row = FindExampleMnemonic(letters, cp.c_str());
    return row < 0 ? std::string("-") : Cp857ToUtf8(std::string(ExampleMnemonics().rows[row].name, 4));
  };
  EXPECT_EQ(find("dön"), "DÖN ");
  EXPECT_EQ(find("DÖN"), "DÖN ");
  EXPECT_EQ(find("sil"), "SİL ");   // "i" folds to "İ"
  EXPECT_EQ(find("SIL"), "SİL ");   // and so does the plain spelling
  EXPECT_EQ(find("yuk"), "YÜK ");
  EXPECT_EQ(find("CIKE"), "ÇIKE");
  EXPECT_EQ(find("SAGI"), "SAĞİ");
  EXPECT_EQ(find("TOPEX"), "TOPE");  // a fifth letter is not compared
  EXPECT_EQ(find("çıke"), "ÇIKE");
  EXPECT_EQ(find("XYZ"), "-");
}

// which is the operand's position, 1 or 2, and the same text can get other kind bits in each: A is
// 0xC0 as the first operand and 0x80 as the second. A number gets 0x00 as the first, the same as
// an empty operand, so loc is what tells these two apart.
struct KindCase {
  std::string text;
  int which;
  uint8_t kind;
  ExampleLoc loc;
  uint16_t value;
};

TEST(ExampleOperands, KindsLocationsAndValues) {
  const KindCase cases[] = {
      {"", 1, 0x00, ExampleLoc::kNone, 0},
      {"", 2, 0x00, ExampleLoc::kNone, 0},
      {"A", 1, 0xC0, ExampleLoc::kRegister, 0},
      {"a", 2, 0x80, ExampleLoc::kRegister, 0},
      {"dk", 1, 0x80, ExampleLoc::kRegister, 0},
      {"AB", 1, 0x30, ExampleLoc::kRegister, 0},
      {"AB", 2, 0x20, ExampleLoc::kRegister, 0},
      {"Ps", 1, 0x20, ExampleLoc::kRegister, 0},
      {"E", 1, 0x02, ExampleLoc::kFlag, 0},
      {"t", 2, 0x02, ExampleLoc::kFlag, 0},
      {"5", 1, 0x00, ExampleLoc::kValue, 5},
      {"5", 2, 0x50, ExampleLoc::kValue, 5},
      {"$1f", 2, 0x50, ExampleLoc::kValue, 0x1F},
      {"%101", 2, 0x50, ExampleLoc::kValue, 5},
      {"-1", 2, 0x50, ExampleLoc::kValue, 0xFFFF},
      {"65537", 2, 0x50, ExampleLoc::kValue, 1},  // wraps in 16 bits
      {"HEDEF", 1, 0x04, ExampleLoc::kValue, 3},
      {"hedef", 2, 0x04, ExampleLoc::kValue, 3},
      {"<$10>", 2, 0x08, ExampleLoc::kMemory, 0x10},
      {"<HEDEF>", 1, 0x08, ExampleLoc::kMemory, 3},
      {"< -2 >", 2, 0x08, ExampleLoc::kMemory, 0xFFFE},
      {"<SK+$10>", 2, 0x08, ExampleLoc::kMemoryIndexed, 0x10},
      {"< sk+5 >", 2, 0x08, ExampleLoc::kMemoryIndexed, 5},
      {"<SK+>", 2, 0x08, ExampleLoc::kMemoryIndexed, 0},
      {"<SK>", 2, 0x08, ExampleLoc::kMemoryIndexed, 0},
      {"<SK+-1>", 2, 0x08, ExampleLoc::kMemoryIndexed, 0xFFFF},
  };
  ExampleMachine m;
  // Three filler lines put HEDEF at index 3, a value that no other case expects. It must be
  // compiled before the operands are parsed, so that the name is already a known symbol.
  m.Compile({ExLine("", "GEÇ"), ExLine("", "GEÇ"), ExLine("", "GEÇ"), ExLine("HEDEF", "GEÇ")});
  ASSERT_EQ(m.core.errors.count, 0);
  for (const KindCase& c : cases) {
    const ExampleOperand op = ParseOperandExample(m.core, m.state, c.text.data(),
                                                  c.text.data() + c.text.size(), c.which,
                                                  ExampleParse::kCheck);
    EXPECT_EQ(op.kind, c.kind) << c.text << " as operand " << c.which;
    EXPECT_EQ(op.loc, c.loc) << c.text;
    EXPECT_EQ(op.value, c.value) << c.text;
  }
  EXPECT_EQ(m.core.errors.count, 0);
}

TEST(ExampleOperands, SplittingTheField) {
  std::string line = ExLine("", "TOP", "  A ,  <SK + >   ");
  // The splitter gets no length, so the line is filled up to its full width before the call.
  line.resize(kLineWidth, ' ');
  ExampleOperandText t = SplitExampleOperands(line.c_str());
  EXPECT_EQ(std::string(t.first1, t.end1), "A");
  EXPECT_EQ(std::string(t.first2, t.end2), "<SK + >");
  // Columns from 36 on are free text, commas included.
  line = ExLine("", "ART", "B") + std::string(40, ' ');
  line.replace(kCommentColumn, 9, "not, read");
  line.resize(kLineWidth, ' ');
  t = SplitExampleOperands(line.c_str());
  EXPECT_EQ(std::string(t.first1, t.end1), "B");
  EXPECT_EQ(t.first2, t.end2);
  // A comma in column 35 ends the first operand; nothing is left for the second.
  line = ExLine("", "YÜK", "A") + std::string(30, ' ');
  line[kCommentColumn - 1] = ',';
  line.resize(kLineWidth, ' ');
  t = SplitExampleOperands(line.c_str());
  EXPECT_EQ(std::string(t.first1, t.end1), "A");
  EXPECT_EQ(t.first2, t.end2);
}

struct CheckCase {
  std::string mnemonic;
  std::string operands;
  std::vector<int> errors;
};

// Each line is checked after "X EŞT $20" and before a line labelled L.
TEST(ExampleChecker, MaskCheckAndOperandErrors) {
  // Code 3 is an operand kind the instruction does not take, 1 a character with no meaning, 4 an
  // unknown mnemonic, 5 an undefined symbol and 9 a name that is too long. The brackets have their
  // own codes: 21 when > is missing, 23 for a > without <, and 24 for text after the >.
  const CheckCase cases[] = {
      {"YÜK", "A, 5", {}},
      {"YÜK", "A, AB", {3}},  // a 16-bit source for an 8-bit destination
      {"YÜK", "5, A", {3}},
      {"YÜK", "A, X", {3}},  // a symbol is no number here: <X>
      {"YÜK", "A, <X>", {}},
      {"YÜK", "AB, 5", {}},
      {"YAZ", "A, X", {}},  // stores at the address X
      {"YAZ", "A, 5", {3}},
      {"AKT", "A, B", {}},
      {"AKT", "AB, CD", {}},
      {"AKT", "CD, A", {3}},
      {"AKT", "A, 5", {3}},
      {"TKS", "SK, YG", {}},
      {"TOP", "A, <SK+$10>", {}},
      {"TOP", "A, < SK+5 >", {}},
      {"TOP", "A, <SK+>", {}},
      {"TOP", "A, <SK>", {}},
      {"TOP", "A, <SK +5>", {1}},
      {"TOP", "A, < SK + >", {1}},
      {"TOP", "A, 5>", {23}},
      {"TOP", "A, >", {23}},
      {"TOP", "A, <5> 6", {24}},
      {"TOP", "A, <5", {21}},
      {"TOP", "A, <SK", {21}},  // indexed, but never closed
      {"TOP", "A, 12AB", {1}},  // a malformed number is a stray character
      {"TOP", "A, $1G", {1}},
      {"TOP", "A, 1+2", {1}},
      {"TOP", "B, 1", {3}},
      {"TOP", "AB, A", {3}},
      {"TOP", "AB, <5>", {}},
      {"VE", "A, $0F", {}},
      {"VE", "A, CD", {3}},
      {"ART", "<$10>", {}},
      {"ART", "5", {3}},
      {"ART", "A, B", {3}},
      {"TÜM", "AB", {3}},
      {"SİL", "E", {}},
      {"SİL", "AB", {3}},
      {"KUR", "T", {}},
      {"KUR", "A", {3}},
      {"ONA", "A", {}},
      {"ONA", "B", {3}},
      {"YIĞ", "AB", {}},
      {"ÇEK", "DK", {}},
      {"BAĞ", "L", {}},
      {"BAĞ", "5", {3}},
      {"BAĞK", "S, L", {}},
      {"ALTK", "L, S", {3}},
      {"DEE", "L", {}},
      {"DÖN", "", {}},
      {"DÖN", "A", {3}},
      {"SON", "", {}},
      {"BAĞ", "YOK", {5}},
      {"BAĞ", "UZUNETIKET", {9}},
      {"EŞT", "A", {}},  // no label: nothing is defined, nothing is checked
      {"XYZ", "A, 5", {4}},
  };
  for (const CheckCase& c : cases) {
    ExampleMachine m;
    // The case sits at index 1, X is defined above it as 0x20 and L below it at index 2. Jumps to
    // L therefore also exercise forward references, while <X> is known at once.
    m.Compile({ExLine("X", "EŞT", "$20"), ExLine("", c.mnemonic, c.operands), ExLine("L", "GEÇ")});
    EXPECT_EQ(m.ErrorCodes(), c.errors) << c.mnemonic << " " << c.operands;
    for (int i = 0; i < m.core.errors.count; ++i) EXPECT_EQ(m.core.errors.records[i].line, 1);
  }
}

TEST(ExampleChecker, LabelsAreLineIndexesAndEquatesTheirValue) {
  ExampleMachine m;
  // The comment line counts too, as index 0, so BASLA is 3 and SONRA 6. ILERI stands at index 5
  // but is an equate, so it takes SONRA's 6 instead.
  m.Compile({
      "* BAŞLA yorum satırında tanımlanmaz",
      ExLine("SAYAC", "EŞT", "$1F"),
      ExLine("EKSI", "EŞT", "-1"),
      ExLine("  basla", "", std::string(kCommentColumn - kOperandColumn, ' ') + "yorum"),  // label only
      ExLine("DÖNGÜ", "TOP", "A, <SAYAC>"),
      ExLine("ILERI", "EŞT", "SONRA"),
      ExLine("SONRA", "SON"),
  });
  EXPECT_EQ(m.ErrorCodes(), std::vector<int>{});
  ASSERT_EQ(m.core.symbols.count, 6);
  const auto value = [&](const std::string& name) {
    const std::string cp = Utf8ToCp857(name);
    const uint16_t v = LookupSymbol(m.core, cp.c_str(), static_cast<int>(cp.size()));
    // The value cannot signal a failed lookup, since even 0xFFFF is a valid equate, so the flag
    // left by the lookup just made is read.
    EXPECT_FALSE(m.core.symbols.symbolMissing) << name;
    return v;
  };
  EXPECT_EQ(value("SAYAC"), 0x001F);
  EXPECT_EQ(value("EKSI"), 0xFFFF);
  EXPECT_EQ(value("BASLA"), 3);
  EXPECT_EQ(value("döngü"), 4);
  EXPECT_EQ(value("ILERI"), 6);  // the equate of a later label, fixed up
}

TEST(ExampleChecker, LabelErrors) {
  // Code 3 is an equate without a single plain value, 11 a leading digit, 10 a character not
  // allowed, 13 a blank inside and 14 a second definition. Code 12 is not about length, as the
  // one-letter X passes: ab folds to AB, which operands read as a register pair.
  struct Case {
    std::vector<std::string> lines;
    std::vector<int> errors;
  } cases[] = {
      {{ExLine("X", "EŞT", "A")}, {3}},
      {{ExLine("X", "EŞT", "<5>")}, {3}},
      {{ExLine("X", "EŞT", "5, 6")}, {3}},
      {{ExLine("ab", "GEÇ")}, {12}},
      {{ExLine("1ABC", "GEÇ")}, {11}},
      {{ExLine("AB-C", "GEÇ")}, {10}},
      {{ExLine("AB C", "GEÇ")}, {13}},
      {{ExLine("L", "GEÇ"), ExLine("L", "GEÇ")}, {14}},
      // An unknown mnemonic stops the line: its label stays undefined.
      {{ExLine("HEDEF", "XYZ"), ExLine("", "BAĞ", "HEDEF")}, {4, 5}},
  };
  for (const Case& c : cases) {
    ExampleMachine m;
    m.Compile(c.lines);
    EXPECT_EQ(m.ErrorCodes(), c.errors) << c.lines[0];
  }
}

TEST(ExampleChecker, OneForwardReferencePerUnknownOperand) {
  ExampleMachine m;
  m.Compile({ExLine("", "TOP", "<P>, <Q>"), ExLine("", "BAĞK", "S, Q"), ExLine("P", "GEÇ"),
             ExLine("Q", "GEÇ")});
  EXPECT_EQ(m.core.forwardRefs.count, 3);
  EXPECT_EQ(m.core.forwardRefs.records[0].line, 0);
  EXPECT_EQ(m.core.forwardRefs.records[1].line, 0);
  EXPECT_EQ(m.core.forwardRefs.records[2].line, 1);
  EXPECT_EQ(m.core.forwardRefs.records[2].location, 0);
  EXPECT_EQ(m.ErrorCodes(), std::vector<int>{3});  // TOP takes no memory destination
  EXPECT_EQ(m.state.lines[1].second.value, 3);
}

TEST(ExampleChecker, CompileWindowCountsLinesFromOne) {
  ExampleMachine m;
  m.Compile({ExLine("", "GEÇ"), "* yorum", ExLine("", "SON")});
  EXPECT_EQ(m.hooks.progress, (std::vector<int>{1, 2, 3}));
}

TEST(ExampleChecker, ListingAddressesAreLineIndexes) {
  ExampleMachine m;
  m.Compile({ExLine("", "GEÇ"), ExLine("", "GEÇ"), ExLine("", "SON")});
  EXPECT_EQ(m.core.lineCode.lines[2].address, 2);
  // The line has no code bytes, so its address cannot come from summed instruction lengths.
  EXPECT_EQ(m.core.lineCode.lines[2].count, 0);
}

}  // namespace
}  // namespace tz
