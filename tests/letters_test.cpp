// Letter table of the Turkish-letter edition and the code page conversions.
#include "text/letters.h"

#include <gtest/gtest.h>

#include "text/convert.h"
#include "text/texts.h"

namespace tz {
namespace {

TEST(LetterTable, TurkishFolding) {
  LetterTable t;
  InitLetterTable(t);
  EXPECT_EQ(ToUpperTr(t, 'i'), 0x98);   // i -> İ
  EXPECT_EQ(ToUpperTr(t, 0x8D), 'I');   // ı -> I
  EXPECT_EQ(ToUpperTr(t, 0x9F), 0x9E);  // ş -> Ş
  EXPECT_EQ(ToUpperTr(t, 0x87), 0x80);  // ç -> Ç
  EXPECT_EQ(ToUpperTr(t, 0x81), 0x9A);  // ü -> Ü
  EXPECT_EQ(ToUpperTr(t, 0x94), 0x99);  // ö -> Ö
  EXPECT_EQ(ToUpperTr(t, 0xA7), 0xA6);  // ğ -> Ğ
  for (uint8_t c : {uint8_t{'7'}, uint8_t{'_'}, uint8_t{' '}, uint8_t{0xC9}, uint8_t{0xB3}}) {
    EXPECT_EQ(ToUpperTr(t, c), c) << int(c);
    EXPECT_FALSE(IsLetter(t, c)) << int(c);
  }
  EXPECT_TRUE(IsLetter(t, 0x9F));
  EXPECT_TRUE(IsLetterOrDigit(t, '5'));
  int letters = 0;
  for (int c = 0; c < 256; ++c) letters += IsLetter(t, static_cast<uint8_t>(c));
  EXPECT_EQ(letters, 64);
}

TEST(TextSet, TurkishEditionKeepsTheLetters) {
  EXPECT_EQ(Cp857ToUtf8(text::kUntitled), "İSİMSİZ");
  EXPECT_EQ(static_cast<uint8_t>(text::kUntitled[0]), 0x98);
}

TEST(Conversion, RoundTripAndUnmappable) {
  const std::string s = "Çıkış ş ğ ü ö İ ═ ■";
  EXPECT_EQ(Cp857ToUtf8(Utf8ToCp857(s)), s);
  int bad = 0;
  EXPECT_EQ(Utf8ToCp857("a€b→", &bad),
            "a\xD5"
            "b?");
  EXPECT_EQ(bad, 1);
  EXPECT_TRUE(IsValidUtf8("ş"));
  EXPECT_FALSE(IsValidUtf8("\xC5"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
}

}  // namespace
}  // namespace tz
