#include "text/letters.h"

#include "text/encode.h"
#include "text/texts.h"

namespace tz {

namespace {

// Code page 857 positions of the Turkish letters, small and capital, with the
// capital of each.
constexpr uint8_t kTurkishPairs[][2] = {
    {'i', 0x98},  {0x8D, 'I'},  {0x80, 0x80}, {0x87, 0x80}, {0xA6, 0xA6},
    {0xA7, 0xA6}, {0x98, 0x98}, {0x99, 0x99}, {0x94, 0x99}, {0x9E, 0x9E},
    {0x9F, 0x9E}, {0x9A, 0x9A}, {0x81, 0x9A},
};

}  // namespace

uint8_t PlainLetter(uint8_t c) {
  const char plain = AsciiForTurkish(kCp857ToUnicode[c]);
  if (plain == 0) return c;
  return static_cast<uint8_t>(plain >= 'a' ? plain - 0x20 : plain);
}

void InitLetterTable(LetterTable& t) {
  t.upper.fill(0);
  for (int c = 'A'; c <= 'Z'; ++c) t.upper[c] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) t.upper[c] = static_cast<uint8_t>(c - 0x20);
  for (const auto& p : kTurkishPairs) {
    if (text::kTurkishLetters) {
      t.upper[p[0]] = p[1];
    } else if (p[0] >= 0x80) {
      t.upper[p[0]] = PlainLetter(p[0]);  // the ASCII way keeps i -> I
    }
  }
}

}  // namespace tz
