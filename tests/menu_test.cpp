// The pull-down engine and the dispatcher, from scripted keys, with screen checks.
#include "kit/menu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/commands.h"
#include "app/editor_screen.h"
#include "tests/support/harness.h"
#include "text/convert.h"
#include "text/texts.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// Menu tables are checked directly, and the menus themselves are driven by scripted keys, after
// which the tests read back screen cells, workbench state and the return code. A script that runs
// out inside h.Run ends the run where it stands, so an open drop-down stays drawn for the checks.
// A script that ends in Esc closes the menu and leaves selected and currentMenu to be read.
// Expected columns come from the text lengths, counted in code page bytes without the '@' that
// marks a hotkey.
int ShownLength(const char* t) {
  int n = 0;
  for (; *t != 0; ++t) n += *t != '@';
  return n;
}
// A menu text as the drop-down shows it, in UTF-8.
std::string Shown(const char* t) {
  // The marks are dropped while the text is still one byte per character; conversion comes last,
  // since a letter such as Ü takes two bytes in UTF-8.
  std::string cp;
  for (; *t != 0; ++t) {
    if (*t != '@') cp.push_back(*t);
  }
  return Cp857ToUtf8(cp);
}
// Takes a string, not a char, because a frame glyph such as "─" is several bytes in UTF-8.
std::string Repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Item 0 sets the width the other rows must match. Drawing relies on this: one row that is longer
// or shorter would break the right side of the frame.
TEST(MenuTables, EveryMenuHasRowsOfOneWidthAndAHotkeyPerItem) {
  Harness h;  // the menus with the processors' rows
  const MenuState* ms = &h.wb->menus;
  for (MenuSetId set : {MenuSetId::kMain, MenuSetId::kTrace}) {
    for (int m = 0; m < kMenuCount; ++m) {
      const MenuDescriptor& d = MenuOf(*ms, set, m);
      SCOPED_TRACE(testing::Message() << "set " << static_cast<int>(set) << " menu " << m);
      const int width = ShownLength(*d.items[0].text);
      // The width counts both frame sides, so width - 1 is the distance from the left side to the
      // right one.
      EXPECT_LE(width - 1, 47);
      EXPECT_LE(d.itemCount, 12);
      // The hotkey string is indexed by item number, so separators need a place in it too; they
      // hold a space.
      EXPECT_EQ(std::strlen(*d.hotkeys), d.itemCount);
      for (int i = 0; i < d.itemCount; ++i) {
        EXPECT_EQ(ShownLength(*d.items[i].text), width) << "item " << i;
        const bool separator = d.items[i].hint == nullptr;
        EXPECT_EQ((*d.hotkeys)[i] == ' ', separator) << "item " << i;
        // A null hint is what marks a separator, and such a row must carry no command.
        EXPECT_EQ(separator, d.items[i].command == MenuCommandId::kNone);
      }
      EXPECT_EQ(d.column, d.barColumn);
    }
  }
}

// DERLE has a row per processor, in registry order, each choosing its
// processor; the exit hint lists their short names.
TEST(MenuTables, ProcessorRowsComeFromTheDescriptors) {
  Harness h;
  const MenuDescriptor& d = MenuOf(h.wb->menus, MenuSetId::kMain, 2);
  // Position in this string is the item number: D, İ, A are 0 to 2, the space at 3 is a separator,
  // and M, Z, Ö are 4 to 6. That is why the processor rows start at item 4 below.
  EXPECT_EQ(std::string(*d.hotkeys), Cp("DİA MZÖ NSKL"));
  const Core& core = h.wb->core;
  for (int cpu = 0; cpu < ProcessorCount(core); ++cpu) {
    const MenuItem& row = d.items[4 + cpu];
    // The rows share one command; value, the index in the registry, tells them apart.
    EXPECT_EQ(row.command, MenuCommandId::kUseProcessor);
    EXPECT_EQ(row.value, cpu);
    EXPECT_EQ(*row.hint, *core.processors[static_cast<size_t>(cpu)]->menuHint);
  }
  EXPECT_EQ(Shown(*d.items[4].text), "│ M6800 dilini kullan        │");
  EXPECT_EQ(Shown(*d.items[5].text), "│ Z80   dilini kullan        │");
  EXPECT_EQ(Shown(*d.items[6].text), "│ ÖRNEK MİB dilini kullan    │");
  const MenuDescriptor& file = MenuOf(h.wb->menus, MenuSetId::kMain, 0);
  const MenuItem* exit = nullptr;
  // The exit item is found by its command, so adding rows to DOSYA does not disturb this check.
  for (int i = 0; i < file.itemCount; ++i)
    if (file.items[i].command == MenuCommandId::kExit) exit = &file.items[i];
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(Cp857ToUtf8(*exit->hint), "Z80,6800,Örnek MİB Tezgah programından çık");
}

