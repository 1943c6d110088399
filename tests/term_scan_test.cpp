/*
 * Checks the number scanner at two levels. A table runs ScanNumber from offset 0 under two
 * syntaxes, one with signs before the digits and one with base letters after them, and compares
 * presence, digit count, end, value and error. The second test gives ScanWholeNumber texts that
 * must be a number from first character to last. The table's cases share one letter table, which
 * is filled before the first scan.
 */
#include "core/term_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"

namespace tz {
namespace {

constexpr NumberSyntax kPrefixed{.dollarHex = true, .percentBinary = true};
constexpr NumberSyntax kSuffixed{.hexSuffix = true,
                                 .octalSuffix = true,
                                 .binarySuffix = true,
                                 .letterAfterIsError = true,
                                 .quote = '"'};

struct NumberCase {
  const char* name;
  const NumberSyntax* syntax;
  std::string text;
  bool present;
  // Counts digits accepted in the base, without sign, suffix or quotes: "0FFh," has 3 but ends at
  // 4, and a quoted character has 0.
  int digits;
  // Offset just past what was consumed, which on a bad digit goes beyond the accepted ones: "18Q"
  // keeps digit 1 and value 1 but ends at 3, after the Q.
  int end;
  uint16_t value;
  int error;
};

// What a later check needs besides the value: whether a number was there at
// all, how many digits it had, and where it ended.
TEST(ScanNumber, BasesEndsAndErrors) {
  const NumberCase cases[] = {
      {"dollar hex", &kPrefixed, "$1fZ", true, 2, 3, 0x1F, 0},
      {"lone dollar", &kPrefixed, "$ ", true, 0, 1, 0, 0},
      {"percent binary stops at 2", &kPrefixed, "%1012", true, 3, 4, 5, 0},
      {"decimal stops at a letter", &kPrefixed, "12H", true, 2, 2, 12, 0},
      {"decimal cut to 16 bits", &kPrefixed, "65537", true, 5, 5, 1, 0},
      {"no number", &kPrefixed, "X1", false, 0, 0, 0, 0},
      {"hex letter", &kSuffixed, "0FFh,", true, 3, 4, 0xFF, 0},
      {"octal O", &kSuffixed, "17O", true, 2, 3, 15, 0},
      {"octal Q", &kSuffixed, "17Q", true, 2, 3, 15, 0},
      {"final B is binary", &kSuffixed, "101B", true, 3, 4, 5, 0},
      {"B then H is hex", &kSuffixed, "1BH", true, 2, 3, 0x1B, 0},
      {"hex digit in decimal", &kSuffixed, "1F+", true, 1, 2, 1, kErrDigitNotInBase},
      {"8 in octal", &kSuffixed, "18Q", true, 1, 3, 1, kErrDigitNotInBase},
      {"letter after", &kSuffixed, "12X", true, 2, 2, 12, kErrBadNumber},
      {"a name is no number", &kSuffixed, "A1H", false, 0, 0, 0, 0},
      {"character", &kSuffixed, "\"A\"", true, 0, 3, 'A', 0},
      {"string is no number", &kSuffixed, "\"AB\"", false, 0, 0, 0, 0},
      {"dollar not known", &kSuffixed, "$1F", false, 0, 0, 0, 0},
  };
  LetterTable letters;
  InitLetterTable(letters);
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* t = reinterpret_cast<const uint8_t*>(c.text.data());
    const ScannedNumber n =
        ScanNumber(letters, t, 0, static_cast<int>(c.text.size()), *c.syntax);
    EXPECT_EQ(n.present, c.present);
    EXPECT_EQ(n.digits, c.digits);
    EXPECT_EQ(n.end, c.end);
    EXPECT_EQ(n.value, c.value);
    EXPECT_EQ(n.error, c.error);
  }
}

TEST(ScanNumber, WholeWords) {
  ScannedNumber n;
  EXPECT_TRUE(ScanWholeNumber("FFFF", {.plainBase = 16}, n));
  EXPECT_EQ(n.wide, 0xFFFFu);
  EXPECT_TRUE(ScanWholeNumber("10000", {.plainBase = 16}, n));
  EXPECT_EQ(n.wide, 0x10000u);  // wider than a term: the caller judges the range
  EXPECT_TRUE(ScanWholeNumber("18446744073709551615", {}, n));
  EXPECT_EQ(n.wide, UINT64_MAX);
  // This is UINT64_MAX plus one: the call still returns true, so a caller learns of the overflow
  // only from wide.
  EXPECT_TRUE(ScanWholeNumber("18446744073709551616", {}, n));
  EXPECT_EQ(n.wide, kNumberTooWide);
  // A lone sign is refused here, although ScanNumber reports "$ " as present with no digits. "1F"
  // fails because no H follows to make it hex.
  for (const char* bad : {"", "$", "%", "12G", "1F", "-1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ScanWholeNumber(bad, {.dollarHex = true, .percentBinary = true, .hexSuffix = true},
                                 n));
  }
}

}  // namespace
}  // namespace tz
