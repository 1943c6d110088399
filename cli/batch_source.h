// Reading a source file for the batch command line: UTF-8 or code page 857,
// CR LF or LF, Ctrl-Z ends the text, lines cut at 78, at most 839 lines.
// Called by the batch modes' load-and-assemble step (batch_common.cpp).
#pragma once

#include <string>
#include <string_view>

namespace tz {

struct SourceText;

// Fills the text from the file's bytes as the editor loads them (line count
// at least 1).
void FillSourceTextFromBytes(SourceText& text, std::string_view bytes);

// Reads the regular file; false with err set (UTF-8) when it cannot be read.
// *notWhole tells that the text is not the whole file (more than 839 lines,
// text after a Ctrl-Z, lines cut, too large).
bool ReadSourceFileForBatch(const std::string& path, SourceText& text, std::string& err,
                            bool* notWhole = nullptr);

}  // namespace tz
