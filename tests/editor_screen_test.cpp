// The editor screen built from scripted keys: menu bar, frame and title, status
// line, text area colours, the about box, the cursor rules and the exit.
#include "app/editor_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/text_view.h"
#include "platform/posix.h"
#include "tests/support/harness.h"
#include "text/convert.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

void SetLine(SourceText& t, int i, const std::string& s) {
  std::memset(t.Line(i), ' ', kLineWidth);
  std::memcpy(t.Line(i), s.data(), s.size());
}

TEST(EditorScreen, AboutBoxThenEditorWithCursorAtRow2Column1) {
  Harness h;
  h.term.Key('x');
  EXPECT_EQ(h.Run([](Workbench& wb) { RunEditor(wb); }), -1);
  EXPECT_FALSE(h.wb->showAboutAtStart);
  const Palette& p = h.wb->kit.screen.pal;
  EXPECT_EQ(h.Row(0),
            "   DOSYA    EDIT    DERLE    İZLE    SEÇENEKLER                    Zet Qorvalin ");
  for (int c : {3, 12, 22, 29, 37}) EXPECT_EQ(h.Attr(0, c), p.MenuBarHotkey) << c;
  for (int c : {4, 13, 21, 30, 38, 79}) EXPECT_EQ(h.Attr(0, c), p.MenuBarText) << c;
  EXPECT_EQ(
      h.Row(1, 0, 29), "╔" + [] {
        std::string s;
        for (int i = 0; i < 28; ++i) s += "═";
        return s;
      }());
  EXPECT_EQ(h.Row(1, 29, 21), " İSİMSİZ (ÖRNEK MİB) ");
  EXPECT_EQ(h.Row(1, 79, 1), "╗");
  EXPECT_EQ(h.Attr(1, 30), p.EditorFrame);
  EXPECT_EQ(h.Row(12, 0, 1), "║");
  EXPECT_EQ(h.Row(23, 0, 1), "╚");
  EXPECT_EQ(h.Row(24),
            " F1-Yardım   F2-Sakla   F3-Yükle   F8-İzle   F9-Derle   F10-Menü   Alt X-Çıkış  ");
  EXPECT_EQ(h.Attr(24, 1), p.MenuBarHotkey);
  EXPECT_EQ(h.Attr(24, 4), p.MenuBarText);
  // The about box is gone: the text area shows one empty line in the field
  // colours and blank rows below it in the mnemonic colour.
  EXPECT_EQ(h.Row(8, 1, 78), std::string(78, ' '));
  EXPECT_EQ(h.Attr(2, 1), p.LabelField);
  EXPECT_EQ(h.Attr(2, 9), p.FieldSeparator);
  EXPECT_EQ(h.Attr(2, 10), p.MnemonicField);
  EXPECT_EQ(h.Attr(2, 16), p.OperandField);
  EXPECT_EQ(h.Attr(2, 36), p.FieldSeparator);
  EXPECT_EQ(h.Attr(2, 37), p.CommentField);
  EXPECT_EQ(h.Attr(3, 1), p.MnemonicField);
  EXPECT_EQ(h.Attr(22, 78), p.MnemonicField);
  EXPECT_EQ(GetCursor(h.wb->kit.screen).row, 2);
  EXPECT_EQ(GetCursor(h.wb->kit.screen).col, 1);
}

TEST(EditorScreen, AboutBoxLayoutAndLineLengths) {
  Harness h;
  h.term.Key(' ');
  ShowAboutBox(*h.wb);
  EXPECT_EQ(h.Row(3, 29, 6), "TEZGAH");
  EXPECT_EQ(h.Row(6, 34, 10), "Sürüm 2.00");
  EXPECT_EQ(h.Row(21, 13, 9), "F1-Yardım");
  EXPECT_EQ(h.Row(2, 8, 1), "╔");
  EXPECT_EQ(h.Row(22, 71, 1), "╝");
  // Every paragraph line fits the 58 columns from column 11.
  for (int r = 8; r <= 19; ++r) EXPECT_EQ(h.Row(r, 69, 2), "  ") << r;
  EXPECT_EQ(h.Attr(23, 10), kShadowAttr);
}

