// The letter table: for every code page 857 byte, its capital when it is a
// letter, else 0. Case folding for names, mnemonics, keywords and typed command
// letters, the Turkish way ("i" -> "İ", "ı" -> "I"). Filled once at start-up.
#pragma once

#include <array>
#include <cstdint>

namespace tz {

struct LetterTable {
  std::array<uint8_t, 256> upper{};
};

// Fills the table for this edition: the ASCII letters, and the twelve Turkish
// letters: in the Turkish-letter edition folded to their Turkish capitals, in
// the ASCII edition to the plain capitals its texts spell them with, so that a
// file written with Turkish letters reads the same as its plain spelling.
void InitLetterTable(LetterTable& t);

// The ASCII capital a Turkish letter (either case) is written with in plain
// letters (Ş -> S, ı -> I, ü -> U); any other byte unchanged.
uint8_t PlainLetter(uint8_t c);

inline uint8_t ToUpperTr(const LetterTable& t, uint8_t c) {
  uint8_t u = t.upper[c];
  return u != 0 ? u : c;
}
inline bool IsLetter(const LetterTable& t, uint8_t c) {
  return t.upper[c] != 0;
}
inline bool IsLetterOrDigit(const LetterTable& t, uint8_t c) {
  return t.upper[c] != 0 || (c >= '0' && c <= '9');
}

}  // namespace tz
