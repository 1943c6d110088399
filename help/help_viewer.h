// Context help: the index of the sectioned help file TEZ.YRD, read once at
// start-up, and the viewer that F1 opens over any screen (the key reader calls
// it with the reading screen's context). Owns nothing beyond the index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/keys.h"

namespace tz {

struct Kit;
struct Screen;

inline constexpr char kHelpFileName[] = "TEZ.YRD";
// Bytes of a section read from the file (from the header's line end on).
inline constexpr std::size_t kHelpTextBytes = 20000;

// One section: the window's top frame row and left frame column, its text rows
// and columns, and the file position of the CR LF that ends the header line.
struct HelpEntry {
  int16_t row = 0, col = 0, height = 0, width = 0;
  int32_t pos = 0;
};

struct HelpIndex {
  static constexpr int kSections = kHelpContextCount;  // one per help context
  std::array<HelpEntry, kSections> entries{};
  std::string path;  // the help file found at start-up; empty when none was
};

// What the viewer shows of a section: its bytes, the first line of the page
// shown last, and whether that page reached the section's end.
struct HelpPage {
  std::string_view text;
  int shownTop = 0;
  bool endOnPage = false;
};

// Reads the section headers of the help file at path. A missing file leaves
// every entry 0 without a word; a malformed header stops the reading with a
// message (the entries read so far stay).
void LoadHelpIndex(Kit& kit, HelpIndex& index, const std::string& path);
// F1: shows the section of a context over the screen and puts the top 25 rows
// and the cursor back when the user closes it. Context -1 shows nothing.
void ShowContextHelp(Kit& kit, const HelpIndex& index, int context);
// Reads the section from the file and pages through it until Esc.
void ShowHelpSection(Kit& kit, const HelpIndex& index, const HelpEntry& e);
// Draws the window with the text lines from top on; returns the first line
// actually shown (a page past the section's end is not drawn).
int DrawHelpPage(Screen& s, const HelpEntry& e, HelpPage& page, int top);
// Text lines of a section's bytes (from the header's line end to "##").
int SectionLineCount(std::string_view t);

}  // namespace tz
