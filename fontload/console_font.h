// The console a font is loaded into, as trfont sees it: its font and its Unicode
// map. linux_console.cpp implements it for the Linux text console, the tests
// with a console in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tz {

// FONT16: 256 characters of 16 scan lines, one byte per line (leftmost pixel in
// the high bit), character 0 first, each character's top line first.
inline constexpr int kFont16Chars = 256;
inline constexpr int kFont16Lines = 16;
inline constexpr std::size_t kFont16Bytes = kFont16Chars * kFont16Lines;

// A console font: charCount glyphs of width x height pixels, each height rows
// of (width + 7) / 8 bytes, glyph 0 first.
struct ConsoleFont {
  int charCount = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  bool operator==(const ConsoleFont&) const = default;
};

// One entry of the console's Unicode map: the glyph that shows a code point.
struct UnicodeMapEntry {
  char32_t codePoint = 0;
  std::uint16_t glyph = 0;

  bool operator==(const UnicodeMapEntry&) const = default;
};
using UnicodeMap = std::vector<UnicodeMapEntry>;

// Every call returns false when the console refuses or fails; a failed write
// leaves what it would have replaced.
class FontConsole {
 public:
  virtual ~FontConsole() = default;
  virtual bool ReadFont(ConsoleFont& font) = 0;
  virtual bool WriteFont(const ConsoleFont& font) = 0;
  virtual bool ReadUnicodeMap(UnicodeMap& map) = 0;
  // Replaces the whole map.
  virtual bool WriteUnicodeMap(const UnicodeMap& map) = 0;
};

}  // namespace tz
