// The ASCII edition: letter table and transliterated texts.
#include <gtest/gtest.h>

#include <cstring>

#include "text/letters.h"
#include "text/texts.h"

namespace tz {
namespace {

TEST(LetterTableAscii, TurkishLettersFoldToTheirPlainCapitals) {
  LetterTable t;
  InitLetterTable(t);
  EXPECT_EQ(ToUpperTr(t, 'i'), 'I');
  EXPECT_EQ(ToUpperTr(t, 0x9F), 'S');  // ş
  EXPECT_EQ(ToUpperTr(t, 0x98), 'I');  // İ
  EXPECT_EQ(ToUpperTr(t, 0x8D), 'I');  // ı
  EXPECT_EQ(ToUpperTr(t, 0x81), 'U');  // ü
  int letters = 0;
  for (int c = 0; c < 256; ++c) letters += IsLetter(t, static_cast<uint8_t>(c));
  EXPECT_EQ(letters, 52 + 12);
}

TEST(TextSetAscii, TurkishLettersAreTransliterated) {
  EXPECT_STREQ(text::kUntitled, "ISIMSIZ");
  EXPECT_STREQ(text::kCpuSuffixExample, " (ORNEK MIB)");
  EXPECT_STREQ(text::kPressAKey, "Bir tusa basin");
  EXPECT_STREQ(text::kHotkeyLoad, "U");
  EXPECT_STREQ(text::kHotkeyExit, "C");
  // No byte above 0x7F but the box-drawing codes of the texts.
  for (const char* s : {text::kMenuBar, text::kStatusLine, text::kAboutLine1, text::kErr8}) {
    for (const char* p = s; *p != 0; ++p) EXPECT_LT(static_cast<uint8_t>(*p), 0x80) << s;
  }
}

}  // namespace
}  // namespace tz
