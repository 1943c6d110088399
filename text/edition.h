// The program's messages name the program; the ASCII edition calls itself
// tezgah-ascii in them. Used wherever a message leaves for standard output or
// standard error.
#pragma once

#include <string>
#include <string_view>

namespace tz {

// The text with every word "tezgah" (not "tezgah-..." or "tezgah.1") spelt as
// the edition's program name.
std::string InEditionsName(std::string_view text);

}  // namespace tz
