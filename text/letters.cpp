#include "text/letters.h"

#include "text/texts.h"

namespace tz {

void InitLetterTable(LetterTable& t) {
  t.upper.fill(0);
  for (int c = 'A'; c <= 'Z'; ++c) t.upper[c] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) t.upper[c] = static_cast<uint8_t>(c - 0x20);
  if (!text::kTurkishLetters) return;
  // Code page 857 positions of the Turkish letters, small and capital.
  static constexpr uint8_t kPairs[][2] = {
      {'i', 0x98},  {0x8D, 'I'},  {0x80, 0x80}, {0x87, 0x80}, {0xA6, 0xA6},
      {0xA7, 0xA6}, {0x98, 0x98}, {0x99, 0x99}, {0x94, 0x99}, {0x9E, 0x9E},
      {0x9F, 0x9E}, {0x9A, 0x9A}, {0x81, 0x9A},
  };
  for (const auto& p : kPairs) t.upper[p[0]] = p[1];
}

}  // namespace tz
