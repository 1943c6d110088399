// The example processor in the ASCII edition: its mnemonics are spelled with
// plain letters, so its table has another order, and Turkish letters in a
// program read as their plain spellings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/example_test_support.h"

namespace tz {
namespace {

TEST(ExampleAscii, MnemonicTableInTheAsciiSpellingsOrder) {
  const std::vector<std::string> expected = {
      "    ", "AKT ", "ALT ", "ALTK", "ART ", "AZT ", "BAG ", "BAGK", "BEK ", "CEK ", "CIK ",
      "CIKE", "DBE ", "DEB ", "DED ", "DEE ", "DEI ", "DEK ", "DEN ", "DEP ", "DEU ", "DEV ",
      "DEY ", "DHZ ", "DIE ", "DKE ", "DON ", "DONK", "DTV ", "DTY ", "DUE ", "DUR ", "DYV ",
      "DYY ", "EKS ", "EST ", "GEC ", "KAR ", "KESK", "KUR ", "ONA ", "SAG ", "SAGD", "SAGI",
      "SIL ", "SOL ", "SOLD", "SON ", "TKS ", "TOP ", "TOPE", "TUM ", "VE  ", "VER ", "VEYA",
      "YADA", "YAZ ", "YIG ", "YUK "};
  std::vector<std::string> actual;
  for (const ExampleMnemonic& row : ExampleMnemonics().rows) actual.emplace_back(row.name, 4);
  EXPECT_EQ(actual, expected);
}

TEST(ExampleAscii, ProgramsReadEitherSpelling) {
  ExampleMachine m;
  m.Compile({ExLine("BAŞLA", "YUK", "A, 5"), ExLine("", "ÇIK", "A, 1"), ExLine("", "sil", "e"),
             ExLine("", "yük", "B, 5"), ExLine("", "SON")});
  EXPECT_EQ(m.ErrorCodes(), std::vector<int>{});
  m.core.startAddress = LookupSymbol(m.core, text::kStartLabel1, 5);
  EXPECT_FALSE(m.core.symbols.symbolMissing);  // BAŞLA is the start label BASLA
  ExampleStep(m.core, m.state);
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().A(), 4);
  m.Compile({ExLine("X", "eşt", "1")});
  EXPECT_TRUE(IsEquateLine(m.core, 0));
}

TEST(ExampleAscii, OrnekRunsToItsEndInEitherSpelling) {
  ExpectOrnekRunsToItsEnd(false);
  ExpectOrnekRunsToItsEnd(true);
}

}  // namespace
}  // namespace tz