// An editor at rest, with text, then the keys.
struct MenuRun {
  Harness h;
  // The first run types the text and returns when the script is used up. The text therefore counts
  // as modified from here on, which the exit tests depend on.
  MenuRun() {
    h.wb->showAboutAtStart = false;
    h.term.Type("ABC");
    h.Run([](Workbench& wb) { RunEditor(wb); });
  }
  // Adds keys and enters the editor again on the same workbench, so text, menu selections and
  // processor carry over between calls. The result is -1 when the keys run out inside the editor
  // and 0 when it exits.
  int Keys(const std::function<void(ScriptedTerminal&)>& script) {
    script(h.term);
    return h.Run([](Workbench& wb) { RunEditor(wb); });
  }
  Workbench& wb() { return *h.wb; }
};

TEST(Menu, F10OpensDosyaWithFrameItemsHintAndShadow) {
  MenuRun r;
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kF10); });
  const Palette& p = r.wb().kit.screen.pal;
  // With the left side at column 2, the right side is at 2 + w and a whole row is w + 1 cells.
  // Item i is on row 2 + i, so the twelve items fill rows 2 to 13 and the frame closes on row 14.
  const int w = ShownLength(text::kMenuFileNew) - 1;
  EXPECT_EQ(r.h.Row(1, 2, w + 1), "┌" + Repeated("─", w - 1) + "┐");
  EXPECT_EQ(r.h.Row(2, 2, w + 1), Shown(text::kMenuFileNew));
  EXPECT_EQ(r.h.Row(3, 2, w + 1), "│ Yükle...                  F3 │");
  EXPECT_EQ(r.h.Row(6, 2, w + 1), Shown(text::kMenuFileSeparator));
  // The download row is grey here: a terminal has nothing to download to.
  EXPECT_EQ(r.h.Row(8, 2, w + 1), Shown(text::kMenuFileDownload));
  // Column 5 is the second letter of the item: column 2 is the side, 3 a blank, 4 the first
  // letter.
  EXPECT_EQ(r.h.Attr(8, 5), p.MenuDisabled);
  EXPECT_EQ(r.h.Row(13, 2, w + 1), "│ Çıkış                  ALT-X │");
  EXPECT_EQ(r.h.Row(14, 2, w + 1), "└" + Repeated("─", w - 1) + "┘");
  // Hotkey attribute on the marked letter, selection darkened on item 0.
  EXPECT_EQ(r.h.Attr(3, 5), p.MenuItemHotkey);
  EXPECT_EQ(r.h.Attr(3, 4), p.MenuItemText);
  // The marked letter of item 0 is its first, at column 4, while that of item 1 is its second, at
  // column 5. The subtraction is done in int, so the cast brings it back to an attribute byte.
  EXPECT_EQ(r.h.Attr(2, 5), static_cast<uint8_t>(p.MenuItemText - p.MenuSelectShift));
  EXPECT_EQ(r.h.Attr(2, 4), static_cast<uint8_t>(p.MenuItemHotkey - p.MenuSelectShift));
  EXPECT_EQ(r.h.Attr(2, 2), p.MenuItemText);  // the sides keep the item colour
  // Bar highlight " DOSYA " darkened.
  EXPECT_EQ(r.h.Attr(0, 2), static_cast<uint8_t>(p.MenuBarText - p.MenuSelectShift));
  // " DOSYA " is seven cells, columns 2 to 8, so column 9 is the first one outside the highlight.
  EXPECT_EQ(r.h.Attr(0, 8), static_cast<uint8_t>(p.MenuBarText - p.MenuSelectShift));
  EXPECT_EQ(r.h.Attr(0, 9), p.MenuBarText);
  // Shadow: two columns on the right in 25-line mode, the row below shifted by two.
  const int right = 2 + w;
  EXPECT_EQ(r.h.Attr(5, right + 1), kShadowAttr);
  EXPECT_EQ(r.h.Attr(5, right + 2), kShadowAttr);
  // The shadow row starts at 2 + 2 = 4 and runs to right + 2; column 3 must stay untouched.
  EXPECT_EQ(r.h.Attr(15, 4), kShadowAttr);
  EXPECT_EQ(r.h.Attr(15, right + 2), kShadowAttr);
  EXPECT_NE(r.h.Attr(15, 3), kShadowAttr);
  // Hint on the status row with the mark.
  EXPECT_EQ(r.h.Row(24, 0, 55),
            " ■ Yeni bir program yazmak için edit ekranını boşalt" + std::string(3, ' '));
  EXPECT_EQ(r.h.Attr(24, 1), kMenuMarkAttr);
  EXPECT_EQ(r.h.Attr(24, 5), p.MenuHint);
}

