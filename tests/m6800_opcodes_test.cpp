/*
 * Checks both directions of the M6800 opcode data: from opcode byte to mnemonic and mode through
 * kM6800OpcodeMap, and from a four-character mnemonic to its row through FindM6800Opcode. The
 * first two tests count the defined entries, probe the undefined codes and spot-check the mode
 * numbers. The last feeds each row's own mnemonic back to the search, so a row that the bisection
 * cannot reach shows up as a mismatch.
 */
#include "targets/m6800/m6800_opcodes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tz {
namespace {

// The 59 codes the 6800 leaves undefined.
constexpr uint8_t kUndefined[] = {
    0x00, 0x02, 0x03, 0x04, 0x05, 0x12, 0x13, 0x14, 0x15, 0x18, 0x1A, 0x1C, 0x1D, 0x1E, 0x1F,
    0x21, 0x38, 0x3A, 0x3C, 0x3D, 0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E,
    0x61, 0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B, 0x83, 0x87, 0x8F, 0x93, 0x9D, 0xA3, 0xB3,
    0xC3, 0xC7, 0xCC, 0xCD, 0xCF, 0xD3, 0xDC, 0xDD, 0xE3, 0xEC, 0xED, 0xF3, 0xFC, 0xFD};

TEST(M6800Opcodes, MapHoldsExactly197DefinedOpcodesAndNoUndefinedCode) {
  // The elements are one byte wide, so sizeof is their count, and 59 + 197 = 256 accounts for
  // every opcode byte.
  static_assert(sizeof(kUndefined) == 59);
  int defined = 0;
  for (const auto& info : kM6800OpcodeMap) defined += info.defined ? 1 : 0;
  EXPECT_EQ(defined, 197);
  for (uint8_t code : kUndefined) {
    EXPECT_FALSE(kM6800OpcodeMap[code].defined) << std::hex << int(code);
    EXPECT_STREQ(kM6800OpcodeMap[code].mnemonic, "");
    EXPECT_EQ(kM6800OpcodeMap[code].mode, kM6800Inherent);
  }
}

TEST(M6800Opcodes, ModesFollowTheAssemblerColumns) {
  struct Case {
    uint8_t opcode;
    const char* mnemonic;
    uint8_t mode;
  } cases[] = {
      {0x86, "LDAA", 0}, {0x96, "LDAA", 1}, {0xA6, "LDAA", 2}, {0xB6, "LDAA", 3},
      {0x78, "ASL", 3},  {0x68, "ASL", 2},  {0x20, "BRA", 0},  {0x8D, "BSR", 0},
      {0xCE, "LDX", 0},  {0x1B, "ABA", 4},  {0x48, "ASLA", 4}, {0xBD, "JSR", 3},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(kM6800OpcodeMap[c.opcode].mnemonic, c.mnemonic) << std::hex << int(c.opcode);
    EXPECT_EQ(kM6800OpcodeMap[c.opcode].mode, c.mode) << c.mnemonic;
  }
}

TEST(M6800Opcodes, BisectionFindsEveryRowInEitherCase) {
  for (int i = 0; i < kM6800OpcodeRows; ++i) {
    // There is no terminator, so the lookup must stop after four characters.
    char field[4];
    std::memcpy(field, M6800OpcodeTable[i].mnemonic, 4);
    EXPECT_EQ(FindM6800Opcode(field), i);
    for (char& c : field) c = (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    EXPECT_EQ(FindM6800Opcode(field), i);
  }
  EXPECT_EQ(FindM6800Opcode("LDA "), -1);
  EXPECT_EQ(FindM6800Opcode("ZZZZ"), -1);
  // A blank field is found as row 0, while an unknown name gives -1.
  EXPECT_EQ(FindM6800Opcode("    "), 0);
}

}  // namespace
}  // namespace tz
