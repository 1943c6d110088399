#include "fontload/unicode_map.h"

#include <algorithm>
#include <utility>

#include "text/cp857.h"

namespace tz {

namespace {

// Frame glyphs of code page 437 that code page 857 replaced by letters, each
// with the code page 857 frame glyph of the same shape drawn with double lines
// throughout, so a junction still joins its lines. The half blocks 0xDD and
// 0xDE (▌ ▐) have no such neighbour and show the console's "?".
constexpr std::pair<char32_t, char32_t> kFrameStandIns[] = {
    {U'╡', U'╣'}, {U'╢', U'╣'}, {U'╖', U'╗'}, {U'╕', U'╗'}, {U'╜', U'╝'}, {U'╛', U'╝'},
    {U'╞', U'╠'}, {U'╟', U'╠'}, {U'╧', U'╩'}, {U'╨', U'╩'}, {U'╤', U'╦'}, {U'╥', U'╦'},
    {U'╙', U'╚'}, {U'╘', U'╚'}, {U'╒', U'╔'}, {U'╓', U'╔'}, {U'╫', U'╬'}, {U'╪', U'╬'},
};

}  // namespace

UnicodeMap BuildCp857UnicodeMap() {
  UnicodeMap map;
  auto add = [&map](char32_t cp, int glyph) {
    const bool known = std::any_of(map.begin(), map.end(),
                                   [cp](const UnicodeMapEntry& e) { return e.codePoint == cp; });
    if (!known && glyph >= 0) map.push_back({cp, static_cast<std::uint16_t>(glyph)});
  };
  // From 0x20 round to 0x1F, so that a code point two bytes share (the space of
  // 0x00 and 0x20) shows the glyph of its printable byte.
  for (int k = 0; k < 256; ++k) {
    const int b = (k + 0x20) & 0xFF;
    if (IsCp857Unassigned(b)) continue;
    add(kCp857ToUnicode[static_cast<std::size_t>(b)], b);
  }
  for (const auto& [frame, standIn] : kFrameStandIns) add(frame, UnicodeToCp857(standIn));
  return map;
}

}  // namespace tz