// The script moves down and then right before Esc, so the screen must also survive the change to
// the neighbouring drop-down. ChooseCommand is called directly, not through h.Run, so the script
// has to close the menu itself.
TEST(Menu, EscRestoresScreenAndCursorExactly) {
  Harness h;
  Workbench& wb = *h.wb;
  DrawEditorScreen(wb);
  SetCursor(wb.kit.screen, 7, 12);
  // A copy of the page, taken after the cursor is set and before any menu opens.
  const TextPage before = wb.kit.screen.page;
  for (int m = 0; m < kMenuCount; ++m) {
    h.term.Ext(scan::kDown).Ext(scan::kRight).Key(27);
    ChooseCommand(wb, m, 0);
    EXPECT_TRUE(wb.kit.screen.page.cells == before.cells) << "menu " << m;
    EXPECT_EQ(GetCursor(wb.kit.screen).row, 7);
    EXPECT_EQ(GetCursor(wb.kit.screen).col, 12);
  }
}

TEST(Menu, FiftyLineModeShadowAndStatusRow) {
  Harness h;
  Workbench& wb = *h.wb;
  SetLineMode(wb.kit.screen, 50);
  DrawEditorScreen(wb);
  // The script ends inside the menu, so the drop-down stays drawn.
  h.Run([](Workbench& w) { ChooseCommand(w, 4, 0); });
  // Menu 4 starts at column 36, so its right side is at 36 + w. It has one item, which puts the
  // frame on rows 1 to 3 and the lower shadow on row 4.
  const int w = ShownLength(text::kMenuOptionsLines) - 1;
  EXPECT_EQ(h.Attr(4, 37), kShadowAttr);  // from c + 1 in 50-line mode
  EXPECT_EQ(h.Attr(4, 36 + w + 1), kShadowAttr);
  EXPECT_NE(h.Attr(4, 36 + w + 2), kShadowAttr);
  EXPECT_EQ(h.Attr(2, 36 + w + 1), kShadowAttr);
  EXPECT_NE(h.Attr(2, 36 + w + 2), kShadowAttr);  // one shadow column on the right
  EXPECT_EQ(h.Row(49, 1, 1), "■");
  EXPECT_EQ(h.Row(49, 3, 10), "VGA ekranl");
}

TEST(Menu, SelectionMovesPastSeparatorsAndWraps) {
  struct Step {
    int downs;
    int expected;
  };
  // From item 0 of DOSYA: Yükle, Sakla, Yeni isimle, (separator) Kağıda dök,
  // (the grey İndir, separator) Dizin değiştir, ...
  const Step steps[] = {{1, 1}, {2, 2}, {4, 5}, {5, 8}, {7, 11}, {8, 0}};
  for (const Step& s : steps) {
    MenuRun r;
    r.Keys([&](ScriptedTerminal& t) {
      t.Ext(scan::kF10);
      for (int i = 0; i < s.downs; ++i) t.Ext(scan::kDown);
      t.Key(27);
    });
    // The first index is the menu set and the second the menu. Esc does not reset the selection,
    // so it can be read after the menu has closed.
    EXPECT_EQ(r.wb().menus.selected[0][0], s.expected) << s.downs << " downs";
  }
  MenuRun up;
  // The first Up wraps from 0 to 11, and the second passes the separator at 10.
  up.Keys([](ScriptedTerminal& t) { t.Ext(scan::kF10).Ext(scan::kUp).Ext(scan::kUp).Key(27); });
  EXPECT_EQ(up.wb().menus.selected[0][0], 9);
  MenuRun end;
  end.Keys([](ScriptedTerminal& t) { t.Ext(scan::kF10).Ext(scan::kEnd).Key(27); });
  EXPECT_EQ(end.wb().menus.selected[0][0], 11);
}

