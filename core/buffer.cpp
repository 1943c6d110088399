/*
 * Finds field borders within a source line and inserts or removes whole lines in the fixed buffer.
 * The line operations test their range first and change nothing when it does not fit, then shift
 * the tail and adjust lineCount.
 */
#include "core/buffer.h"

#include "core/errors.h"

namespace tz {

int NextFieldEnd(int column) {
  // Columns 8, 14 and 35 separate the fields: column 9 gives 14, column 36 gives 78.
  if (column < 9) return 8;
  if (column < 15) return 14;
  if (column < 36) return 35;
  return kLineWidth;
}

int PrevFieldEnd(int column) {
  if (column > 35) return 35;
  if (column > 14) return 14;
  if (column > 8) return 8;
  return -1;
}

static void MoveLines(SourceText& t, int to, int from, int count) {
  if (count <= 0) return;
  // Source and target overlap when the tail is longer than the shift, so memmove is needed.
  std::memmove(t.Line(to), t.Line(from), static_cast<size_t>(count) * kLineWidth);
}

void InsertLine(SourceText& t, ErrorList& errors, int at) {
  if (t.lineCount >= kMaxLines || at < 0 || at > t.lineCount) return;
  MoveLines(t, at + 1, at, t.lineCount - at);
  ++t.lineCount;
  std::memset(t.Line(at), ' ', kLineWidth);
  SetSingleError(errors, kErrLinesMoved);
}

void RemoveLine(SourceText& t, ErrorList& errors, int at) {
  if (at < 0 || at >= t.lineCount) return;
  MoveLines(t, at, at + 1, t.lineCount - at - 1);
  if (t.lineCount > 1) {
    --t.lineCount;
    SetSingleError(errors, kErrLinesMoved);
  }
}

void InsertLines(SourceText& t, ErrorList& errors, int at, int n, const char* source) {
  if (n <= 0 || at < 0 || at > t.lineCount || t.lineCount + n > kMaxLines) return;
  MoveLines(t, at + n, at, t.lineCount - at);
  // The source must hold n full lines of 78 characters and lie outside the text's own buffer.
  std::memcpy(t.Line(at), source, static_cast<size_t>(n) * kLineWidth);
  t.lineCount = static_cast<int16_t>(t.lineCount + n);
  SetSingleError(errors, kErrLinesMoved);
}

void RemoveLines(SourceText& t, ErrorList& errors, int first, int last) {
  if (first < 0 || last < first || last >= t.lineCount) return;
  int n = last - first + 1;
  MoveLines(t, first, last + 1, t.lineCount - last - 1);
  t.lineCount = static_cast<int16_t>(t.lineCount - n);
  if (t.lineCount < 1) {  // the text always keeps one line
    t.lineCount = 1;
    std::memset(t.Line(0), ' ', kLineWidth);
  }
  SetSingleError(errors, kErrLinesMoved);
}

}  // namespace tz
