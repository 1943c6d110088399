/*
 * Checks the one-line disassembly text of M6800 code. Each case puts a few bytes into an otherwise
 * zeroed 64 KB memory, formats the line at that address, and compares both the text and the
 * address of the following instruction. The helper does the placing, formatting and trimming; the
 * test only walks the table.
 */
#include "targets/m6800/m6800_disasm.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tz {
namespace {

struct DisasmCase {
  std::vector<uint8_t> bytes;
  uint16_t at;
  const char* line;  // trailing blanks dropped
  uint16_t next;
};

std::string Decode(const std::vector<uint8_t>& bytes, uint16_t at, uint16_t& next) {
  // Static keeps 64 KB off the stack; the fill on each call stops bytes of an earlier case from
  // showing up in the next.
  static std::array<uint8_t, 65536> memory;
  memory.fill(0);
  // The cast wraps the address: three bytes at FFFF land at FFFF, 0000 and 0001.
  for (size_t i = 0; i < bytes.size(); ++i) memory[static_cast<uint16_t>(at + i)] = bytes[i];
  char line[kCodeLineWidth];
  next = FormatCodeLineM6800(memory.data(), at, line);
  std::string text;
  // The whole fixed-width buffer is copied, so zero bytes become blanks and the trimming below
  // removes them too.
  for (char c : line) text.push_back(c == 0 ? ' ' : c);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(M6800Disasm, LineFormats) {
  const DisasmCase cases[] = {
      {{0x86, 0x05}, 0x4000, "4000  86 05         LDAA  #05", 0x4002},
      {{0xA6, 0x05}, 0x4000, "4000  A6 05         LDAA   05,X", 0x4002},
      {{0xB6, 0x12, 0x34}, 0x4000, "4000  B6 12 34      LDAA   1234", 0x4003},
      {{0xCE, 0x12, 0x34}, 0x4000, "4000  CE 12 34      LDX   #1234", 0x4003},
      {{0x8E, 0x00, 0x10}, 0x4000, "4000  8E 00 10      LDS   #0010", 0x4003},
      {{0x8C, 0x00, 0x10}, 0x4000, "4000  8C 00 10      CPX   #0010", 0x4003},
      {{0x20, 0xFE}, 0x4000, "4000  20 FE         BRA   #FE", 0x4002},
      {{0x8D, 0x10}, 0x4000, "4000  8D 10         BSR   #10", 0x4002},
      {{0x96, 0x34}, 0x4000, "4000  96 34         LDAA   34", 0x4002},
      {{0x4F}, 0x4000, "4000  4F            CLRA", 0x4001},
      {{0x00}, 0x4000, "4000  00            ??", 0x4001},
      {{0x02, 0x03}, 0x4000, "4000  02            ??", 0x4001},
      // Operand bytes past FFFF come from 0000.
      {{0xB6, 0xAB, 0xCD}, 0xFFFF, "FFFF  B6 AB CD      LDAA   ABCD", 0x0002},
  };
  for (const auto& c : cases) {
    uint16_t next = 0;
    EXPECT_EQ(Decode(c.bytes, c.at, next), c.line) << "opcode " << int(c.bytes[0]);
    EXPECT_EQ(next, c.next) << "opcode " << int(c.bytes[0]);
  }
}

}  // namespace
}  // namespace tz
