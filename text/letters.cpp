#include "text/letters.h"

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
  switch (c) {
    case 0x80: case 0x87: return 'C';  // Ç ç
    case 0xA6: case 0xA7: return 'G';  // Ğ ğ
    case 0x98: case 0x8D: return 'I';  // İ ı
    case 0x99: case 0x94: return 'O';  // Ö ö
    case 0x9E: case 0x9F: return 'S';  // Ş ş
    case 0x9A: case 0x81: return 'U';  // Ü ü
    default: return c;
  }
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