TEST(Menu, OpensOnTheItemChosenLast) {
  MenuRun r;
  r.Keys([](ScriptedTerminal& t) {
    t.Ext(scan::kF10).Ext(scan::kDown).Ext(scan::kDown).Key(27).Ext(scan::kF10);
  });
  const Palette& p = r.wb().kit.screen.pal;
  // Two downs chose item 2, which is on row 4. The second F10 must open with that row darkened and
  // its hint shown.
  EXPECT_EQ(r.h.Attr(4, 5), static_cast<uint8_t>(p.MenuItemText - p.MenuSelectShift));
  EXPECT_EQ(r.h.Row(24, 3, 30), "Ekrandaki programı diske kayde");
}

TEST(Menu, DerleGreysDiskeDerleForTheExampleProcessor) {
  MenuRun r;
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR); });
  const Palette& p = r.wb().kit.screen.pal;
  EXPECT_EQ(r.h.Row(3, 19, ShownLength(text::kMenuCompileToFile)), Shown(text::kMenuCompileToFile));
  // Column 19 is the side, 21 the first letter and 22 the marked one. Greying covers the text and
  // leaves the side in the item colour.
  EXPECT_EQ(r.h.Attr(3, 21), p.MenuDisabled);
  EXPECT_EQ(r.h.Attr(3, 22), p.MenuDisabled);  // the hotkey letter too
  EXPECT_EQ(r.h.Attr(3, 19), p.MenuItemText);

  MenuRun down;
  down.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Ext(scan::kDown).Key(27); });
  // Past the grey "Diske derle" onto "Alıştırmayı denetle", always available.
  EXPECT_EQ(down.wb().menus.selected[0][2], 2);

  MenuRun hotkey;  // the hotkey still chooses the grey item
  hotkey.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("i"); });
  EXPECT_EQ(hotkey.wb().menus.selected[0][2], 1);

  MenuRun z80;  // with another processor the item is ordinary
  // Set between the two runs, so the menu finds the new processor when it opens and decides what
  // is grey.
  z80.wb().core.targetCpu = kCpuZ80;
  z80.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Ext(scan::kDown).Key(27); });
  EXPECT_EQ(z80.wb().menus.selected[0][2], 1);
}

// Left and Right wrap around the bar: Right from menu 4 gives 0, and Left from 0 gives 4. An Alt
// key pressed in an open menu goes straight to its own title.
TEST(Menu, SwitchingMenus) {
  MenuRun r;
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltS).Ext(scan::kRight); });
  EXPECT_EQ(r.wb().menus.currentMenu, 0);
  EXPECT_EQ(r.h.Row(1, 2, 1), "┌");
  EXPECT_EQ(r.h.Row(1, 60, 1), "═");  // SEÇENEKLER's drop-down is gone
  MenuRun left;
  left.Keys([](ScriptedTerminal& t) { t.Ext(scan::kF10).Ext(scan::kLeft).Key(27); });
  EXPECT_EQ(left.wb().menus.currentMenu, 4);
  MenuRun alt;
  alt.Keys([](ScriptedTerminal& t) { t.Ext(scan::kF10).Ext(scan::kAltI); });
  EXPECT_EQ(alt.wb().menus.currentMenu, 3);
}

TEST(Menu, SecenekleriOccupiesRowsOneToThreeWithItsShadowOnFour) {
  MenuRun r;
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltS); });
  EXPECT_EQ(r.h.Row(1, 36, 1), "┌");
  EXPECT_EQ(r.h.Row(3, 36, 1), "└");
  const int w = ShownLength(text::kMenuOptionsLines) - 1;
  // In 25-line mode the lower shadow is shifted by two, so it starts at 36 + 2 = 38. In 50-line
  // mode the same menu's shadow starts at 37.
  for (int c = 38; c <= 36 + w + 2; ++c) EXPECT_EQ(r.h.Attr(4, c), kShadowAttr) << c;
  EXPECT_NE(r.h.Attr(4, 37), kShadowAttr);
  EXPECT_NE(r.h.Attr(5, 40), kShadowAttr);
}

