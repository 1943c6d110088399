// Screen kit: markup, frames and shadows, junctions, the status hint, the
// palettes, clipping at the page's edge.
#include <gtest/gtest.h>

#include "kit/screen.h"
#include "tests/support/harness.h"

namespace tz {
namespace {

// Each '@' switches between the two attributes and takes no cell, so seven characters of markup
// fill five cells: 'D' in 0x74, the rest in 0x70.
TEST(PutMarked, SwitchesAttributesAtEachMarkAndHidesIt) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  PutMarked(s, 0, 0, "@D@OSYA", 0x70, 0x74);
  EXPECT_EQ(h.Row(0, 0, 5), "DOSYA");
  EXPECT_EQ(h.Attr(0, 0), 0x74);
  for (int c = 1; c < 5; ++c) EXPECT_EQ(h.Attr(0, c), 0x70) << c;
  // An odd number of marks leaves the rest in the hotkey attribute.
  PutMarked(s, 1, 0, "a@bc", 0x70, 0x74);
  EXPECT_EQ(h.Row(1, 0, 3), "abc");
  EXPECT_EQ(h.Attr(1, 2), 0x74);
  // With both attributes equal everything shows in that one.
  PutMarked(s, 2, 0, "@x@y", 0x1F, 0x1F);
  EXPECT_EQ(h.Attr(2, 0), 0x1F);
  EXPECT_EQ(h.Attr(2, 1), 0x1F);
}

TEST(PutText, IsClippedAtThePageEdge) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  // Row 49 is the page's last, and only columns 78 and 79 remain for six characters.
  PutText(s, 49, 78, "abcdef", 0x1F);
  EXPECT_EQ(h.Row(49, 78, 2), "ab");
  PutText(s, 50, 0, "x", 0x1F);  // below the page: nothing, no crash
  // Starting two columns left of the page loses 'x' and 'y' but keeps the positions of the rest,
  // so 'z' lands in column 0.
  PutChars(s, 0, -2, "xyz", 3);
  EXPECT_EQ(h.Row(0, 0, 1), "z");
}

TEST(DrawFrame, CornersTitleFillAndShadow) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  // A known character and attribute everywhere, so that cells the frame or its shadow should leave
  // alone can be told from those they change.
  for (int r = 0; r < 25; ++r) FillCells(s, r, 0, 80, 'x', 0x1F);
  // The 3 and 17 are distances to the far edges, not counts: the frame covers rows 10 to 13 and
  // columns 31 to 48, which is 18 columns.
  DrawFrame(s, 10, 31, 3, 17, "AB", 0x4F, 0x4E, true, false);
  EXPECT_EQ(h.Row(10, 31, 18), "╔══════ AB ══════╗");  // title from 31 + (17 - 4 + 1) / 2
  EXPECT_EQ(h.Row(11, 31, 18), "║                ║");
  EXPECT_EQ(h.Row(13, 31, 18), "╚════════════════╝");
  EXPECT_EQ(h.Attr(10, 31), 0x4E);
  EXPECT_EQ(h.Attr(11, 32), 0x4F);
  // Shadow: two columns right from the second row down, the row below
  // shifted two columns; the frame's top row casts none. Characters stay.
  EXPECT_EQ(h.Attr(10, 49), 0x1F);
  for (int r = 11; r <= 13; ++r) {
    EXPECT_EQ(h.Attr(r, 49), kShadowAttr) << r;
    EXPECT_EQ(h.Attr(r, 50), kShadowAttr) << r;
    EXPECT_EQ(h.Attr(r, 51), 0x1F) << r;
  }
  // The shadow's bottom row runs from column 33 to 50, the frame's own 31 to 48 moved by two, so
  // column 32 keeps the background.
  EXPECT_EQ(h.Attr(14, 32), 0x1F);
  for (int c = 33; c <= 50; ++c) EXPECT_EQ(h.Attr(14, c), kShadowAttr) << c;
  EXPECT_EQ(h.Row(14, 33, 1), "x");
  // keepInside leaves the interior as it was.
  DrawFrame(s, 0, 0, 3, 10, nullptr, 0x4F, 0x4E, false, true);
  EXPECT_EQ(h.Row(1, 1, 1), "x");
  EXPECT_EQ(h.Attr(1, 1), 0x1F);
}

TEST(DrawFrame, CentresTheEditorTitleFromColumn29) {
  Harness h;
  // The title has 19 characters, 21 with its blanks, and (79 - 21 + 1) / 2 gives 29 for the first
  // blank. Cp makes each letter one byte; in UTF-8 the Turkish letters would count double and pull
  // the title left.
  DrawFrame(h.wb->kit.screen, 1, 0, 22, 79, Cp("İSİMSİZ (ÖRNEK MİB)").c_str(), 0x1F, 0x1E, false, true);
  EXPECT_EQ(h.Row(1, 28, 23), "═ İSİMSİZ (ÖRNEK MİB) ═");
}