TEST(EditorScreen, CommentAndBlockLinesAndShortText) {
  Harness h;
  SourceText& t = h.wb->core.text;
  SetLine(t, 0, "* yorum");
  SetLine(t, 1, "BASLA   LDAA  #1");
  SetLine(t, 2, "        SWI");
  t.lineCount = 3;
  t.blockStart = 0;
  t.blockEnd = 2;  // the last line is never in the block
  RedrawText(h.wb->kit.screen, h.wb->core.text, 0);
  EXPECT_EQ(t.blockEnd, 1);
  EXPECT_EQ(h.Attr(2, 1), kBlockAttr);
  EXPECT_EQ(h.Attr(3, 40), kBlockAttr);
  EXPECT_EQ(h.Attr(4, 1), h.wb->kit.screen.pal.LabelField);
  t.blockStart = -3;
  t.blockEnd = -5;
  RedrawText(h.wb->kit.screen, h.wb->core.text, 0);
  EXPECT_EQ(h.Attr(2, 9), h.wb->kit.screen.pal.CommentField);  // whole comment line
  EXPECT_EQ(h.Row(3, 1, 16), "BASLA   LDAA  #1");
  EXPECT_EQ(h.Attr(5, 1), h.wb->kit.screen.pal.MnemonicField);
  EXPECT_EQ(h.Attr(5, 0), 0x07);  // frame columns are not touched
  // SkipNextRedraw swallows one redraw.
  t.skipNextRedraw = true;
  SetLine(t, 1, "CHANGED");
  RedrawText(h.wb->kit.screen, h.wb->core.text, 0);
  EXPECT_EQ(h.Row(3, 1, 7), "BASLA  ");
  EXPECT_FALSE(t.skipNextRedraw);
}

TEST(EditorLoop, PullsTheCursorBackAndScrollsByTheDistanceNeeded) {
  Harness h;
  h.wb->showAboutAtStart = false;
  SourceText& t = h.wb->core.text;
  t.lineCount = 50;
  t.cursorLine = 60;  // beyond the last line
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(t.cursorLine, 49);
  EXPECT_EQ(t.topLine, 49 - 20);  // the cursor line is the last text row
  EXPECT_EQ(GetCursor(h.wb->kit.screen).row, 22);
  t.cursorLine = 5;
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(t.topLine, 5);
  EXPECT_EQ(GetCursor(h.wb->kit.screen).row, 2);
}

TEST(EditorLoop, IgnoredKeysAndAltXExitsWithZero) {
  Harness h;
  h.wb->showAboutAtStart = false;
  h.term.Ext(scan::kF5).Key(27).Key(3).Ext(scan::kAltX);
  EXPECT_EQ(h.Run([](Workbench& wb) { RunEditor(wb); }), 0);
  for (int r = 0; r <= 24; ++r) EXPECT_EQ(h.Row(r), std::string(80, ' ')) << r;
  EXPECT_EQ(h.Attr(10, 10), kBlankAttr);
  EXPECT_EQ(GetCursor(h.wb->kit.screen).row, 0);
}

// The bottom border tells where the cursor is, counting from 1, and in which
// field; the rest of the border stays a line.
TEST(EditorLoop, BottomBorderShowsLineColumnAndField) {
  const std::string line = [] {
    std::string s;
    for (int i = 0; i < 10; ++i) s += "═";
    return s;
  }();
  const struct {
    std::vector<uint8_t> tabs;  // Tab presses, then Enter when 1
    bool enter;
    const char* shown;
  } cases[] = {
      {{}, false, " Satır 1  Sütun 1  Etiket "},
      {{9}, false, " Satır 1  Sütun 10  Komut "},
      {{9, 9}, false, " Satır 1  Sütun 16  İşlenen "},
      {{9, 9, 9}, false, " Satır 1  Sütun 37  Açıklama "},
      {{9, 9}, true, " Satır 2  Sütun 10  Komut "},  // Enter starts the new line's mnemonic
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Harness h;
    h.wb->showAboutAtStart = false;
    h.wb->core.text.Line(0)[0] = 'X';
    for (uint8_t k : c.tabs) h.term.Key(k);
    if (c.enter) h.term.Key(13);
    h.Run([](Workbench& wb) { RunEditor(wb); });
    const std::string shown = c.shown;
    const int n = static_cast<int>(Cp(shown).size());
    EXPECT_EQ(h.Row(23, 75 - n, n), shown);
    EXPECT_EQ(h.Row(23, 75 - n - 10, 10), line);
    EXPECT_EQ(h.Row(23, 75, 5), "════╝");
  }
  // A comment line is a comment in every column.
  Harness h;
  h.wb->showAboutAtStart = false;
  h.wb->core.text.Line(0)[0] = '*';
  h.term.Key(9);
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(h.Row(23, 45, 30), "═ Satır 1  Sütun 10  Açıklama ");
}

