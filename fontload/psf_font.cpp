/*
 * Turns PSF files into PsfFont values and picks glyphs from them for FONT16. ParsePsf chooses the
 * reader by the magic bytes. Both readers set the font's measures first, because TakeGlyphs
 * computes the size of the glyph block from them, and the Unicode table is then read from the byte
 * after that block. BuildFont16 works on the parsed fonts alone, going from byte to code point to
 * glyph index to bits.
 */
#include "fontload/psf_font.h"

#include <cstring>
#include <utility>

#include "text/cp857.h"

namespace tz {

namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int kPsf1Has512 = 0x01;
constexpr int kPsf1HasTable = 0x02;
constexpr int kPsf1HasSequences = 0x04;
constexpr std::uint32_t kPsf2HasTable = 0x01;

// Code points that font designers draw alike, so that a font with one serves
// for the other: the pointers of code page 857 (0x10, 0x11) and the triangles.
constexpr std::pair<char32_t, char32_t> kGlyphStandIns[] = {
    {U'►', U'▶'},
    {U'◄', U'◀'},
};

// Least significant byte first: 20 01 00 00 gives 0x120. The top byte is widened to unsigned
// before its shift, since a value of 0x80 or more would not fit a signed int. The caller makes
// sure that four bytes are there.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool TakeGlyphs(std::span<const std::uint8_t> bytes, std::size_t at, PsfFont& font,
                std::string& error) {
  const std::size_t size = static_cast<std::size_t>(font.glyphCount) * font.bytesPerGlyph;
  // The test of at comes before the subtraction, which would otherwise wrap round. With 256 glyphs
  // of 16 bytes from offset 4, the file needs at least 4100 bytes.
  if (font.glyphCount <= 0 || font.bytesPerGlyph <= 0 || at > bytes.size() ||
      bytes.size() - at < size) {
    error = "the glyphs run past the end of the file";
    return false;
  }
  font.bits.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return true;
}

// A code point the table gives a glyph: the first glyph that claims it keeps it.
void Claim(PsfFont& font, char32_t cp, int glyph) {
  // emplace leaves an existing entry untouched, which is what lets the first glyph win.
  font.glyphOf.emplace(cp, glyph);
}

bool ParsePsf1(std::span<const std::uint8_t> bytes, PsfFont& font, std::string& error) {
  if (bytes.size() < 4) {
    error = "the header is cut short";
    return false;
  }
  const int mode = bytes[2];
  font.glyphCount = (mode & kPsf1Has512) ? 512 : 256;
  font.width = 8;
  font.height = bytes[3];
  // A row of 8 pixels is one byte, so a glyph has as many bytes as lines. A height of 0 is refused
  // by TakeGlyphs.
  font.bytesPerGlyph = font.height;
  if (!TakeGlyphs(bytes, 4, font, error)) return false;
  if ((mode & (kPsf1HasTable | kPsf1HasSequences)) == 0) {
    error = "the font has no Unicode table";
    return false;
  }
  // Per glyph: 16-bit code points, then after 0xFFFE the sequences that
  // compose it (not single code points, so skipped), ended by 0xFFFF.
  std::size_t at = 4 + font.bits.size();
  for (int g = 0; g < font.glyphCount; ++g) {
    bool inSequences = false;
    for (;;) {
      if (at + 2 > bytes.size()) {
        error = "the Unicode table is cut short";
        return false;
      }
      // Low byte first: 1E 01 is U+011E.
      const unsigned u = bytes[at] | (bytes[at + 1] << 8);
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) {
        inSequences = true;
      } else if (!inSequences) {
        Claim(font, static_cast<char32_t>(u), g);
      }
    }
  }
  return true;
}

