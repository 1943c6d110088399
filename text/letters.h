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

// Fills the table for this edition: the ASCII letters, and in the Turkish-letter
// edition also the twelve Turkish letters.
void InitLetterTable(LetterTable& t);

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