TEST(Join, PicksJunctionCodesFromWhatTheCellHolds) {
  struct Case {
    bool horizontal;
    int style;
    uint8_t under;
    // The codes expected at the start, inside and at the end of the line, since a line that begins
    // or ends on a crossing one needs a tee and one that passes through needs a cross.
    uint8_t first, middle, last;
  };
  const Case cases[] = {
      {true, 1, 0xBA, 0xC7, 0xD7, 0xB6},  {true, 1, 0xB3, 0xC3, 0xC5, 0xB4},
      {true, 1, ' ', 0xC4, 0xC4, 0xC4},   {true, 2, 0xBA, 0xCC, 0xCE, 0xB9},
      {true, 2, 0xB3, 0xC6, 0xD8, 0xB5},  {true, 2, ' ', 0xCD, 0xCD, 0xCD},
      {false, 1, 0xCD, 0xD1, 0xD8, 0xCF}, {false, 1, 0xC4, 0xC2, 0xC5, 0xC1},
      {false, 1, ' ', 0xB3, 0xB3, 0xB3},  {false, 2, 0xCD, 0xCB, 0xCE, 0xCA},
      {false, 2, 0xC4, 0xD2, 0xD7, 0xD0}, {false, 2, ' ', 0xBA, 0xBA, 0xBA},
  };
  for (const Case& c : cases) {
    Harness h;
    Screen& s = h.wb->kit.screen;
    for (int i = 0; i < 3; ++i) {
      if (c.horizontal) {
        FillCells(s, 5, 10 + i, 1, c.under, 0x30);
      } else {
        FillCells(s, 5 + i, 10, 1, c.under, 0x30);
      }
    }
    if (c.horizontal) {
      JoinHorizontal(s, 5, 10, 12, c.style, 0x3F);
    } else {
      JoinVertical(s, 10, 5, 7, c.style, 0x3F);
    }
    auto at = [&](int i) { return c.horizontal ? h.Ch(5, 10 + i) : h.Ch(5 + i, 10); };
    SCOPED_TRACE(::testing::Message() << "horizontal " << c.horizontal << " style " << c.style
                                      << " under " << int(c.under));
    EXPECT_EQ(at(0), c.first);
    EXPECT_EQ(at(1), c.middle);
    EXPECT_EQ(at(2), c.last);
    // Some of these codes are junctions in code page 437 but letters in 857, such as 0xB6, so the
    // cell's box flag has to be set along with the code.
    EXPECT_TRUE(c.horizontal ? s.page.At(5, 11).box : s.page.At(6, 10).box);
    EXPECT_EQ(h.Attr(5, 10), 0x3F);
  }
}

TEST(Palette, MonochromeSelectionShiftIsReverseVideoAndUndoes) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  EXPECT_EQ(s.pal.LabelField, 0x1A);
  EXPECT_EQ(s.pal.MenuSelectShift, 0x50);
  SetupPalette(s, false);
  EXPECT_EQ(s.pal.LabelField, 0x07);
  EXPECT_EQ(s.pal.MenuHint, 0x70);
  const uint8_t shift = s.pal.MenuSelectShift;
  // The shift works out as 0x97 and relies on wrapping at 8 bits: 0x0F - 0x97 gives 0x78, and
  // adding 0x97 again gives 0x10F, cut to 0x0F. The casts are needed because the arithmetic itself
  // is done in int.
  EXPECT_EQ(static_cast<uint8_t>(0x0F - shift), 0x78);
  EXPECT_EQ(static_cast<uint8_t>(0x07 - shift), 0x70);
  EXPECT_EQ(static_cast<uint8_t>(0x78 + shift), 0x0F);
}

TEST(StatusHint, ThreeSpacesTextAndPaddingOnTheLastRow) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  StatusHint(s, "Yeni", 0x70);
  // 3 blanks, 4 letters and 73 blanks make up the 80 columns; the longer text below keeps 77 of
  // its 90 characters.
  EXPECT_EQ(h.Row(24), "   Yeni" + std::string(73, ' '));
  EXPECT_EQ(h.Attr(24, 79), 0x70);
  std::string longText(90, 'a');
  StatusHint(s, longText.c_str(), 0x70);
  EXPECT_EQ(h.Row(24), "   " + std::string(77, 'a'));
}

TEST(Screen, LineModeAndCursor) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  SetLineMode(s, 50);
  EXPECT_EQ(s.lastRow, 49);
  // 30 is not taken literally: the screen goes back to 25 lines, whose last row is 24.
  SetLineMode(s, 30);
  EXPECT_EQ(s.lastRow, 24);
  HideCursor(s);
  // A hidden cursor is parked on row 25, just under the last visible row.
  EXPECT_EQ(GetCursor(s).row, 25);
  SetCursorShape(s, true);
  EXPECT_TRUE(h.term.insertShape);
  Beep(s);
  EXPECT_EQ(h.term.beeps, 1);
}

}  // namespace
}  // namespace tz