bool ParsePsf2(std::span<const std::uint8_t> bytes, PsfFont& font, std::string& error) {
  if (bytes.size() < 32) {
    error = "the header is cut short";
    return false;
  }
  // The glyphs start where the header says it ends, not at byte 32, so a longer header is passed
  // over.
  const std::uint32_t headerSize = Le32(bytes, 8);
  const std::uint32_t flags = Le32(bytes, 12);
  const std::uint32_t count = Le32(bytes, 16);
  const std::uint32_t perGlyph = Le32(bytes, 20);
  const std::uint32_t height = Le32(bytes, 24);
  const std::uint32_t width = Le32(bytes, 28);
  // The limits let count and perGlyph fit an int. Rows are padded to whole bytes: 8x16 needs 16 *
  // ((8 + 7) / 8) = 16 bytes a glyph, 9x16 needs 32.
  if (count == 0 || count > 65536 || perGlyph == 0 || perGlyph > 4096 || width == 0 ||
      height == 0 || perGlyph != height * ((width + 7) / 8)) {
    error = "the header describes no usable font";
    return false;
  }
  font.glyphCount = static_cast<int>(count);
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  font.bytesPerGlyph = static_cast<int>(perGlyph);
  if (!TakeGlyphs(bytes, headerSize, font, error)) return false;
  if ((flags & kPsf2HasTable) == 0) {
    error = "the font has no Unicode table";
    return false;
  }
  // Per glyph: UTF-8 code points, then after 0xFE the sequences, ended by 0xFF.
  std::size_t at = headerSize + font.bits.size();
  for (int g = 0; g < font.glyphCount; ++g) {
    bool inSequences = false;
    for (;;) {
      if (at >= bytes.size()) {
        error = "the Unicode table is cut short";
        return false;
      }
      const std::uint8_t lead = bytes[at];
      // 0xFF and 0xFE never occur in UTF-8, so they can be told apart before decoding.
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        inSequences = true;
        ++at;
        continue;
      }
      const long cp = DecodeUtf8(bytes.data(), bytes.size(), at);
      if (cp < 0) {
        error = "the Unicode table holds a byte that is no UTF-8";
        return false;
      }
      // Code points inside sequences are decoded too, as that is how the loop gets past them, but
      // they claim no glyph.
      if (!inSequences) Claim(font, static_cast<char32_t>(cp), g);
    }
  }
  return true;
}

}  // namespace

bool ParsePsf(std::span<const std::uint8_t> bytes, PsfFont& font, std::string& error) {
  // Clears what an earlier parse left. After a failure the font may be partly filled and must not
  // be used.
  font = PsfFont{};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0) {
    return ParsePsf2(bytes, font, error);
  }
  if (bytes.size() >= 2 && std::memcmp(bytes.data(), kPsf1Magic, 2) == 0) {
    return ParsePsf1(bytes, font, error);
  }
  error = "not a PSF font";
  return false;
}

Font16Build BuildFont16(const std::vector<PsfFont>& sources) {
  Font16Build out;
  // The pointer returned points into the source's own bits, so it holds as long as sources is
  // unchanged.
  auto glyphFor = [&sources](char32_t cp) -> const std::uint8_t* {
    for (const PsfFont& f : sources) {
      if (f.width != 8 || f.height != kFont16Lines) continue;
      const auto it = f.glyphOf.find(cp);
      if (it != f.glyphOf.end()) {
        // Glyph 3 of a 16-byte font starts at byte 48.
        return &f.bits[static_cast<std::size_t>(it->second) * f.bytesPerGlyph];
      }
    }
    return nullptr;
  };
  for (int b = 0; b < kFont16Chars; ++b) {
    // An unassigned position keeps the zero bytes of the new array and is not reported as missing.
    if (IsCp857Unassigned(b)) continue;
    const char32_t cp = kCp857ToUnicode[static_cast<std::size_t>(b)];
    const std::uint8_t* glyph = glyphFor(cp);
    for (const auto& [wanted, standIn] : kGlyphStandIns) {
      if (glyph == nullptr && cp == wanted) glyph = glyphFor(standIn);
    }
    if (glyph == nullptr) {
      out.missing.push_back(b);
      continue;
    }
    std::memcpy(&out.font[static_cast<std::size_t>(b) * kFont16Lines], glyph, kFont16Lines);
  }
  return out;
}

}  // namespace tz
