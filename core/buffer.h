// The source text: 839 fixed lines of 78 space-padded code page 857 characters,
// the cursor and window over them, and the whole-line operations. The editor,
// the assemblers, the listing writer and the trace screen read it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tz {

inline constexpr int kMaxLines = 839;
inline constexpr int kLineWidth = 78;
inline constexpr int kSourceBufferSize = 65500;

// Field columns of an assembly source line.
inline constexpr int kLabelColumn = 0;
inline constexpr int kMnemonicColumn = 9;
inline constexpr int kOperandColumn = 15;
inline constexpr int kCommentColumn = 36;

// The marks of "no block" (start after end, so no line is inside).
inline constexpr int16_t kNoBlockStart = -3;
inline constexpr int16_t kNoBlockEnd = -5;

struct SourceText {
  std::array<char, kSourceBufferSize> bytes;  // line i at i * kLineWidth
  int16_t lineCount = 1;
  int16_t topLine = 0;
  int16_t cursorLine = 0;
  int16_t cursorColumn = 0;
  bool textModified = false;
  bool skipNextRedraw = false;
  // Marked block: line L is inside when blockStart <= L <= blockEnd.
  int16_t blockStart = kNoBlockStart;
  int16_t blockEnd = kNoBlockEnd;

  SourceText() { bytes.fill(' '); }
  char* Line(int i) { return bytes.data() + i * kLineWidth; }
  const char* Line(int i) const { return bytes.data() + i * kLineWidth; }
  bool IsCommentLine(int i) const { return Line(i)[0] == '*'; }
  bool InBlock(int i) const { return blockStart <= i && i <= blockEnd; }
};

struct ErrorList;

// The separator column that ends the field holding column (78 past the comment).
int NextFieldEnd(int column);
// The separator column before the field holding column, or -1.
int PrevFieldEnd(int column);

// Whole-line operations. Each replaces the error list by the single "lines
// moved" record, since earlier error positions no longer fit the text.
void InsertLine(SourceText& t, ErrorList& errors, int at);
void RemoveLine(SourceText& t, ErrorList& errors, int at);
void InsertLines(SourceText& t, ErrorList& errors, int at, int n, const char* source);
void RemoveLines(SourceText& t, ErrorList& errors, int first, int last);

}  // namespace tz
