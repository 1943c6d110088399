// PC screen fonts (PSF 1 and 2, the format of the Linux console fonts) and the
// layout of their glyphs in code page 857 order as FONT16. Used by the build's
// FONT16 generator (make_font16.cpp) and its test.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "fontload/console_font.h"

namespace tz {

struct PsfFont {
  int glyphCount = 0;
  int width = 0;
  int height = 0;
  int bytesPerGlyph = 0;
  std::vector<std::uint8_t> bits;   // glyphCount glyphs of bytesPerGlyph bytes
  std::map<char32_t, int> glyphOf;  // the font's Unicode table: code point -> glyph
};

// Reads a PSF font with its Unicode table. False, with the reason in error,
// for anything else (including a font without a Unicode table).
bool ParsePsf(std::span<const std::uint8_t> bytes, PsfFont& font, std::string& error);

struct Font16Build {
  std::array<std::uint8_t, kFont16Bytes> font{};
  std::vector<int> missing;  // assigned code page positions no source font has a glyph for
};

// Fills every assigned code page 857 position with the glyph of its code point
// from the first 8 x 16 source font that has it; the unassigned positions stay
// blank.
Font16Build BuildFont16(const std::vector<PsfFont>& sources);

}  // namespace tz
