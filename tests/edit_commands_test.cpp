// Editing commands and block marking, driven through the editor loop with
// scripted keys: one table row per behaviour.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "app/editor_screen.h"
#include "editor/edit_ui.h"
#include "tests/support/harness.h"

namespace tz {
namespace {

using Keys = std::vector<KeyEvent>;
// A plain key carries its character and no scan code. Control keys go in this way too: 8 is
// Backspace, 9 Tab and 13 Enter.
KeyEvent Ch(uint8_t c) {
  return KeyEvent{c, 0, false};
}
// An extended key has a zero character and is told by its scan code; the shift flag separates
// Shift-Down from Down.
KeyEvent Ex(uint8_t sc, bool shift = false) {
  return KeyEvent{0, sc, shift};
}
// The text is converted to the editor's code page first, so a Turkish letter becomes one key event
// instead of one for each of its UTF-8 bytes.
Keys Str(const std::string& s) {
  Keys k;
  for (char c : Cp(s)) k.push_back(Ch(static_cast<uint8_t>(c)));
  return k;
}
// Lets a table row join key sequences. A bare braced list cannot stand beside the plus sign, so
// such operands are written as Keys{...}.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys Repeat(const Keys& k, int n) {
  Keys out;
  for (int i = 0; i < n; ++i) out = out + k;
  return out;
}
// Ctrl with a letter gives the letter's place in the alphabet, and K is the 11th. The same code
// therefore also serves as the second key of the Ctrl-K K command.
constexpr uint8_t kCtrlK = 11;

// The lines L0, L1 and so on are all different, so after a move or a cut the text of a line tells
// where it came from.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("L" + std::to_string(i));
  return v;
}

// Numbered(n) with lines first..last moved before line to.
std::vector<std::string> MovedLines(int n, int first, int last, int to) {
  std::vector<std::string> v = Numbered(n);
  std::vector<std::string> block(v.begin() + first, v.begin() + last + 1);
  v.erase(v.begin() + first, v.begin() + last + 1);
  const int at = to > last ? to - (last - first + 1) : to;
  v.insert(v.begin() + at, block.begin(), block.end());
  return v;
}

void SetLines(Workbench& wb, const std::vector<std::string>& lines) {
  SourceText& t = wb.core.text;
  // Lines have a fixed width and are padded with blanks, so the buffer is blanked first and the
  // bytes are copied in without a terminator. A line must fit in kLineWidth, as nothing here cuts
  // it. An empty list still gives one blank line.
  t.bytes.fill(' ');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string cp = Cp(lines[i]);
    std::memcpy(t.Line(static_cast<int>(i)), cp.data(), cp.size());
  }
  t.lineCount = static_cast<int16_t>(lines.empty() ? 1 : lines.size());
}

std::string LineText(const Workbench& wb, int i) {
  std::string s(wb.core.text.Line(i), kLineWidth);
  // On a line of blanks nothing is found and npos + 1 wraps to 0, so the whole string is erased
  // and the result is empty. The text stays in the editor's code page; expected strings with
  // Turkish letters have to go through Cp before comparing.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The rows of the table fill these members by position, so a new member belongs at the end with a
// default; placed earlier, it would shift the values of the existing rows.
struct EditCase {
  const char* what;
  std::vector<std::string> before;
  // Line and column count from zero and refer to the text, not to the screen.
  int line, col;
  Keys keys;
  std::vector<std::string> after;  // empty: the text is not checked
  int afterLine, afterCol;
  int blockStart = -3, blockEnd = -5;  // before
  int afterStart = -3, afterEnd = -5;  // after
  bool insertMode = true;
  // Serves the row with 839 lines, whose text is not listed; at -1 the count is not checked.
  int afterCount = -1;  // line count after, when the lines are not listed
};

// A case shows as its description.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.what;
}

class EditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTable, GivesTheTextCursorAndBlock) {
  const EditCase& c = GetParam();
  Harness h;
  Workbench& wb = *h.wb;
  wb.showAboutAtStart = false;
  SetLines(wb, c.before);
  SourceText& t = wb.core.text;
  t.cursorLine = static_cast<int16_t>(c.line);
  t.cursorColumn = static_cast<int16_t>(c.col);
  t.topLine = static_cast<int16_t>(c.line > 10 ? c.line - 10 : 0);
  t.blockStart = static_cast<int16_t>(c.blockStart);
  t.blockEnd = static_cast<int16_t>(c.blockEnd);
  wb.edit.insertMode = c.insertMode;
  // The keys go in before the loop starts, and the run ends once they are used up.
  for (const KeyEvent& k : c.keys) h.term.keys.push_back(k);
  h.Run([](Workbench& w) { RunEditor(w); });  // the loop also pulls the cursor back
  SCOPED_TRACE(c.what);
  if (!c.after.empty()) {
    // The count is asserted and not just expected, so the loop below compares lines only when the
    // text has the length the row lists. A row that expects an empty text has to say so with one
    // empty line, because an empty list switches this check off.
    ASSERT_EQ(t.lineCount, static_cast<int>(c.after.size()));
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(LineText(wb, static_cast<int>(i)), Cp(c.after[i])) << "line " << i;
    }
  }
  if (c.afterCount >= 0) {
    EXPECT_EQ(t.lineCount, c.afterCount);
  }
  EXPECT_EQ(t.cursorLine, c.afterLine);
  EXPECT_EQ(t.cursorColumn, c.afterCol);
  EXPECT_EQ(t.blockStart, c.afterStart);
  EXPECT_EQ(t.blockEnd, c.afterEnd);
}

// Takes the vector by value, so the caller's list stays as it was. The new line ends up at index
// at, and the former line there moves down by one.
std::vector<std::string> With(std::vector<std::string> v, int at, const std::string& line) {
  v.insert(v.begin() + at, line);
  return v;
}

