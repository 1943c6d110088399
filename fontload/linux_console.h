// The Linux text console behind the FontConsole interface: the only place that
// speaks to the kernel's console (font and Unicode-map ioctls). Used by trfont's
// main.
#pragma once

#include <memory>
#include <vector>

#include "fontload/console_font.h"

namespace tz {

// The text console this program runs on (its controlling terminal), or null
// when that is no Linux virtual console in text mode (a terminal emulator, a
// serial line, no terminal at all, a console showing graphics). Opening it
// changes nothing.
std::unique_ptr<FontConsole> OpenLinuxTextConsole();

// The kernel passes fonts with every glyph padded to 32 rows of (width + 7) / 8
// bytes; these convert between that and ConsoleFont's unpadded glyphs.
inline constexpr int kKernelGlyphRows = 32;
std::vector<unsigned char> PadGlyphsForKernel(const ConsoleFont& font);
ConsoleFont UnpadKernelGlyphs(const unsigned char* padded, int charCount, int width, int height);

}  // namespace tz
