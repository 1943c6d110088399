#include "help/help_viewer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "text/convert.h"
#include "text/cp857.h"
#include "text/encode.h"
#include "text/texts.h"

namespace tz {

namespace {

constexpr uint8_t kHelpFrameAttr = 0x3F;  // bright white on cyan
constexpr uint8_t kHelpTextAttr = 0x30;   // black on cyan
constexpr int kHeaderLineMax = 49;        // characters of a line the index reader takes
constexpr int kTabWidth = 4;

// Closes the file however the viewer is left (a key read may end the program).
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using HelpFile = std::unique_ptr<std::FILE, FileCloser>;

// The ASCII edition shows the help text's Turkish letters as it shows its own.
char ShownChar(char ch) {
  if (text::kTurkishLetters) return ch;
  const char a = AsciiForTurkish(kCp857ToUnicode[static_cast<unsigned char>(ch)]);
  return a != 0 ? a : ch;
}

// A section's bytes cut by the buffer's end may end inside a UTF-8 sequence:
// the length without that partial sequence.
size_t WithoutCutSequence(std::string_view t) {
  for (size_t back = 1; back <= 3 && back <= t.size(); ++back) {
    const auto b = static_cast<unsigned char>(t[t.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const int len = Utf8SequenceLength(b);
    return len > static_cast<int>(back) ? t.size() - back : t.size();
  }
  return t.size();
}

// A help file kept as UTF-8 (as its source is) is shown in code page 857: a
// section that is valid UTF-8 with letters beyond ASCII is converted.
std::string_view AsCp857(std::string_view raw, std::string& converted) {
  const size_t end = std::min(raw.find("##"), raw.size());
  std::string_view section = raw.substr(0, end);
  if (end == raw.size()) section = section.substr(0, WithoutCutSequence(section));
  bool wide = false;
  for (char c : section) wide = wide || (static_cast<unsigned char>(c) & 0x80) != 0;
  if (!wide || !IsValidUtf8(section)) return raw;
  converted = Utf8ToCp857(section);
  if (end < raw.size()) converted += "##";
  return converted;
}

bool SectionEndsAt(std::string_view t, size_t i) {
  return i + 1 < t.size() && t[i] == '#' && t[i + 1] == '#';
}

// Moves i past one line end (CR LF, a lone CR or a lone LF) when it stands on one.
bool PassLineEnd(std::string_view t, size_t& i) {
  if (t[i] == '\r') {
    ++i;
    if (i < t.size() && t[i] == '\n') ++i;
    return true;
  }
  if (t[i] == '\n') {
    ++i;
    return true;
  }
  return false;
}

}  // namespace

void LoadHelpIndex(Kit& kit, HelpIndex& index, const std::string& path) {
  index.path = path;
  if (path.empty()) return;
  HelpFile file(std::fopen(path.c_str(), "r"));
  if (file == nullptr) return;
  std::FILE* f = file.get();
  char line[kHeaderLineMax + 1];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (line[0] != '#' || line[1] != '#') continue;
    if (line[2] == '-') break;
    int k = 0, r = 0, c = 0, h = 0, w = 0;
    if (std::sscanf(line, "##%d:%d,%d,%d,%d", &k, &r, &c, &h, &w) < 5) {
      MessageBox(kit, text::kHelpFileError);
      break;
    }
    if (k < 0 || k >= HelpIndex::kSections) {
      MessageBox(kit, text::kHelpTooManySections);
      break;
    }
    HelpEntry& e = index.entries[static_cast<size_t>(k)];
    e.row = static_cast<int16_t>(r);
    e.col = static_cast<int16_t>(c);
    e.height = static_cast<int16_t>(h);
    e.width = static_cast<int16_t>(w);
    e.pos = static_cast<int32_t>(std::ftell(f) - 2);
  }
}

int DrawHelpPage(Screen& s, const HelpEntry& e, HelpPage& page, int top) {
  const std::string_view t = page.text;
  // Skip the header's line end and then top text lines. A page that would
  // start at or past the section's end is not drawn.
  size_t i = 0;
  for (int ends = 0; ends < top + 1;) {
    if (i >= t.size() || SectionEndsAt(t, i)) break;
    if (PassLineEnd(t, i)) {
      ++ends;
    } else {
      ++i;
    }
  }
  if (top > 0 && (i >= t.size() || SectionEndsAt(t, i))) return page.shownTop;
  DrawFrame(s, e.row, e.col, e.height + 1, e.width + 1, text::kHelpTitle, kHelpTextAttr,
            kHelpFrameAttr, e.width < 76, false);
  page.endOnPage = false;
  std::string row;
  for (int n = 0; n < e.height; ++n) {
    row.clear();
    while (!page.endOnPage) {
      if (i >= t.size() || SectionEndsAt(t, i)) {
        page.endOnPage = true;
        break;
      }
      if (PassLineEnd(t, i)) break;
      const char ch = t[i++];
      if (ch == '\t') {
        row.append(static_cast<size_t>(kTabWidth - static_cast<int>(row.size()) % kTabWidth), ' ');
      } else {
        row.push_back(ShownChar(ch));
      }
    }
    if (e.width <= 0) continue;
    row.resize(static_cast<size_t>(e.width), ' ');
    PutCounted(s, e.row + 1 + n, e.col + 1, row.data(), e.width, kHelpTextAttr);
  }
  page.shownTop = top;
  return top;
}

int SectionLineCount(std::string_view t) {
  size_t i = 0;
  // Past the header's own line end, as the page drawing skips it.
  while (i < t.size() && !SectionEndsAt(t, i) && !PassLineEnd(t, i)) ++i;
  int lines = 0;
  bool open = false;  // characters after the last line end
  while (i < t.size() && !SectionEndsAt(t, i)) {
    if (PassLineEnd(t, i)) {
      ++lines;
      open = false;
    } else {
      ++i;
      open = true;
    }
  }
  return lines + (open ? 1 : 0);
}

void ShowHelpSection(Kit& kit, const HelpIndex& index, const HelpEntry& e) {
  HelpFile file(index.path.empty() ? nullptr : std::fopen(index.path.c_str(), "rb"));
  if (file == nullptr) {
    // F1 in these boxes would only open the viewer again.
    MessageBox(kit, text::kHelpFileMissing, kHelpNone);
    return;
  }
  std::FILE* f = file.get();
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kHelpTextBytes]);
  if (buffer == nullptr) {
    MessageBox(kit, text::kHelpNoMemory, kHelpNone);
    return;
  }
  size_t got = 0;
  if (std::fseek(f, e.pos, SEEK_SET) == 0) got = std::fread(buffer.get(), 1, kHelpTextBytes, f);
  if (std::ferror(f) || (got == 0 && !std::feof(f))) {
    MessageBox(kit, text::kHelpFileDamaged, kHelpNone);
    return;
  }
  std::string converted;
  HelpPage page{AsCp857(std::string_view(buffer.get(), got), converted)};
  // Paging down stops when the last line stands on the window's last row.
  const int lastTop = std::max(0, SectionLineCount(page.text) - e.height);
  int top = 0;
  for (;;) {
    top = DrawHelpPage(kit.screen, e, page, top < 0 ? 0 : top);
    const uint8_t key = ReadKey(kit, kHelpNone);
    if (key == 27) break;
    if (key != 0) continue;
    switch (ReadKey(kit, kHelpNone)) {
      case scan::kUp:
        top -= 1;
        break;
      case scan::kPgUp:
        top -= e.height;
        break;
      case scan::kDown:
        if (!page.endOnPage) top = std::min(top + 1, lastTop);
        break;
      case scan::kPgDn:
        if (!page.endOnPage) top = std::min(top + e.height, std::max(top, lastTop));
        break;
      default:
        break;
    }
  }
}

void ShowContextHelp(Kit& kit, const HelpIndex& index, int context) {
  Screen& s = kit.screen;
  if (context < 0 || context >= HelpIndex::kSections) return;  // no help here (F1 in the viewer)
  // The caller's cursor comes back with the screen; the viewer shows none.
  const CursorPos cur = GetCursor(s);
  HideCursor(s);
  std::unique_ptr<SavedRows> saved(new (std::nothrow) SavedRows);
  if (saved == nullptr) {
    MessageBox(kit, text::kHelpNoMemory, kHelpNone);
    SetCursor(s, cur.row, cur.col);
    return;
  }
  // Only the top 25 rows: every help window lies within them.
  SaveRows(s, 0, 25, *saved);
  ShowHelpSection(kit, index, index.entries[static_cast<size_t>(context)]);
  RestoreRows(s, *saved);
  SetCursor(s, cur.row, cur.col);
}

}  // namespace tz
