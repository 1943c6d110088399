/*
 * Colours a line's cells first and then writes its characters, while a redraw puts line top on
 * screen row 2 and blanks whatever rows the text leaves over.
 */
#include "kit/text_view.h"

#include "core/buffer.h"
#include "kit/screen.h"

namespace tz {

void DrawTextLine(Screen& s, const SourceText& t, int row, int line) {
  const Palette& p = s.pal;
  // Tested first, so a comment line inside the block takes the block colour.
  if (t.InBlock(line)) {
    for (int c = 0; c < kLineWidth; ++c) SetAttr(s, row, c + 1, kBlockAttr);
  } else if (t.IsCommentLine(line)) {
    for (int c = 0; c < kLineWidth; ++c) SetAttr(s, row, c + 1, p.CommentField);
  } else {
    for (int c = 0; c < kLineWidth; ++c) {
      uint8_t a = c < 8     ? p.LabelField
                  : c == 8  ? p.FieldSeparator
                  : c < 14  ? p.MnemonicField
                  : c == 14 ? p.FieldSeparator
                  : c < 35  ? p.OperandField
                  : c == 35 ? p.FieldSeparator
                            : p.CommentField;
      SetAttr(s, row, c + 1, a);
    }
  }
  PutChars(s, row, 1, t.Line(line), kLineWidth);
}

void RedrawText(Screen& s, SourceText& t, int top) {
  // Done before the skip test, so even a skipped redraw limits blockEnd: with 10 lines, 9 or more
  // becomes 8.
  if (t.blockEnd >= t.lineCount - 1) t.blockEnd = static_cast<int16_t>(t.lineCount - 2);
  if (t.skipNextRedraw) {
    t.skipNextRedraw = false;
    return;
  }
  int r = 2;
  // With lastRow 24 this fills rows 2 to 22; r carries over to the blanking loop.
  for (; r < s.lastRow - 1 && top + r - 2 < t.lineCount; ++r) DrawTextLine(s, t, r, top + r - 2);
  for (; r <= s.lastRow - 2; ++r) FillCells(s, r, 1, kLineWidth, ' ', s.pal.MnemonicField);
}

}  // namespace tz
