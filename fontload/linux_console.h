// trfont's door to Linux: the text console behind the FontConsole interface
// (the only place that speaks to the kernel's console, through its font and
// Unicode-map requests) and the running program's directory. Used by trfont's
// main.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fontload/console_font.h"

namespace tz {

// The text console this program runs on (its controlling terminal), or null
// when that is no Linux virtual console in text mode (a terminal emulator, a
// serial line, no terminal at all, a console showing graphics). Opening it
// changes nothing.
std::unique_ptr<FontConsole> OpenLinuxTextConsole();

// The directory of the running program, empty when the system does not say.
std::string RunningProgramDirectory();

// The kernel passes fonts with every glyph padded to 32 rows of (width + 7) / 8
// bytes; these convert between that and ConsoleFont's unpadded glyphs.
inline constexpr int kKernelGlyphRows = 32;
std::vector<unsigned char> PadGlyphsForKernel(const ConsoleFont& font);
ConsoleFont UnpadKernelGlyphs(const unsigned char* padded, int charCount, int width, int height);

}  // namespace tz