TEST(Menu, IzleShowsTheStackAddressAndItsDialogSetsIt) {
  MenuRun r;
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltI); });
  EXPECT_EQ(r.h.Row(2, 49, 4), "5FFF");

  MenuRun set;
  set.Keys([](ScriptedTerminal& t) {
    // "zz" and "-1" are refused and the dialog stays open for another try. Had it closed on
    // either, "1a2" would not have reached it and the address would still be 0x5FFF.
    t.Ext(scan::kAltI).Key(13).Type("zz").Key(13).Type("-1").Key(13).Type("1a2").Key(13);
  });
  EXPECT_EQ(set.wb().core.stackInitAddress, 0x1A2);
  MenuRun esc;
  // The hotkey opens the same dialog as Enter on item 0. Esc drops the digits typed so far.
  esc.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltI).Type("y").Type("12").Key(27); });
  EXPECT_EQ(esc.wb().core.stackInitAddress, 0x5FFF);
  MenuRun shown;
  shown.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltI).Type("y"); });
  EXPECT_EQ(shown.h.Row(11, 28, 18), "Yığın ilk adresi: ");
}

// One editor goes through all three choices, so each starts from a different processor: Z80 is
// chosen from M6800, and the example processor from Z80.
TEST(Menu, ProcessorChoiceRetitlesTheEditor) {
  MenuRun r;
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("m"); });
  EXPECT_EQ(r.wb().core.targetCpu, kCpuM6800);
  EXPECT_NE(r.h.Row(1).find("İSİMSİZ (M6800)"), std::string::npos);
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("z"); });
  EXPECT_EQ(r.wb().core.targetCpu, kCpuZ80);
  r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("ö"); });
  EXPECT_EQ(r.wb().core.targetCpu, kCpuExample);
}

// These items do not act themselves. They leave a key in the queue for the trace screen to read,
// so the menu and the function key lead to the same handling.
TEST(Menu, TraceMenuItemsPushTheirFunctionKeys) {
  struct Case {
    int menu;
    const char* hotkey;
    uint8_t scan;
  };
  const Case cases[] = {{4, "b", scan::kF7},    {4, "ç", scan::kF9}, {4, "s", scan::kF8},
                        {4, "i", scan::kF4},    {4, "g", scan::kF6}, {3, "d", scan::kF5},
                        {3, "u", scan::kCtrlF5}};
  for (const Case& c : cases) {
    Harness h;
    // OpenMenu starts at currentMenu, and 0 as its third argument means that no hotkey is preset.
    h.wb->menus.currentMenu = static_cast<int16_t>(c.menu);
    h.term.Type(c.hotkey);
    h.Run([](Workbench& wb) { OpenMenu(wb.kit, wb.menus, 0, MenuSetId::kTrace); });
    // An extended key takes two queue entries, a 0 and then its scan code. A new Harness for each
    // case means that no earlier key is counted.
    ASSERT_EQ(h.wb->kit.keys.count, 2) << c.hotkey;
    EXPECT_EQ(h.wb->kit.keys.queue[0], 0);
    EXPECT_EQ(h.wb->kit.keys.queue[1], c.scan) << c.hotkey;
  }
}

TEST(Menu, TraceScreenCommandsGoToItsHook) {
  Harness h;
  std::vector<MenuCommandId> seen;
  h.wb->menus.perform = [&](MenuSetId, const MenuItem& item) { seen.push_back(item.command); };
  h.wb->core.targetCpu = kCpuZ80;
  h.wb->menus.currentMenu = 1;
  // The preset 'E' chooses the item without reading a key, so this call needs no script.
  OpenMenu(h.wb->kit, h.wb->menus, 'E', MenuSetId::kTrace);
  h.wb->menus.currentMenu = 2;
  h.term.Ext(scan::kDown).Key(13);  // not grey for the Z80
  h.Run([](Workbench& wb) { OpenMenu(wb.kit, wb.menus, 0, MenuSetId::kTrace); });
  // The size is asserted first because the next two lines index the vector.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], MenuCommandId::kTraceBackToEditor);
  EXPECT_EQ(seen[1], MenuCommandId::kTraceShowMemory);
  // Alt-K and Alt-Ç switch menus only in the trace set.
  h.wb->menus.currentMenu = 0;
  h.term.Ext(scan::kAltC).Key(27);
  h.Run([](Workbench& wb) { OpenMenu(wb.kit, wb.menus, 0, MenuSetId::kTrace); });
  EXPECT_EQ(h.wb->menus.currentMenu, 4);
  h.term.Ext(scan::kAltK).Key(27);
  h.Run([](Workbench& wb) { OpenMenu(wb.kit, wb.menus, 0, MenuSetId::kTrace); });
  EXPECT_EQ(h.wb->menus.currentMenu, 2);
}

