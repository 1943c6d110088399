// trfont's one run: it loads FONT16 and the code page 857 Unicode map into the
// text console unless an earlier run already did. Called by fontload/main.cpp
// with the Linux console and by the tests with a console in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fontload/console_font.h"

namespace tz {

// Exit codes: 0 installed (or help and version shown), 255 every refusal.
inline constexpr int kTrfontInstalled = 0;
inline constexpr int kTrfontRefused = 255;

struct TrfontRun {
  std::vector<std::string> args;       // the arguments after the program name
  std::vector<std::string> fontPaths;  // where FONT16 may lie, first found wins
  std::string version;                 // the project's version, for --version
  // Opens the console the program runs on; null when it is no text console.
  std::function<std::unique_ptr<FontConsole>()> openConsole;
  std::string out;  // what the run prints, UTF-8
  std::string err;
};

int RunTrfont(TrfontRun& run);

}  // namespace tz
