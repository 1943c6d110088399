// Conversions between code page 857 strings (as shown and stored in the
// source buffer) and UTF-8 (file names, files, the terminal, batch output).
#pragma once

#include <string>
#include <string_view>

namespace tz {

std::string Cp857ToUtf8(std::string_view cp857);
// Characters that code page 857 lacks, and invalid bytes, become "?"; their
// number is added to *unmappable when it is given.
std::string Utf8ToCp857(std::string_view utf8, int* unmappable = nullptr);
// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace tz
