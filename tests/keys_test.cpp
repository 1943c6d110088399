// Key reader and queue; dialogs (message box, question box, input line).
#include "kit/keys.h"

#include <gtest/gtest.h>

#include "kit/dialogs.h"
#include "tests/support/harness.h"
#include "text/convert.h"

namespace tz {
namespace {

// One extended key takes two reads: the first returns 0, and its scan code then waits ahead of
// anything still in the terminal, so 'a' comes third.
TEST(ReadKey, ExtendedKeyComesAsZeroThenScanAheadOfTypedKeys) {
  Harness h;
  h.term.Ext(scan::kRight).Key('a');
  EXPECT_EQ(ReadKey(h.wb->kit, kHelpEditor), 0);
  EXPECT_EQ(ReadKey(h.wb->kit, kHelpNone), scan::kRight);
  EXPECT_EQ(ReadKey(h.wb->kit, kHelpEditor), 'a');
}

// A single read swallows F1 whole, runs the callback with the context it was given, and goes on to
// return the next key; neither the 0 nor the scan code reaches the caller.
TEST(ReadKey, F1OpensHelpForTheCallersContextAndReadsOn) {
  Harness h;
  int context = -99;
  h.wb->openHelp = [&](Workbench&, int c) { context = c; };
  h.term.Ext(scan::kF1).Key('x');
  EXPECT_EQ(ReadKey(h.wb->kit, kHelpTrace), 'x');
  EXPECT_EQ(context, kHelpTrace);
}

TEST(ReadKey, QueuedKeysComeFirstAndF1FromTheQueueIsOrdinary) {
  Harness h;
  int helpOpened = 0;
  h.wb->openHelp = [&](Workbench&, int) { ++helpOpened; };
  h.term.Key('k');
  // Pushed in the form ReadKey hands out, 0 and then the scan code. The queue is emptied before
  // the terminal is asked, so 'k' comes last although it was scripted first.
  TUSEKLE(h.wb->kit, 0);
  TUSEKLE(h.wb->kit, scan::kF9);
  TUSEKLE(h.wb->kit, 0);
  TUSEKLE(h.wb->kit, scan::kF1);
  EXPECT_EQ(ReadKey(h.wb->kit, 0), 0);
  EXPECT_EQ(ReadKey(h.wb->kit, -1), scan::kF9);
  EXPECT_EQ(ReadKey(h.wb->kit, 0), 0);
  EXPECT_EQ(ReadKey(h.wb->kit, -1), scan::kF1);
  EXPECT_EQ(helpOpened, 0);
  EXPECT_EQ(ReadKey(h.wb->kit, 0), 'k');
}

TEST(TUSEKLE, TenthPushWarnsAndEleventhIsDropped) {
  Harness h;
  h.term.Key(' ');  // dismisses the overflow message
  // Nine pushes are silent. The tenth is stored and also raises the message box, which takes the
  // scripted space; the eleventh leaves the count at 10. The reads at the end show that the oldest
  // keys survive, in the order they were pushed.
  for (int i = 1; i <= 9; ++i) TUSEKLE(h.wb->kit, static_cast<uint8_t>(i));
  EXPECT_EQ(h.term.beeps, 0);
  TUSEKLE(h.wb->kit, 10);
  EXPECT_EQ(h.term.beeps, 1);  // the message box sounded
  EXPECT_EQ(h.wb->kit.keys.count, 10);
  TUSEKLE(h.wb->kit, 11);
  EXPECT_EQ(h.wb->kit.keys.count, 10);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(ReadKey(h.wb->kit, 0), i);
}

TEST(ShiftHeld, FollowsTheKeyBeingProcessed) {
  Harness h;
  h.term.Ext(scan::kUp, true).Ext(scan::kUp, false);
  ReadKey(h.wb->kit, 0);
  EXPECT_TRUE(ShiftHeld(h.wb->kit));
  // Takes the scan code left over from the first Up. Without this read the next one would return
  // that code instead of reaching the second, unshifted event.
  ReadKey(h.wb->kit, -1);
  ReadKey(h.wb->kit, 0);
  EXPECT_FALSE(ShiftHeld(h.wb->kit));
}

TEST(MessageBox, GeometryTextAndRestoredScreen) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  for (int r = 0; r < 25; ++r) FillCells(s, r, 0, 80, '.', 0x1F);
  SetCursor(s, 5, 7);
  // A copy taken after the fill and the cursor move, so the comparison below covers every cell the
  // box and its shadow may have touched.
  const TextPage before = s.page;
  h.term.Key('q');
  MessageBox(h.wb->kit, Cp("YENİ DOSYA!").c_str());
  EXPECT_EQ(s.page.cells, before.cells);
  EXPECT_EQ(GetCursor(s).row, 5);
  EXPECT_EQ(GetCursor(s).col, 7);
  EXPECT_EQ(h.term.discards, 1);
  EXPECT_EQ(h.term.beeps, 1);
}

// A terminal that copies the page when the program starts waiting for a key.
class SnapshotTerminal : public ScriptedTerminal {
 public:
  // MessageBox puts the old screen back before it returns, so the box can be examined only through
  // a copy made while it is up. Each call replaces the previous snapshot.
  void Present(const TextPage& page, int lastRow, int row, int col) override {
    ScriptedTerminal::Present(page, lastRow, row, col);
    snapshot = page;
  }
  TextPage snapshot;
};

TEST(MessageBox, DrawsCentredFrameWithPrompt) {
  auto wb = std::make_unique<Workbench>();
  SnapshotTerminal term;
  AttachTerminal(*wb, &term);
  term.Key(' ');
  MessageBox(wb->kit, Cp("YENİ DOSYA!").c_str());
  // Cells hold code page 857 bytes; converting them lets the expectations be written as UTF-8 text
  // while n still counts columns.
  auto row = [&](int r, int c, int n) {
    std::string cp;
    for (int i = 0; i < n; ++i) cp.push_back(static_cast<char>(term.snapshot.At(r, c + i).ch));
    return Cp857ToUtf8(cp);
  };
  // The frame spans columns 31 to 48, leaving 16 inside. The 14-character prompt starts at 33 with
  // one blank on either side; the 11-character message starts at 35, with three blanks before it
  // and two after.
  EXPECT_EQ(row(10, 31, 18), "╔════════════════╗");
  EXPECT_EQ(row(11, 35, 11), "YENİ DOSYA!");
  EXPECT_EQ(row(12, 33, 14), "Bir tuşa basın");
  EXPECT_EQ(row(13, 31, 18), "╚════════════════╝");
  EXPECT_EQ(term.snapshot.At(14, 33).attr, kShadowAttr);
  EXPECT_EQ(term.snapshot.At(11, 32).attr, wb->kit.screen.pal.BoxFrame);
}

TEST(AskKey, ReturnsTheKeyUpperCasedOrZeroForExtended) {
  Harness h;
  h.term.Key('e').Ext(scan::kLeft).Key('i');
  EXPECT_EQ(AskKey(h.wb->kit, "Sakla?"), 'E');
  // The 0 stands for the whole Left key. Had its scan code stayed queued, the next call would have
  // returned that instead of the folded 'i'.
  EXPECT_EQ(AskKey(h.wb->kit, "Sakla?"), 0);
  EXPECT_EQ(AskKey(h.wb->kit, "Sakla?"), 0x98);  // "i" folds to "İ"
  EXPECT_EQ(h.wb->kit.keys.count, 0);            // the scan code did not stay queued
}

TEST(InputLine, EditingKeys) {
  struct Case {
    const char* name;
    int maxLen;
    std::vector<KeyEvent> keys;
    // The length of the text after trimming, or -1 for Escape, in which case text is not compared.
    int result;
    std::string text;
  };
  auto ch = [](char c) { return KeyEvent{static_cast<uint8_t>(c), 0, false}; };
  auto ext = [](uint8_t sc) { return KeyEvent{0, sc, false}; };
  const KeyEvent enter{13, 0, false}, esc{27, 0, false}, bs{8, 0, false};
  // With four places, "abcd" leaves the cursor on the last one, so 'e' replaces 'd'. In "AB.CD"
  // three Lefts go from position 5 to 2, the dot, where Del removes the whole ".CD" and not one
  // character. After 'a' the cursor is already one past the text, so neither Right moves it and
  // 'b' lands directly behind.
  const Case cases[] = {
      {"fifth key overwrites the last place",
       4,
       {ch('a'), ch('b'), ch('c'), ch('d'), ch('e'), enter},
       4,
       "abce"},
      {"empty field", 8, {enter}, 0, ""},
      {"escape", 8, {ch('a'), esc}, -1, ""},
      {"del on the dot cuts the extension",
       12,
       {ch('A'), ch('B'), ch('.'), ch('C'), ch('D'), ext(scan::kLeft), ext(scan::kLeft),
        ext(scan::kLeft), ext(scan::kDel), enter},
       2,
       "AB"},
      {"backspace", 8, {ch('a'), ch('b'), bs, ch('c'), enter}, 2, "ac"},
      {"right stops one past the text",
       8,
       {ch('a'), ext(scan::kRight), ext(scan::kRight), ch('b'), enter},
       2,
       "ab"},
      {"trailing spaces trimmed", 8, {ch('a'), ch(' '), ch(' '), enter}, 1, "a"},
  };
  for (const Case& c : cases) {
    Harness h;
    for (const KeyEvent& k : c.keys) h.term.keys.push_back(k);
    char buf[64];
    int n = InputLine(h.wb->kit, 11, 46, buf, c.maxLen, 0x1F);
    EXPECT_EQ(n, c.result) << c.name;
    if (n >= 0) {
      EXPECT_EQ(std::string(buf), c.text) << c.name;
    }
  }
}

}  // namespace
}  // namespace tz
