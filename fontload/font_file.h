// Reading the font file FONT16 for trfont: the first of the candidate paths that
// can be read gives the font.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fontload/console_font.h"

namespace tz {

inline constexpr const char* kFont16FileName = "FONT16";

// The font from the first candidate that is a regular file and reads, as a
// 256 x 8 x 16 console font (a FIFO or a device is passed over, never waited
// for). A shorter file fills the start of the font and leaves the rest
// zero; bytes past 4,096 are not read. Nothing when no candidate can be read.
std::optional<ConsoleFont> ReadFont16(const std::vector<std::string>& candidates);

// The places FONT16 is looked for, in order: the current directory, the
// installed data directory beside the program (../share/tezgah/), and, for a
// program run from its build directory, the build's data directory.
std::vector<std::string> Font16Candidates(const std::string& programDir,
                                          const std::string& buildDir,
                                          const std::string& buildDataDir);

}  // namespace tz
