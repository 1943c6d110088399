/*
 * Walks the input one character at a time, leaving the mapping and the UTF-8 decoding to cp857.h.
 */
#include "text/convert.h"

#include "text/cp857.h"

namespace tz {

std::string Cp857ToUtf8(std::string_view cp857) {
  std::string out;
  out.reserve(cp857.size());
  for (char c : cp857) {
    auto b = static_cast<unsigned char>(c);
    // Copied unmapped, because the table holds glyphs for control codes: 0x0A would become ◙
    // instead of staying a newline.
    if (b < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(out, kCp857ToUnicode[b]);
    }
  }
  return out;
}

std::string Utf8ToCp857(std::string_view utf8, int* unmappable) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Moves i on even when decoding fails, then by one byte, so the loop always ends.
    long cp = DecodeUtf8(utf8.data(), utf8.size(), i);
    int b = cp < 0 ? -1 : UnicodeToCp857(static_cast<char32_t>(cp));
    if (b < 0) {
      out.push_back('?');
      if (unmappable != nullptr) ++*unmappable;
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (DecodeUtf8(bytes.data(), bytes.size(), i) < 0) return false;
  }
  return true;
}

}  // namespace tz