const EditCase kCases[] = {
    // Typing.
    {"insert stays inside the label field",
     {"ABCDEFGH LDA"},
     0,
     2,
     Str("X"),
     {"ABXCDEFG LDA"},
     0,
     3},
    {"typing on a separator moves nothing",
     {"ABCDEFGH LDA"},
     0,
     8,
     Str("Z"),
     {"ABCDEFGHZLDA"},
     0,
     9},
    {"a star at column 0 shifts the whole line",
     {"ABC      LDA   #1"},
     0,
     0,
     Str("*"),
     {"*ABC      LDA   #1"},
     0,
     1},
    {"a comment line shifts to column 77", {"*ABCDEFGHIJ"}, 0, 3, Str("x"), {"*ABxCDEFGHIJ"}, 0, 4},
    {"overwrite mode replaces",
     {"ABCDEFGH LDA"},
     0,
     1,
     Str("xy"),
     {"AxyDEFGH LDA"},
     0,
     3,
     -3,
     -5,
     -3,
     -5,
     false},
    {"column 77 keeps the cursor and is typed over",
     {""},
     0,
     77,
     Str("ab"),
     {std::string(77, ' ') + "b"},
     0,
     77},
    {"Turkish letters are typed as code page 857", {""}, 0, 0, Str("ş"), {"ş"}, 0, 1},
    // Del and Backspace.
    {"Del closes the gap inside the field",
     {"ABCDEFGH LDA"},
     0,
     2,
     {Ex(scan::kDel)},
     {"ABDEFGH  LDA"},
     0,
     2},
    {"Del on a comment line pulls the whole line",
     {"*AB   CD"},
     0,
     1,
     {Ex(scan::kDel)},
     {"*B   CD"},
     0,
     1},
    {"Del removes a blank line", {"A", "", "B"}, 1, 4, {Ex(scan::kDel)}, {"A", "B"}, 1, 4},
    {"Del on a blank line above the block moves the marks",
     {"", "A", "B", "C"},
     0,
     0,
     {Ex(scan::kDel)},
     {"A", "B", "C"},
     0,
     0,
     1,
     2,
     0,
     1},
    {"Backspace deletes left within the field",
     {"ABCDEFGH LDA"},
     0,
     10,
     {Ch(8)},
     {"ABCDEFGH DA"},
     0,
     9},
    {"Backspace at column 0 of line 1 under text does nothing",
     {"AAA", "BBB"},
     1,
     0,
     {Ch(8)},
     {"AAA", "BBB"},
     1,
     0},
    {"Backspace at column 0 goes to the end of a line above",
     {"X", "AAA", "BBB"},
     2,
     0,
     {Ch(8)},
     {"X", "AAA", "BBB"},
     1,
     3},
    {"Backspace removes the blank line above", {"X", "", "BBB"}, 2, 0, {Ch(8)}, {"X", "BBB"}, 1, 0},
    {"Backspace on a blank line goes to the end of the line above",
     {"X", "AB", ""},
     2,
     0,
     {Ch(8)},
     {"X", "AB"},
     1,
     2},
    // Enter.
    {"Enter at column 0 opens a line above",
     Numbered(8),
     5,
     0,
     {Ch(13)},
     With(Numbered(8), 5, ""),
     6,
     0},
    {"Enter inside a line opens a line below in the mnemonic field",
     Numbered(8),
     5,
     4,
     {Ch(13)},
     With(Numbered(8), 6, ""),
     6,
     9},
    {"Enter on a comment line starts the new line at column 0",
     {"*NOTE"},
     0,
     3,
     {Ch(13)},
     {"*NOTE", ""},
     1,
     0},
    {"Enter above the block moves both marks",
     Numbered(6),
     1,
     0,
     {Ch(13)},
     With(Numbered(6), 1, ""),
     2,
     0,
     3,
     4,
     4,
     5},
    {"Enter inside the block grows it",
     Numbered(6),
     3,
     2,
     {Ch(13)},
     With(Numbered(6), 4, ""),
     4,
     9,
     2,
     4,
     2,
     5},
    {"Enter does nothing at 839 lines",
     Numbered(839),
     5,
     0,
     {Ch(13)},
     {},
     5,
     0,
     -3,
     -5,
     -3,
     -5,
     true,
     839},
    // Motions.
    {"Tab walks the fields, then to the next line", {"A", "B"}, 0, 3, Repeat({Ch(9)}, 4), {}, 1, 0},
    {"Tab from the comment field of the last line stays at 36",
     {"A", "B"},
     1,
     40,
     {Ch(9)},
     {},
     1,
     36},
    {"Shift-Tab goes to the field start, then the field before",
     {"A"},
     0,
     20,
     Repeat({Ex(scan::kShiftTab)}, 2),
     {},
     0,
     9},
    {"Shift-Tab at column 0 goes to the comment field above",
     {"A", "B"},
     1,
     0,
     {Ex(scan::kShiftTab)},
     {},
     0,
     36},
    {"Ctrl-Left finds a word that starts at column 1",
     {" WORD"},
     0,
     5,
     {Ex(scan::kCtrlLeft)},
     {},
     0,
     1},
    {"Ctrl-Left at column 0 goes to the last word above",
     {"AB  CDE", "X"},
     1,
     0,
     {Ex(scan::kCtrlLeft)},
     {},
     0,
     4},
    {"Ctrl-Right goes to the next word", {"AB  CDE"}, 0, 0, {Ex(scan::kCtrlRight)}, {}, 0, 4},
    {"Ctrl-Right passes over blank lines",
     {"AB", "", "", "   X"},
     0,
     0,
     {Ex(scan::kCtrlRight)},
     {},
     3,
     3},
    {"End goes past the last character", {"ABC   D"}, 0, 0, {Ex(scan::kEnd)}, {}, 0, 7},
    {"Ctrl-PgDn goes to the end of the text", {"A", "BCD"}, 0, 0, {Ex(scan::kCtrlPgDn)}, {}, 1, 3},
    {"PgDn stops at the last line", Numbered(30), 15, 0, {Ex(scan::kPgDn)}, {}, 29, 0},
    // Shift block marking.
    {"Shift-Down three times marks three lines",
     Numbered(20),
     10,
     0,
     Repeat({Ex(scan::kDown, true)}, 3),
     {},
     13,
     0,
     -3,
     -5,
     10,
     12},
    {"Shift-Up after that shrinks the block",
     Numbered(20),
     10,
     0,
     Repeat({Ex(scan::kDown, true)}, 3) + Keys{Ex(scan::kUp, true)},
     {},
     12,
     0,
     -3,
     -5,
     10,
     11},
    {"Shift-Up from outside marks the line above",
     Numbered(20),
     10,
     0,
     Repeat({Ex(scan::kUp, true)}, 2),
     {},
     8,
     0,
     -3,
     -5,
     8,
     9},
    {"Shift-Down back over a one-line block clears it",
     Numbered(20),
     10,
     0,
     {Ex(scan::kUp, true), Ex(scan::kDown, true)},
     {},
     10,
     0},
    {"Shift-Up on line 0 does nothing", Numbered(5), 0, 0, {Ex(scan::kUp, true)}, {}, 0, 0},
    {"Shift-Down on the last line does nothing",
     Numbered(5),
     4,
     0,
     {Ex(scan::kDown, true)},
     {},
     4,
     0},
    {"Shift-Ctrl-PgUp at the block start extends it to line 0",
     Numbered(20),
     10,
     3,
     {Ex(scan::kCtrlPgUp, true)},
     {},
     0,
     3,
     10,
     15,
     0,
     15},
    {"Shift-Ctrl-PgUp below the block flips it",
     Numbered(20),
     16,
     3,
     {Ex(scan::kCtrlPgUp, true)},
     {},
     0,
     3,
     10,
     15,
     0,
     9},
    {"Shift-Ctrl-PgUp elsewhere marks from the top",
     Numbered(20),
     5,
     3,
     {Ex(scan::kCtrlPgUp, true)},
     {},
     0,
     0,
     -3,
     -5,
     0,
     4},
    {"Shift-Ctrl-PgDn elsewhere marks to the end",
     {"A", "B", "C", "DD"},
     1,
     0,
     {Ex(scan::kCtrlPgDn, true)},
     {},
     3,
     2,
     -3,
     -5,
     1,
     2},
    {"Shift-Ctrl-PgDn at the block start takes what follows it",
     Numbered(20),
     2,
     0,
     {Ex(scan::kCtrlPgDn, true)},
     {},
     19,
     0,
     2,
     4,
     5,
     18},
    {"Shift-PgDn elsewhere marks a page",
     Numbered(30),
     0,
     0,
     {Ex(scan::kPgDn, true)},
     {},
     20,
     0,
     -3,
     -5,
     0,
     19},
    {"Shift-PgDn below the block extends it",
     Numbered(60),
     5,
     0,
     {Ex(scan::kPgDn, true)},
     {},
     25,
     0,
     2,
     4,
     2,
     24},
    {"Shift-PgDn on the last line leaves no marks from before",
     Numbered(20),
     19,
     0,
     {Ex(scan::kPgDn, true)},
     {},
     19,
     0,
     2,
     4,
     -3,
     -5},
    {"Shift-PgDn on the last line, then Shift-Up marks the line above",
     Numbered(20),
     19,
     0,
     {Ex(scan::kPgDn, true), Ex(scan::kUp, true)},
     {},
     18,
     0,
     -3,
     -5,
     18,
     18},
    {"Shift-PgUp at the block start extends it up",
     Numbered(60),
     30,
     0,
     {Ex(scan::kPgUp, true)},
     {},
     10,
     0,
     30,
     35,
     10,
     35},
    {"Shift-PgUp below a short block flips it",
     Numbered(60),
     33,
     0,
     {Ex(scan::kPgUp, true)},
     {},
     13,
     0,
     30,
     32,
     13,
     29},
    {"Shift-PgDn at the start of a short block flips it",
     Numbered(60),
     10,
     0,
     {Ex(scan::kPgDn, true)},
     {},
     30,
     0,
     10,
     12,
     13,
     29},
    // Ctrl-K.
    {"Ctrl-K B and Ctrl-K K mark the lines between",
     Numbered(30),
     10,
     0,
     Keys{Ch(kCtrlK), Ch('b')} + Repeat({Ex(scan::kDown)}, 10) + Keys{Ch(kCtrlK), Ch('K')},
     {},
     20,
     0,
     -3,
     -5,
     10,
     19},
    {"Ctrl-K with control keys",
     Numbered(30),
     10,
     0,
     Keys{Ch(kCtrlK), Ch(2)} + Repeat({Ex(scan::kDown)}, 2) + Keys{Ch(kCtrlK), Ch(11)},
     {},
     12,
     0,
     -3,
     -5,
     10,
     11},
    {"Ctrl-K L marks the cursor line",
     Numbered(5),
     2,
     0,
     {Ch(kCtrlK), Ch('l')},
     {},
     2,
     0,
     -3,
     -5,
     2,
     2},
    {"Ctrl-K H hides and shows the block",
     Numbered(5),
     2,
     0,
     {Ch(kCtrlK), Ch('h'), Ch(kCtrlK), Ch('h')},
     {},
     2,
     0,
     1,
     3,
     1,
     3},
    {"Ctrl-K H hides the block", Numbered(5), 2, 0, {Ch(kCtrlK), Ch('h')}, {}, 2, 0, 1, 3},
    {"Ctrl-K with an extended key is ignored",
     Numbered(5),
     2,
     0,
     {Ch(kCtrlK), Ex(scan::kDown), Ch('x')},
     {"L0", "L1", "xL2", "L3", "L4"},
     2,
     1},
    {"Ctrl-K V moves the block to the cursor",
     Numbered(12),
     10,
     0,
     {Ch(kCtrlK), Ch('v')},
     {"L0", "L1", "L5", "L6", "L7", "L8", "L9", "L2", "L3", "L4", "L10", "L11"},
     7,
     0,
     2,
     4,
     7,
     9},
    {"Ctrl-K V inside the block does nothing",
     Numbered(12),
     3,
     0,
     {Ch(kCtrlK), Ch('v')},
     Numbered(12),
     3,
     0,
     2,
     4,
     2,
     4},
    {"Ctrl-K V without a valid block does nothing",
     Numbered(12),
     3,
     0,
     {Ch(kCtrlK), Ch('v')},
     Numbered(12),
     3,
     0,
     5,
     4,
     5,
     4},
    {"Ctrl-K V in a full text moves the block down all the same",
     Numbered(839),
     10,
     0,
     {Ch(kCtrlK), Ch('v')},
     MovedLines(839, 2, 4, 10),
     7,
     0,
     2,
     4,
     7,
     9},
    {"Ctrl-K V in a full text moves the block up all the same",
     Numbered(839),
     1,
     0,
     {Ch(kCtrlK), Ch('v')},
     MovedLines(839, 830, 837, 1),
     1,
     0,
     830,
     837,
     1,
     8},
    {"Ctrl-K C copies the block to the cursor",
     Numbered(6),
     5,
     0,
     {Ch(kCtrlK), Ch('c')},
     {"L0", "L1", "L2", "L3", "L4", "L1", "L2", "L5"},
     5,
     0,
     1,
     2,
     5,
     6},
    {"Ctrl-K Y deletes the block",
     Numbered(6),
     5,
     0,
     {Ch(kCtrlK), Ch('y')},
     {"L0", "L3", "L4", "L5"},
     1,
     0,
     1,
     2},
    // Clipboard through the shortcut keys (the EDIT menu's commands).
    {"Shift-Del cuts, Shift-Ins pastes",
     Numbered(6),
     4,
     0,
     {Ex(scan::kDel, true), Ex(scan::kIns, true)},
     {"L0", "L3", "L4", "L1", "L2", "L5"},
     3,
     0,
     1,
     2,
     3,
     4},
    {"Ctrl-Ins copies, Shift-Ins pastes twice",
     Numbered(4),
     0,
     0,
     {Ex(scan::kCtrlIns), Ex(scan::kIns, true), Ex(scan::kIns, true)},
     {"L2", "L2", "L0", "L1", "L2", "L3"},
     0,
     0,
     2,
     2,
     0,
     0},
    {"Ctrl-Del deletes the block and keeps the cursor on its line",
     Numbered(6),
     5,
     0,
     {Ex(scan::kCtrlDel)},
     {"L0", "L4", "L5"},
     1,
     0,
     1,
     3},
    {"Shift-Del without a block does nothing",
     Numbered(3),
     1,
     0,
     {Ex(scan::kDel, true)},
     Numbered(3),
     1,
     0},
    {"a cut that empties the text leaves one line",
     {"A", "B", ""},
     0,
     0,
     {Ex(scan::kDel, true)},
     {""},
     0,
     0,
     0,
     1},
};

