// The menus in the edition with the ASCII text set: transliterated texts and
// hotkeys, and the shortcut keys that preset them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "app/editor_screen.h"
#include "kit/menu.h"
#include "tests/support/harness.h"

namespace tz {
namespace {

// Every item's hotkey is its marked letter, upper case and ASCII, and a
// separator's a space.
TEST(AsciiMenus, HotkeysAreTheMarkedLettersTransliterated) {
  Harness h;
  for (MenuSetId set : {MenuSetId::kMain, MenuSetId::kTrace}) {
    for (int m = 0; m < kMenuCount; ++m) {
      const MenuDescriptor& d = MenuOf(h.wb->menus, set, m);
      std::string expected;
      for (int i = 0; i < d.itemCount; ++i) {
        const char* mark = std::strchr(*d.items[i].text, '@');
        const bool separator = d.items[i].hint == nullptr;
        ASSERT_EQ(mark == nullptr, separator) << *d.items[i].text;
        expected += separator ? ' ' : static_cast<char>(std::toupper(static_cast<uint8_t>(mark[1])));
      }
      for (char c : expected) EXPECT_LT(static_cast<uint8_t>(c), 0x80) << expected;
      EXPECT_EQ(std::string(*d.hotkeys), expected);
    }
  }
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
  EXPECT_EQ(h.Row(13, 2, 8), "│ Cikis ");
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
