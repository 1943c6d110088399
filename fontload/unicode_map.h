// The Unicode map trfont installs with its font: every code point of code page
// 857 shows the glyph at its byte, and the frame glyphs of code page 437 that
// the terminal backend sends for line cells show their nearest code page 857
// frame glyph.
#pragma once

#include "fontload/console_font.h"

namespace tz {

UnicodeMap BuildCp857UnicodeMap();

}  // namespace tz