TEST(Menu, ExitAsksAboutChangesAndEnds) {
  MenuRun r;  // "ABC" typed: modified
  // "x" is neither E nor H, so the question stays up and the keys run out there.
  EXPECT_EQ(r.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltX).Type("x"); }), -1);
  EXPECT_NE(r.h.Row(11).find("Dosyada yapılan değişiklikler kaydedilsin mi? (E/H)"),
            std::string::npos);
  MenuRun no;
  EXPECT_EQ(no.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltX).Type("h"); }), 0);
  MenuRun clean;
  // The constructor's typing set the flag. With it cleared, Alt-X must leave at once, since the
  // script holds no answer.
  clean.wb().core.text.textModified = false;
  EXPECT_EQ(clean.Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltX); }), 0);
}

TEST(Menu, ExitAsksAgainWhenTheSaveFails) {
  MenuRun r;
  r.wb().core.file.fsPath = "/nonexistent-dir-for-tezgah/x.EXM";
  // The same file name in code page form, kept in step with fsPath.
  r.wb().core.file.path = Cp(r.wb().core.file.fsPath);
  // E: the save fails (error box: cancel, then the message), so the question
  // comes again.
  EXPECT_EQ(r.Keys([](ScriptedTerminal& t) { t.Type("x").Ext(scan::kAltX).Type("e4 "); }), -1);
  EXPECT_NE(r.h.Row(11).find("Dosyada yapılan değişiklikler kaydedilsin mi? (E/H)"),
            std::string::npos);
  // A failed save must leave the flag set, or the next exit would lose the text without asking.
  EXPECT_TRUE(r.wb().core.text.textModified);
}


// Alt with a title's letter as a US keyboard types it opens that title too:
// Alt-I (Alt-Shift-i) for İZLE, Alt-C for ÇALIŞTIR; a key no title claims
// opens nothing.
TEST(Menu, UsLayoutAltLettersOpenTheirTitles) {
  struct Case {
    MenuSetId set;
    uint8_t scan;
    int menu;
  };
  // The set matters: 0x2E opens menu 4 in the trace set but gives -1 in the main one, whose bar
  // has no ÇALIŞTIR. 0x17 gives 3 in both, as scan::kAltI does in the main set.
  const Case cases[] = {
      {MenuSetId::kMain, 0x17, 3},  {MenuSetId::kMain, scan::kAltI, 3},
      {MenuSetId::kMain, 0x2E, -1}, {MenuSetId::kTrace, 0x17, 3},
      {MenuSetId::kTrace, 0x2E, 4}, {MenuSetId::kTrace, scan::kAltC, 4},
      {MenuSetId::kMain, scan::kAltR, 2}, {MenuSetId::kTrace, 0x1E, -1},
  };
  for (const Case& c : cases) {
    // The casts make a failure print numbers; a uint8_t would be printed as a character.
    EXPECT_EQ(MenuForAltKey(c.set, c.scan), c.menu) << int(c.set) << " " << int(c.scan);
  }
  // In the editor: the drop-down of İZLE under its title.
  Harness h;
  h.wb->showAboutAtStart = false;
  h.term.Ext(0x17);
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(h.wb->menus.currentMenu, 3);
  EXPECT_NE(h.Row(2, 28).find("Yığın ilk adresi"), std::string::npos);
  // Inside the trace set's drop-downs, Alt-C moves to ÇALIŞTIR.
  h.wb->menus.currentMenu = 0;
  // Esc closes the drop-down but leaves currentMenu where the Alt key moved it, from 0 to 4.
  h.term.Ext(0x2E).Key(27);
  h.Run([](Workbench& wb) { OpenMenu(wb.kit, wb.menus, 0, MenuSetId::kTrace); });
  EXPECT_EQ(h.wb->menus.currentMenu, 4);
}

}  // namespace
}  // namespace tz