// A case's test name: its description in CamelCase ("typing on a separator"
// gives TypingOnASeparator), so a failure names what broke.
std::string CaseName(const ::testing::TestParamInfo<EditCase>& info) {
  // Characters other than letters and digits are dropped, as GoogleTest does not accept blanks or
  // hyphens in a name, and the next letter becomes a capital. "Ctrl-K H hides the block" gives
  // CtrlKHHidesTheBlock. Names must be unique, so two descriptions may not differ in punctuation
  // or word breaks alone.
  std::string name;
  bool wordStart = true;
  for (const char* p = info.param.what; *p != 0; ++p) {
    // The cast matters because isalnum and toupper are undefined for negative values, which a
    // plain char can hold.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) == 0) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    wordStart = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Editing, EditTable, ::testing::ValuesIn(kCases), CaseName);

// Runs keys on a fresh editor and returns the workbench.
struct Edited {
  Harness h;
  // Sets up text and cursor line but runs nothing, so a test can still change marks, cursor or
  // clipboard before its first Run.
  explicit Edited(const std::vector<std::string>& lines, int line = 0) {
    h.wb->showAboutAtStart = false;
    SetLines(*h.wb, lines);
    h.wb->core.text.cursorLine = static_cast<int16_t>(line);
  }
  // Can be called more than once: text, marks and cursor carry over from the run before, and the
  // new keys go on from there.
  Workbench& Run(const Keys& keys) {
    for (const KeyEvent& k : keys) h.term.keys.push_back(k);
    h.Run([](Workbench& w) { RunEditor(w); });
    return *h.wb;
  }
};

TEST(Editing, BeepsAtColumn77) {
  Edited e({""});
  // Column 77 is the last one that takes a character. The letter is stored there, the cursor
  // cannot advance, and the beep says so.
  e.h.wb->core.text.cursorColumn = 77;
  Workbench& wb = e.Run(Str("a"));
  EXPECT_EQ(wb.kit.screen.beeps, 1);
}

TEST(Editing, LineMovesReplaceTheErrorListButTypingDoesNot) {
  Edited e({"A", "", "B"}, 1);
  Workbench& wb = e.Run(Str("x"));
  EXPECT_EQ(wb.core.errors.records[0].code, kErrNotCompiled);
  EXPECT_TRUE(wb.core.text.textModified);
  Edited d({"A", "", "B"}, 1);
  Workbench& wb2 = d.Run({Ex(scan::kDel)});
  EXPECT_EQ(wb2.core.errors.count, 1);
  EXPECT_EQ(wb2.core.errors.records[0].code, kErrLinesMoved);
}

// The text keeps at least one line, so Del removes nothing here. No line has moved and the error
// list must stay as it was.
TEST(Editing, DelOnTheOnlyBlankLineLeavesTheErrorList) {
  Edited e({""});
  Workbench& wb = e.Run({Ex(scan::kDel)});
  EXPECT_EQ(wb.core.text.lineCount, 1);
  EXPECT_EQ(wb.core.errors.records[0].code, kErrNotCompiled);
}

TEST(Editing, InsTogglesModeAndCursorShape) {
  Edited e({""});
  Workbench& wb = e.Run({Ex(scan::kIns)});
  EXPECT_FALSE(wb.edit.insertMode);
  // The terminal's cursor shape has to follow the mode. One press gives the overwrite shape; a
  // second press on a fresh editor brings the insert shape back.
  EXPECT_FALSE(e.h.term.insertShape);
  Edited f({""});
  f.Run({Ex(scan::kIns), Ex(scan::kIns)});
  EXPECT_TRUE(f.h.term.insertShape);
}

TEST(Editing, PasteNeedsRoomBelow839Lines) {
  for (int count : {829, 828}) {
    Edited e(Numbered(count), 0);
    Workbench& wb = *e.h.wb;
    wb.edit.clipboardLines = 10;
    // The clipboard is filled directly: lines of kLineWidth bytes one after another, with no
    // separators, and a line count kept beside them. Ten lines onto 829 would make 839 and are
    // refused; onto 828 they make 838 and go in.
    wb.edit.clipboard.assign(10 * kLineWidth, 'P');
    e.Run({Ex(scan::kIns, true)});
    EXPECT_EQ(wb.core.text.lineCount, count == 829 ? 829 : 838) << count;
  }
}

TEST(Editing, FiveHundredLineBlockIsCutAndPastedBack) {
  Edited e(Numbered(600), 0);
  Workbench& wb = *e.h.wb;
  wb.core.text.blockStart = 50;
  // Both marks are included, so 50 to 549 are 500 lines and 100 remain after the cut.
  wb.core.text.blockEnd = 549;
  e.Run({Ex(scan::kDel, true)});
  ASSERT_EQ(wb.core.text.lineCount, 100);
  EXPECT_EQ(wb.edit.clipboardLines, 500);
  EXPECT_EQ(wb.edit.clipboard.size(), 500u * kLineWidth);
  wb.core.text.cursorLine = 50;
  e.h.term.keys.push_back(Ex(scan::kIns, true));
  e.h.Run([](Workbench& w) { RunEditor(w); });
  ASSERT_EQ(wb.core.text.lineCount, 600);
  // The samples lie on both sides of the two seams, 49/50 and 549/550, and at the ends and the
  // middle, so a paste off by one line would show.
  for (int i : {0, 49, 50, 300, 549, 550, 599}) EXPECT_EQ(LineText(wb, i), "L" + std::to_string(i));
  EXPECT_EQ(wb.core.text.blockStart, 50);
  EXPECT_EQ(wb.core.text.blockEnd, 549);
}

TEST(Editing, BlockIsDrawnInTheBlockColour) {
  Edited e(Numbered(5), 0);
  Workbench& wb = e.Run({Ex(scan::kDown, true), Ex(scan::kDown, true)});
  EXPECT_EQ(e.h.Attr(2, 1), kBlockAttr);
  EXPECT_EQ(e.h.Attr(3, 40), kBlockAttr);
  EXPECT_NE(e.h.Attr(4, 1), kBlockAttr);
  EXPECT_EQ(wb.core.text.blockEnd, 1);
}

// Shift-PgDn on the last line after a block elsewhere, then Shift-Up: only
// the line above the cursor shows marked.
TEST(Editing, ShiftPageDownOnTheLastLineLeavesNoStaleMarks) {
  Edited e(Numbered(5), 4);
  e.h.wb->core.text.blockStart = 1;
  e.h.wb->core.text.blockEnd = 1;
  Workbench& wb = e.Run({Ex(scan::kPgDn, true)});
  for (int row = 2; row <= 6; ++row) EXPECT_NE(e.h.Attr(row, 1), kBlockAttr) << row;
  e.Run({Ex(scan::kUp, true)});
  EXPECT_EQ(wb.core.text.blockStart, 3);
  EXPECT_EQ(wb.core.text.blockEnd, 3);
  for (int row = 2; row <= 6; ++row) {
    EXPECT_EQ(e.h.Attr(row, 1) == kBlockAttr, row == 5) << row;
  }
}

TEST(Editing, TypedCharacterShowsAtOnce) {
  Edited e({""});
  e.Run(Str("AB"));
  // Row 2, column 1 is the first text cell, just inside the frame.
  EXPECT_EQ(e.h.Row(2, 1, 2), "AB");
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

// Another program's text pasted as lines: each line in its columns as a
// file's line loads (UTF-8 letters to code page 857, CR LF or LF, a last line
// without its end), the lines marked; the block back out as a file's text.
TEST(Editing, OtherProgramsTextPastesAsLinesAndTheBlockCopiesOut) {
  Edited e({"ILK", "SON"}, 1);
  Workbench& wb = *e.h.wb;
  ASSERT_TRUE(EditPasteText(wb.Editor(), "DONGU    LDAA  #1\r\n         INCA      * Ş\n         BRA   DONGU"));
  ASSERT_EQ(wb.core.text.lineCount, 5);
  EXPECT_EQ(LineText(wb, 0), "ILK");
  EXPECT_EQ(LineText(wb, 1), "DONGU    LDAA  #1");
  EXPECT_EQ(LineText(wb, 2), Cp("         INCA      * Ş"));
  EXPECT_EQ(LineText(wb, 3), "         BRA   DONGU");
  EXPECT_EQ(LineText(wb, 4), "SON");
  EXPECT_EQ(wb.core.text.blockStart, 1);
  EXPECT_EQ(wb.core.text.blockEnd, 3);
  EXPECT_TRUE(wb.core.text.textModified);
  // The block comes out as UTF-8 with trailing blanks dropped and an LF after each line. The CR of
  // the first pasted line does not return, and the last line gains the end it came without.
  EXPECT_EQ(BlockAsText(wb.Editor()), "DONGU    LDAA  #1\n         INCA      * Ş\n         BRA   DONGU\n");
  EXPECT_EQ(wb.edit.clipboardLines, 0);  // the editor's own clipboard is not touched

  // Two lines onto 837 would make 839, the same limit at which Shift-Ins refuses. A refused paste
  // leaves the line count as it was, and an empty text is refused too.
  Edited full(Numbered(837), 0);
  EXPECT_FALSE(EditPasteText(full.h.wb->Editor(), "A\nB\n"));  // no room below 839 lines
  EXPECT_EQ(full.h.wb->core.text.lineCount, 837);
  EXPECT_FALSE(EditPasteText(full.h.wb->Editor(), ""));
  full.h.wb->core.text.blockStart = kNoBlockStart;
  EXPECT_EQ(BlockAsText(full.h.wb->Editor()), "");
}

}  // namespace
}  // namespace tz