TEST(EditorLoop, EditMenuPutsTheMarkedLinesOrTheWholeTextIntoTheFields) {
  for (bool marked : {true, false}) {
    SCOPED_TRACE(marked);
    Harness h;
    h.wb->showAboutAtStart = false;
    SourceText& t = h.wb->core.text;
    SetLine(t, 0, "BASLA LDAA #1 ilk");
    SetLine(t, 1, "               SWI");
    t.lineCount = 3;  // the last line is never in a block
    if (marked) {
      t.blockStart = 1;
      t.blockEnd = 1;
    }
    h.term.Ext(scan::kAltE).Type("A");
    h.Run([](Workbench& wb) { RunEditor(wb); });
    EXPECT_EQ(std::string(t.Line(0), 17), marked ? "BASLA LDAA #1 ilk" : "BASLA    LDAA  #1");
    EXPECT_EQ(std::string(t.Line(1), 12), "         SWI");
    EXPECT_TRUE(t.textModified);
    EXPECT_EQ(h.Row(3, 1, 12), "         SWI");  // redrawn
  }
}

TEST(MakeTitle, NameInTheCurrentDirectoryOtherwiseWholePath) {
  Harness h;
  Core& c = h.wb->core;
  std::string cwd;
  ASSERT_TRUE(CurrentDirectory(cwd));
  cwd = Utf8ToCp857(cwd);
  if (cwd.back() != '/') cwd += '/';
  c.file.path = cwd + "PROG.M68";
  c.targetCpu = kCpuM6800;
  EXPECT_EQ(Cp857ToUtf8(MakeTitle(*h.wb)), "PROG.M68 (M6800)");
  c.file.path = "/elsewhere/PROG.Z80";
  c.targetCpu = kCpuZ80;
  EXPECT_EQ(MakeTitle(*h.wb), "/elsewhere/PROG.Z80 (Z80)");
  c.file.path = "/" + std::string(80, 'd') + "/x.m68";
  c.targetCpu = kCpuM6800;
  std::string title = MakeTitle(*h.wb);
  EXPECT_EQ(title.size(), 73u);
  EXPECT_EQ(title.substr(0, 3), "...");
  EXPECT_EQ(title.substr(title.size() - 14), "/x.m68 (M6800)");
}

TEST(ResetTraceLayout, DividingRowFollowsTheLineMode) {
  Harness h;
  h.wb->trace.watchCount = 4;
  h.wb->kit.screen.lastRow = 49;
  ResetTraceLayout(*h.wb);
  EXPECT_EQ(h.wb->trace.divideRow[0], 40);
  EXPECT_EQ(h.wb->trace.watchCount, 0);
  h.wb->kit.screen.lastRow = 24;
  ResetTraceLayout(*h.wb);
  EXPECT_EQ(h.wb->trace.divideRow[2], 19);
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

// A terminal of 50 rows or more starts the workbench in 50-line mode unless
// the setting keeps it at 25.
TEST(StartLineMode, FiftyLinesOnATallTerminalUnlessTheSettingSays25) {
  struct Case {
    int rows;
    const char* setting;
    bool fifty;
  } cases[] = {
      {25, nullptr, false}, {49, nullptr, false}, {50, nullptr, true},
      {60, "", true},       {50, "50", true},     {50, "25", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FiftyLinesAtStart(c.rows, c.setting), c.fifty)
        << c.rows << " " << (c.setting != nullptr ? c.setting : "(unset)");
  }
}

}  // namespace
}  // namespace tz
