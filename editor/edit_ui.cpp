/*
 * Carries out the editor's keys on the shared source text: typing, deleting, cursor motions, block
 * marking, the clipboard and arranging in columns. The text is a run of fixed-width lines, so
 * blocks are copied and moved as plain memory. The cursor, the block marks and the modified flag
 * live in the text itself; the clipboard, the hidden marks and the insert mode live in the edit
 * state. Functions that change lines keep the marks in step and redraw, while plain motions only
 * set the cursor. A block runs from blockStart to blockEnd inclusive and counts only when
 * ValidBlock accepts it.
 */
#include "editor/edit_ui.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/columns.h"
#include "core/core.h"
#include "core/source_file.h"
#include "kit/kit.h"
#include "kit/text_view.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "text/texts.h"

namespace tz {

namespace {

constexpr int kLastColumn = kLineWidth - 1;  // 77

int16_t S16(int v) {
  return static_cast<int16_t>(v);
}

// Lines of a page: the text area's rows less one.
int PageLength(const EditorView& ed) {
  return ed.kit.screen.lastRow - 4;
}

bool IsBlankLine(const char* line) {
  for (int i = 0; i < kLineWidth; ++i) {
    if (line[i] != ' ') return false;
  }
  return true;
}

void Redraw(const EditorView& ed) {
  RedrawText(ed.kit.screen, ed.core.text, ed.core.text.topLine);
}

// The text area begins on screen row 2, so the top line is drawn there.
void RedrawCursorLine(const EditorView& ed) {
  const SourceText& t = ed.core.text;
  DrawTextLine(ed.kit.screen, ed.core.text, t.cursorLine - t.topLine + 2, t.cursorLine);
}

void ClearBlock(SourceText& t) {
  t.blockStart = kNoBlockStart;
  t.blockEnd = kNoBlockEnd;
}

bool ValidBlock(const SourceText& t) {
  return t.blockStart >= 0 && t.blockStart <= t.blockEnd;
}

// Removes line x, keeping the block marks on their lines.
void RemoveLineWithMarks(const EditorView& ed, int x) {
  SourceText& t = ed.core.text;
  if (t.lineCount > 1) {
    if (x < t.blockStart) {
      --t.blockStart;
      --t.blockEnd;
    } else if (x <= t.blockEnd) {
      --t.blockEnd;
    }
  }
  RemoveLine(t, ed.core.errors, x);
}

// Closes the gap at the cursor column within its field (the whole line on a
// comment line); the field's last column becomes a space.
void DeleteInField(const EditorView& ed) {
  SourceText& t = ed.core.text;
  char* line = t.Line(t.cursorLine);
  const int c = t.cursorColumn;
  int f = t.IsCommentLine(t.cursorLine) ? kLastColumn : NextFieldEnd(c);
  // The end of the last field is reported as the line width, one past the last character, and must
  // be pulled back before line[f] is written.
  if (f == kLineWidth) f = kLastColumn;
  if (f > c) std::memmove(line + c, line + c + 1, static_cast<size_t>(f - c));
  line[f] = ' ';
  RedrawCursorLine(ed);
}

// Copies the block's lines into the clipboard; false when there is no valid
// block or no memory for them.
bool CopyBlockToClipboard(const EditorView& ed) {
  SourceText& t = ed.core.text;
  EditState& e = ed.edit;
  if (!ValidBlock(t)) return false;
  const int n = t.blockEnd - t.blockStart + 1;
  // The old clipboard is replaced only once the new buffer exists. If the allocation fails, both
  // the count and the buffer are emptied, so that a later paste finds nothing instead of a count
  // without lines behind it.
  e.clipboardLines = S16(n);
  try {
    std::vector<char>(static_cast<size_t>(n) * kLineWidth).swap(e.clipboard);
  } catch (const std::bad_alloc&) {
    MessageBox(ed.kit, text::kNoMemoryForBlock);
    e.clipboardLines = 0;
    std::vector<char>().swap(e.clipboard);
    return false;
  }
  std::memcpy(e.clipboard.data(), t.Line(t.blockStart), e.clipboard.size());
  return true;
}

// Motions -------------------------------------------------------------------

void NextWord(SourceText& t) {
  const char* line = t.Line(t.cursorLine);
  int c = t.cursorColumn;
  while (c < kLineWidth && line[c] != ' ') ++c;
  while (c < kLineWidth && line[c] == ' ') ++c;
  while (c >= kLineWidth) {
    if (t.cursorLine + 1 >= t.lineCount) return;
    ++t.cursorLine;
    t.cursorColumn = 0;
    line = t.Line(t.cursorLine);
    if (line[0] != ' ') return;
    c = 0;
    while (c < kLineWidth && line[c] == ' ') ++c;
  }
  t.cursorColumn = S16(c);
}

// Searches leftwards from the column before the cursor, first over spaces and then over the word,
// so from inside a word it reaches that word's start and from a start the word before. A line with
// nothing to the left of the cursor gives column 0; the search does not go on to the line above.
void PreviousWord(SourceText& t) {
  if (t.cursorColumn == 0) {
    if (t.cursorLine == 0) return;
    --t.cursorLine;
    t.cursorColumn = kLastColumn;
  }
  const char* line = t.Line(t.cursorLine);
  int c = t.cursorColumn - 1;
  while (c >= 0 && line[c] == ' ') --c;
  while (c >= 0 && line[c] != ' ') --c;
  t.cursorColumn = S16(c + 1);
}

void NextField(SourceText& t) {
  int c = NextFieldEnd(t.cursorColumn) + 1;
  // NextFieldEnd gives 78 in the comment field, so c is 79 there and the cursor goes to the start
  // of the next line, or to the start of the comment field if this is the last line.
  if (c > kLineWidth) {  // from the comment field
    if (t.cursorLine < t.lineCount - 1) {
      ++t.cursorLine;
      c = 0;
    } else {
      c = kCommentColumn;
    }
  }
  t.cursorColumn = S16(c);
}

void PreviousField(SourceText& t) {
  if (t.cursorColumn == 0) {
    if (t.cursorLine == 0) return;
    --t.cursorLine;
    t.cursorColumn = kCommentColumn;
    return;
  }
  t.cursorColumn = S16(PrevFieldEnd(t.cursorColumn - 1) + 1);
}

// Block marking with Shift. When extending downward the cursor stands on the
// line below the block, when extending upward on the block's first line; the
// first two cases recognise those positions.
enum class BlockEdge { kAtStart, kJustBelow, kElsewhere };

BlockEdge EdgeOf(const SourceText& t) {
  if (t.cursorLine == t.blockStart) return BlockEdge::kAtStart;
  if (t.cursorLine - 1 == t.blockEnd) return BlockEdge::kJustBelow;
  return BlockEdge::kElsewhere;
}

void SetBlock(SourceText& t, int s, int e) {
  t.blockStart = S16(s);
  t.blockEnd = S16(e);
}

void ClearIfEmpty(const EditorView& ed) {
  const SourceText& t = ed.core.text;
  if (t.blockStart > t.blockEnd) ClearBlockAndHidden(ed);
}

void ShiftUp(const EditorView& ed) {
  SourceText& t = ed.core.text;
  if (t.cursorLine == 0) return;
  switch (EdgeOf(t)) {
    case BlockEdge::kAtStart:
      --t.blockStart;
      ClearIfEmpty(ed);
      break;
    case BlockEdge::kJustBelow:
      --t.blockEnd;
      ClearIfEmpty(ed);
      break;
    case BlockEdge::kElsewhere:
      SetBlock(t, t.cursorLine - 1, t.cursorLine - 1);
      break;
  }
  --t.cursorLine;
}

void ShiftDown(const EditorView& ed) {
  SourceText& t = ed.core.text;
  if (t.cursorLine >= t.lineCount - 1) return;
  switch (EdgeOf(t)) {
    case BlockEdge::kAtStart:
      ++t.blockStart;
      ClearIfEmpty(ed);
      break;
    case BlockEdge::kJustBelow:
      ++t.blockEnd;
      ClearIfEmpty(ed);
      break;
    case BlockEdge::kElsewhere:
      SetBlock(t, t.cursorLine, t.cursorLine);
      break;
  }
  ++t.cursorLine;
}

// The start and the end of the block are the fixed and the moving edge, depending on where the
// cursor stands. When the moving edge passes the fixed one, the block turns over to the other side
// of it.
void ShiftPageUp(const EditorView& ed) {
  SourceText& t = ed.core.text;
  const int p = PageLength(ed);
  const int s = t.blockStart, e = t.blockEnd, l = t.cursorLine;
  switch (EdgeOf(t)) {
    case BlockEdge::kAtStart: {
      const int ns = std::max(s - p, 0);
      if (ns > e) {
        SetBlock(t, e, ns - 1);
      } else {
        SetBlock(t, ns, e);
      }
      break;
    }
    case BlockEdge::kJustBelow: {
      const int ne = std::max(e - p, -1);
      if (s > ne) {
        SetBlock(t, ne + 1, s - 1);
      } else {
        SetBlock(t, s, ne);
      }
      break;
    }
    case BlockEdge::kElsewhere:
      SetBlock(t, std::max(l - p, 0), l);
      break;
  }
  t.cursorLine = S16(std::max(l - p, 0));
}

void ShiftPageDown(const EditorView& ed) {
  SourceText& t = ed.core.text;
  const int p = PageLength(ed);
  const int last = t.lineCount - 1;
  const int s = t.blockStart, e = t.blockEnd, l = t.cursorLine;
  switch (EdgeOf(t)) {
    case BlockEdge::kAtStart: {
      // With a page of 20, a block on 30 to 34 and the cursor on 30, ns is 50, so the block
      // becomes 35 to 49 and the cursor lands on 50, just below it.
      const int ns = std::min(s + p, last);
      if (ns > e) {
        SetBlock(t, e + 1, ns - 1);
      } else {
        SetBlock(t, ns, e);
      }
      break;
    }
    case BlockEdge::kJustBelow: {
      const int ne = std::min(e + p, last);
      if (s > ne) {
        SetBlock(t, ne + 1, s);
      } else {
        SetBlock(t, s, ne);
      }
      break;
    }
    case BlockEdge::kElsewhere: {
      const int ne = std::min(l + p - 1, last - 1);
      if (l > ne) {
        // On the last line nothing is passed over: no block, and no marks
        // left from before the key for the next Shift key to extend.
        ClearBlockAndHidden(ed);
      } else {
        SetBlock(t, l, ne);
      }
      break;
    }
  }
  t.cursorLine = S16(std::min(l + p, last));
}

void ShiftTextStart(const EditorView& ed) {
  SourceText& t = ed.core.text;
  switch (EdgeOf(t)) {
    case BlockEdge::kAtStart:
      t.blockStart = 0;
      break;
    case BlockEdge::kJustBelow:
      SetBlock(t, 0, t.blockStart - 1);
      break;
    case BlockEdge::kElsewhere:
      SetBlock(t, 0, t.cursorLine - 1);
      t.cursorColumn = 0;
      break;
  }
  t.cursorLine = 0;
}

// From the first line of a block the lines after it are marked instead, up to the end of the text.
// The last line belongs to the block here, although the cursor stands on it.
void ShiftTextEnd(const EditorView& ed) {
  SourceText& t = ed.core.text;
  const int last = t.lineCount - 1;
  switch (EdgeOf(t)) {
    case BlockEdge::kAtStart:
      SetBlock(t, t.blockEnd + 1, last);
      break;
    case BlockEdge::kJustBelow:
      t.blockEnd = S16(last);
      break;
    case BlockEdge::kElsewhere:
      SetBlock(t, t.cursorLine, last);
      t.cursorColumn = S16(LineEnd(t.Line(last)));
      break;
  }
  t.cursorLine = S16(last);
}

// True when the key was a block-marking key and has been handled.
bool ShiftMotion(const EditorView& ed, uint8_t sc) {
  // Keys not listed here return false, and EditMotion then treats them as plain motions even with
  // Shift held.
  switch (sc) {
    case scan::kUp:
      ShiftUp(ed);
      break;
    case scan::kDown:
      ShiftDown(ed);
      break;
    case scan::kPgUp:
      ShiftPageUp(ed);
      break;
    case scan::kPgDn:
      ShiftPageDown(ed);
      break;
    case scan::kCtrlPgUp:
      ShiftTextStart(ed);
      break;
    case scan::kCtrlPgDn:
      ShiftTextEnd(ed);
      break;
    default:
      return false;
  }
  Redraw(ed);
  return true;
}

}  // namespace

// The hidden marks are line numbers too, so they are dropped with the visible ones when lines are
// removed or moved.
void ClearBlockAndHidden(const EditorView& ed) {
  ClearBlock(ed.core.text);
  ed.edit.hiddenBlockStart = kNoBlockStart;
  ed.edit.hiddenBlockEnd = kNoBlockEnd;
}

// Gives the column after the last character that is not a space: 0 for a blank line, 10 when the
// text ends in column 9. A full line gives 77, because the cursor has no column beyond it.
int LineEnd(const char* line) {
  int e = kLineWidth;
  while (e > 0 && line[e - 1] == ' ') --e;
  return std::min(e, kLastColumn);
}

void EditTypeChar(const EditorView& ed, uint8_t ch) {
  SourceText& t = ed.core.text;
  char* line = t.Line(t.cursorLine);
  const int c = t.cursorColumn;
  if (ed.edit.insertMode) {
    // A * typed in column 0 turns the line into a comment line, so the whole line shifts already
    // for that character, without regard to fields.
    if (t.IsCommentLine(t.cursorLine) || (c == 0 && ch == '*')) {
      std::memmove(line + c + 1, line + c, static_cast<size_t>(kLastColumn - c));
    } else {
      // Text never crosses into the next field; on a separator nothing moves.
      const int e = NextFieldEnd(c);
      // The field's last character is lost: with c at 10 and the field's end at 14, columns 10 to
      // 12 move to 11 to 13 and the separator in 14 stays.
      if (e > c + 1) std::memmove(line + c + 1, line + c, static_cast<size_t>(e - 1 - c));
    }
  }
  line[c] = static_cast<char>(ch);
  t.textModified = true;
  RedrawCursorLine(ed);
  // The character has been stored, but the cursor cannot advance, so the next one typed replaces
  // it.
  if (c == kLastColumn) {
    Beep(ed.kit.screen);
  } else {
    ++t.cursorColumn;
  }
}

void EditToggleInsert(const EditorView& ed) {
  ed.edit.insertMode = !ed.edit.insertMode;
  SetCursorShape(ed.kit.screen, ed.edit.insertMode);
}

void EditDelete(const EditorView& ed) {
  SourceText& t = ed.core.text;
  t.textModified = true;
  if (IsBlankLine(t.Line(t.cursorLine))) {
    RemoveLineWithMarks(ed, t.cursorLine);
    Redraw(ed);
    return;
  }
  DeleteInField(ed);
}

// Within a line this deletes the character to the left, inside that character's field. In column 0
// it removes a blank line, either the cursor's own or the one above; two lines that both hold text
// are not joined.
void EditBackspace(const EditorView& ed) {
  SourceText& t = ed.core.text;
  t.textModified = true;
  const int l = t.cursorLine;
  if (t.cursorColumn > 0) {
    --t.cursorColumn;
    DeleteInField(ed);
    return;
  }
  if (IsBlankLine(t.Line(l))) {
    RemoveLineWithMarks(ed, l);
    if (l > 0) {
      t.cursorLine = S16(l - 1);
      t.cursorColumn = S16(LineEnd(t.Line(l - 1)));
    }
    Redraw(ed);
    return;
  }
  if (l == 0) return;
  if (IsBlankLine(t.Line(l - 1))) {
    // Removing the line above moves the cursor's line up by one, so the cursor follows its text.
    RemoveLineWithMarks(ed, l - 1);
    t.cursorLine = S16(l - 1);
    t.cursorColumn = 0;
    Redraw(ed);
    return;
  }
  if (l - 1 > 0) {
    t.cursorLine = S16(l - 1);
    t.cursorColumn = S16(LineEnd(t.Line(l - 1)));
  }
}

void EditEnter(const EditorView& ed) {
  SourceText& t = ed.core.text;
  if (t.lineCount >= kMaxLines) return;
  const int l = t.cursorLine;
  if (l < t.blockStart) {
    ++t.blockStart;
    ++t.blockEnd;
  } else if (l <= t.blockEnd) {
    ++t.blockEnd;
  }
  if (t.cursorColumn != 0) {
    // The new line goes below; the cursor starts it in the mnemonic field.
    const bool comment = t.IsCommentLine(l);
    t.cursorLine = S16(l + 1);
    t.cursorColumn = comment ? 0 : kMnemonicColumn;
    InsertLine(t, ed.core.errors, t.cursorLine);
  } else {
    // The new blank line goes above; the cursor stays on its text.
    InsertLine(t, ed.core.errors, l);
    t.cursorLine = S16(l + 1);
  }
  Redraw(ed);
  t.textModified = true;
}

void EditTab(const EditorView& ed) {
  NextField(ed.core.text);
}

// Shift with a marking key is handled completely by ShiftMotion, redraw included. The motions
// below change only the cursor and leave topLine alone, so the view is not scrolled here.
void EditMotion(const EditorView& ed, uint8_t sc, bool shift) {
  if (shift && ShiftMotion(ed, sc)) return;
  SourceText& t = ed.core.text;
  const int p = PageLength(ed);
  const int last = t.lineCount - 1;
  switch (sc) {
    case scan::kLeft:
      if (t.cursorColumn > 0) --t.cursorColumn;
      break;
    case scan::kRight:
      if (t.cursorColumn < kLastColumn) ++t.cursorColumn;
      break;
    case scan::kUp:
      if (t.cursorLine > 0) --t.cursorLine;
      break;
    case scan::kDown:
      if (t.cursorLine < last) ++t.cursorLine;
      break;
    case scan::kPgUp:
      t.cursorLine = S16(std::max(t.cursorLine - p, 0));
      break;
    case scan::kPgDn:
      t.cursorLine = S16(std::min(t.cursorLine + p, last));
      break;
    case scan::kHome:
      t.cursorColumn = 0;
      break;
    case scan::kEnd:
      t.cursorColumn = S16(LineEnd(t.Line(t.cursorLine)));
      break;
    case scan::kCtrlHome:
      t.cursorLine = t.topLine;
      break;
    case scan::kCtrlEnd:
      // A page is one less than the rows shown, so this is the bottom row, or the last line of a
      // shorter text.
      t.cursorLine = S16(std::min(t.topLine + p, last));
      break;
    case scan::kCtrlPgUp:
      t.cursorLine = 0;
      t.cursorColumn = 0;
      break;
    case scan::kCtrlPgDn:
      t.cursorLine = S16(last);
      t.cursorColumn = S16(LineEnd(t.Line(last)));
      break;
    case scan::kCtrlRight:
      NextWord(t);
      break;
    case scan::kCtrlLeft:
      PreviousWord(t);
      break;
    case scan::kShiftTab:
      PreviousField(t);
      break;
    default:
      break;
  }
}

void EditCtrlK(const EditorView& ed) {
  uint8_t key = ReadKey(ed.kit, kHelpNone);
  if (key == 0) {
    ReadKey(ed.kit, kHelpNone);  // an extended key is read whole and ignored
    return;
  }
  key = ToUpperTr(ed.core.letters, key);
  SourceText& t = ed.core.text;
  EditState& e = ed.edit;
  const int l = t.cursorLine;
  // The letter or its control key: B or Ctrl-B, and so on.
  auto is = [key](char letter) { return key == letter || key == letter - 'A' + 1; };
  if (is('B')) {
    t.blockStart = S16(l);
    if (t.blockEnd < 0) t.blockEnd = S16(l - 1);
    Redraw(ed);
  } else if (is('K')) {
    t.blockEnd = S16(l - 1);
    if (t.blockStart < 0) t.blockStart = S16(l);
    Redraw(ed);
  } else if (is('L')) {
    SetBlock(t, l, l);
    Redraw(ed);
  } else if (is('H')) {
    // The same key hides and shows: with no start marked and a hidden block at hand the marks come
    // back, otherwise the present marks are put away.
    if (t.blockStart < 0 && e.hiddenBlockStart >= 0) {
      SetBlock(t, e.hiddenBlockStart, e.hiddenBlockEnd);
    } else {
      e.hiddenBlockStart = t.blockStart;
      e.hiddenBlockEnd = t.blockEnd;
      ClearBlock(t);
    }
    Redraw(ed);
  } else if (is('C')) {
    EditCopy(ed);
    EditPaste(ed);
  } else if (is('V')) {
    if (!ValidBlock(t) || (t.blockStart <= l && l <= t.blockEnd)) return;
    // The clipboard gets the block, as a cut gives it; without memory for it
    // nothing moves.
    if (!CopyBlockToClipboard(ed)) return;
    // A move needs no room: the lines change places within the text, so it
    // completes in a full text too.
    const int first = t.blockStart, last = t.blockEnd, n = last - first + 1;
    // The rotation brings the block to the cursor line and closes the gap. With the cursor on 2
    // and a block on 5 to 6 the order becomes 5, 6, 2, 3, 4 and the block starts at 2. With the
    // cursor on 6 and a block on 2 to 3 it becomes 4, 5, 2, 3; the block starts at 6 - 2 = 4, just
    // above the line the cursor was on.
    int to;
    if (l < first) {
      std::rotate(t.Line(l), t.Line(first), t.Line(last + 1));
      to = l;
    } else {
      std::rotate(t.Line(first), t.Line(last + 1), t.Line(l));
      to = l - n;
    }
    SetSingleError(ed.core.errors, kErrLinesMoved);
    ClearBlockAndHidden(ed);
    t.cursorLine = S16(to);
    SetBlock(t, to, to + n - 1);
    Redraw(ed);
    t.textModified = true;
  } else if (is('Y')) {
    EditDeleteBlock(ed);
  }
}

void EditCut(const EditorView& ed) {
  SourceText& t = ed.core.text;
  // The lines are removed only once the clipboard holds them, so a failed allocation loses no
  // text.
  if (!CopyBlockToClipboard(ed)) return;
  RemoveLines(t, ed.core.errors, t.blockStart, t.blockEnd);
  ClearBlockAndHidden(ed);
  Redraw(ed);
  t.textModified = true;
}

void EditCopy(const EditorView& ed) {
  CopyBlockToClipboard(ed);
}

bool EditPaste(const EditorView& ed) {
  SourceText& t = ed.core.text;
  const EditState& e = ed.edit;
  const int n = e.clipboardLines;
  // Both checks come before the marks are set, so a refused paste leaves the text and the block as
  // they were.
  if (n <= 0 || t.lineCount + n >= kMaxLines) return false;
  // InsertLines is handed only a pointer and a count, so the buffer must really hold n full lines.
  if (e.clipboard.size() < static_cast<size_t>(n) * kLineWidth) return false;
  const int l = t.cursorLine;
  // The pasted lines become the block, with the cursor on the first of them, so a Shift key can
  // extend it.
  SetBlock(t, l, l + n - 1);
  InsertLines(t, ed.core.errors, l, n, e.clipboard.data());
  Redraw(ed);
  t.textModified = true;
  return true;
}

// Works on the valid block, or on the whole text without one. Each line is compared with its copy
// from before, so text that is already arranged is not marked as modified, and lines that do not
// fit give one message at the end instead of one each.
void EditArrangeColumns(const EditorView& ed) {
  SourceText& t = ed.core.text;
  const bool block = ValidBlock(t);
  const int first = block ? t.blockStart : 0;
  const int last = block ? std::min<int>(t.blockEnd, t.lineCount - 1) : t.lineCount - 1;
  bool changed = false;
  bool unfit = false;
  for (int l = first; l <= last; ++l) {
    char before[kLineWidth];
    std::memcpy(before, t.Line(l), kLineWidth);
    if (!ArrangeInColumns(t.Line(l), kLineWidth)) unfit = true;
    changed = changed || std::memcmp(before, t.Line(l), kLineWidth) != 0;
  }
  if (changed) t.textModified = true;
  Redraw(ed);
  if (unfit) MessageBox(ed.kit, text::kArrangeDidNotFit);
}

void EditDeleteBlock(const EditorView& ed) {
  SourceText& t = ed.core.text;
  if (!ValidBlock(t)) return;
  // The cursor takes the block's first line before the lines go, while the marks still hold it.
  // Unlike a cut, this leaves the clipboard alone.
  t.cursorLine = t.blockStart;
  RemoveLines(t, ed.core.errors, t.blockStart, t.blockEnd);
  ClearBlockAndHidden(ed);
  Redraw(ed);
  t.textModified = true;
}

std::string BlockAsText(const EditorView& ed) {
  const SourceText& t = ed.core.text;
  if (!ValidBlock(t)) return {};
  // The block is copied into a text of its own, so that the formatter for whole source files can
  // be used on it unchanged.
  auto block = std::make_unique<SourceText>();
  const int n = t.blockEnd - t.blockStart + 1;
  std::memcpy(block->Line(0), t.Line(t.blockStart), static_cast<size_t>(n) * kLineWidth);
  block->lineCount = S16(n);
  SourceFileState asFile;  // UTF-8 with LF, as a new file
  return FormatSourceBytes(*block, asFile);
}

bool EditPasteText(const EditorView& ed, std::string_view bytes) {
  if (bytes.empty()) return false;
  // The bytes are parsed into a separate text first, because only then is the number of lines
  // known; if they do not fit, the edited text is untouched. The editor's own clipboard is not
  // involved, and the load report is not passed on.
  auto pasted = std::make_unique<SourceText>();
  SourceFileState asFile;
  SourceLoadReport report;
  ParseSourceBytes(bytes, *pasted, asFile, report);
  SourceText& t = ed.core.text;
  const int n = pasted->lineCount;
  if (t.lineCount + n >= kMaxLines) return false;
  const int l = t.cursorLine;
  SetBlock(t, l, l + n - 1);
  InsertLines(t, ed.core.errors, l, n, pasted->Line(0));
  Redraw(ed);
  t.textModified = true;
  return true;
}

}  // namespace tz
