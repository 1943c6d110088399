// Compile-time encoding of the workbench's texts: UTF-8 source literals become
// code page 857 bytes, or, for the ASCII edition, bytes with the Turkish letters
// transliterated. Used by text/textset.cpp; the help viewer spells the help
// file's Turkish letters the ASCII edition's way with AsciiForTurkish, and the
// menus read it for the US-layout key of a hotkey.
#pragma once

#include <array>
#include <cstddef>

#include "text/cp857.h"

namespace tz {

// The ASCII edition's spelling of the twelve Turkish letters; 0 for any other.
constexpr char AsciiForTurkish(char32_t cp) {
  switch (cp) {
    case U'ı':
      return 'i';
    case U'ş':
      return 's';
    case U'ç':
      return 'c';
    case U'ğ':
      return 'g';
    case U'ü':
      return 'u';
    case U'İ':
      return 'I';
    case U'ö':
      return 'o';
    case U'Ç':
      return 'C';
    case U'Ş':
      return 'S';
    case U'Ö':
      return 'O';
    case U'Ğ':
      return 'G';
    case U'Ü':
      return 'U';
    default:
      return 0;
  }
}

struct TextEncodingError {};

template <std::size_t N>
consteval std::array<char, N> EncodeText(const char (&s)[N], bool ascii) {
  std::array<char, N> out{};
  std::size_t i = 0, o = 0;
  while (i < N - 1) {
    long cp = DecodeUtf8(s, N - 1, i);
    if (cp < 0) throw TextEncodingError{};  // not UTF-8: a compile error
    char a = ascii ? AsciiForTurkish(static_cast<char32_t>(cp)) : 0;
    if (a != 0) {
      out[o++] = a;
      continue;
    }
    int b = UnicodeToCp857(static_cast<char32_t>(cp));
    if (b < 0) throw TextEncodingError{};  // code page 857 lacks it: a compile error
    out[o++] = static_cast<char>(b);
  }
  return out;
}

}  // namespace tz
