// The menus in the edition with the ASCII text set: transliterated texts and
// hotkeys, and the shortcut keys that preset them.
#include <gtest/gtest.h>

#include "app/editor_screen.h"
#include "kit/menu.h"
#include "tests/support/harness.h"

namespace tz {
namespace {

TEST(AsciiMenus, HotkeysAreTransliterated) {
  EXPECT_STREQ(*MenuOf(MenuSetId::kMain, 0).hotkeys, "YUSI K ZD C");
  EXPECT_STREQ(*MenuOf(MenuSetId::kMain, 2).hotkeys, "DIA MZO NSKL");
  EXPECT_STREQ(*MenuOf(MenuSetId::kTrace, 4).hotkeys, "C BSI G");
}

TEST(AsciiMenus, ShortcutsPresetTheTransliteratedLetters) {
  Harness h;
  h.wb->showAboutAtStart = false;
  h.term.Ext(scan::kF3);  // Yukle: the picker opens
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_NE(h.Row(4).find(" Yuklenecek Dosya "), std::string::npos);
  Harness x;
  x.wb->showAboutAtStart = false;
  x.term.Ext(scan::kAltX);
  EXPECT_EQ(x.Run([](Workbench& wb) { RunEditor(wb); }), 0);
}

TEST(AsciiMenus, DropDownShowsAsciiTextsAndTypedLettersChoose) {
  Harness h;
  h.wb->showAboutAtStart = false;
  h.term.Ext(scan::kF10);
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(h.Row(3, 2, 12), "│ Yukle...  ");
  EXPECT_EQ(h.Row(12, 2, 8), "│ Cikis ");
  Harness i;
  i.wb->showAboutAtStart = false;
  i.term.Ext(scan::kAltR).Type("i");
  i.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(i.wb->menus.selected[0][2], 1);
}


// The same keys in this edition, whose bars show I and C.
TEST(AsciiMenus, UsLayoutAltLettersOpenTheirTitles) {
  EXPECT_EQ(MenuForAltKey(MenuSetId::kMain, 0x17), 3);
  EXPECT_EQ(MenuForAltKey(MenuSetId::kTrace, 0x17), 3);
  EXPECT_EQ(MenuForAltKey(MenuSetId::kTrace, 0x2E), 4);
  EXPECT_EQ(MenuForAltKey(MenuSetId::kTrace, scan::kAltC), 4);
  Harness h;
  h.wb->showAboutAtStart = false;
  h.term.Ext(0x17);
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_EQ(h.wb->menus.currentMenu, 3);
  EXPECT_NE(h.Row(2, 28).find("Yigin ilk adresi"), std::string::npos);
}

}  // namespace
}  // namespace tz
