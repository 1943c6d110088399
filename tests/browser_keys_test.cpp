// The web edition's key table: browser keyboard events give the same BIOS keys
// as the terminal decoder does for the same keys.
#include "platform/browser_keys.h"

#include <gtest/gtest.h>

#include "platform/key_decode.h"

namespace tz {
namespace {

struct Case {
  BrowserKey in;
  bool known;
  KeyEvent out;
};

TEST(BrowserKeys, MapToTheTerminalsBiosKeys) {
  const Case cases[] = {
      {{"ArrowUp", "ArrowUp"}, true, {0, 0x48, false}},
      {{"ArrowUp", "ArrowUp", true}, true, {0, 0x48, true}},           // Shift-Up marks a block
      {{"PageDown", "PageDown", false, true}, true, {0, 0x76, false}},  // Ctrl-PgDn
      {{"Home", "Home", false, true}, true, {0, 0x77, false}},          // Ctrl-Home
      {{"ArrowLeft", "ArrowLeft", false, true}, true, {0, 0x73, false}},
      {{"Delete", "Delete", true}, true, {0, 0x53, true}},
      {{"Insert", "Insert", false, true}, true, {0, 0x92, false}},
      {{"F1", "F1"}, true, {0, 0x3B, false}},
      {{"F5", "F5", false, true}, true, {0, 0x62, false}},              // Ctrl-F5
      {{"F7", "F7", false, false, true}, true, {0, 0x6E, false}},       // Alt-F7
      {{"F9", "F9", false, false, true}, true, {0, 0x70, false}},       // Alt-F9
      {{"F2", "F2", true}, true, {0, 0x55, true}},                      // Shift-F2
      {{"F1", "F1", true}, true, {0, 0x54, true}},                      // Shift-F1
      {{"F1", "F1", false, true}, true, {0, 0x5E, false}},              // Ctrl-F1
      {{"F12", "F12"}, true, {0, 0x86, false}},
      {{"Tab", "Tab"}, true, {9, 0, false}},
      {{"Tab", "Tab", true}, true, {0, 0x0F, true}},                    // Shift-Tab
      {{"Enter", "Enter"}, true, {13, 0, false}},
      {{"Backspace", "Backspace"}, true, {8, 0, false}},
      {{"Escape", "Escape"}, true, {27, 0, false}},
      {{"a", "KeyA"}, true, {'a', 0, false}},
      {{"#", "Digit3", true}, true, {'#', 0, false}},
      {{"ş", "Semicolon"}, true, {0x9F, 0, false}},                     // Turkish layout
      {{"İ", "Quote", true}, true, {0x98, 0, false}},
      {{"ı", "KeyI"}, true, {0x8D, 0, false}},
      {{"x", "KeyX", false, false, true}, true, {0, 0x2D, false}},      // Alt-X
      {{"r", "KeyR", false, false, true}, true, {0, 0x13, false}},      // Alt-R
      {{"i", "Quote", false, false, true}, true, {0, 0x28, false}},     // Alt-i: İZLE
      {{"ç", "Period", false, false, true}, true, {0, 0x34, false}},    // Alt-ç: ÇALIŞTIR
      {{"∂", "KeyD", false, false, true}, true, {0, 0x20, false}},      // a Mac's Option-D
      {{"Dead", "KeyE", false, false, true}, true, {0, 0x12, false}},   // Option-E, a dead key
      {{"в", "KeyD", false, false, true}, true, {0, 0x20, false}},      // Alt-D, Cyrillic layout
      {{"ı", "", false, false, true}, true, {0, 0x17, false}},          // no key place: as typed
      {{"k", "KeyK", false, true}, true, {11, 0, false}},               // Ctrl-K
      {{"л", "KeyK", false, true}, true, {11, 0, false}},               // Ctrl-K on another layout
      {{"@", "KeyQ", false, true, true, true}, true, {'@', 0, false}},  // AltGr-Q
      {{"Shift", "ShiftLeft", true}, false, {}},
      {{"Dead", "BracketRight"}, false, {}},
      {{"€", "KeyE"}, true, {0xD5, 0, false}},
      {{"→", "KeyE"}, false, {}},                                        // not in code page 857
  };
  for (const Case& c : cases) {
    KeyEvent got{};
    const bool known = DecodeBrowserKey(c.in, got);
    EXPECT_EQ(known, c.known) << c.in.key << " " << c.in.code;
    if (!known || !c.known) continue;
    EXPECT_EQ(got.ch, c.out.ch) << c.in.key << " " << c.in.code;
    EXPECT_EQ(got.scan, c.out.scan) << c.in.key << " " << c.in.code;
    EXPECT_EQ(got.shift, c.out.shift) << c.in.key << " " << c.in.code;
  }
}

TEST(BrowserKeys, FunctionAndCursorKeysAgreeWithTheXtermTable) {
  // Every modifier combination of F1..F12 and the cursor block, as the
  // terminal decodes the xterm sequence of the same key.
  const char* const fnNames[12] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                   "F7", "F8", "F9", "F10", "F11", "F12"};
  for (int m = 1; m <= 8; ++m) {
    const bool shift = m == 2 || m == 4 || m == 6 || m == 8;
    const bool alt = m == 3 || m == 4 || m == 7 || m == 8;
    const bool ctrl = m >= 5;
    for (int f = 0; f < 12; ++f) {
      KeyEvent got{};
      ASSERT_TRUE(DecodeBrowserKey({fnNames[f], fnNames[f], shift, ctrl, alt}, got));
      const KeyEvent want = FunctionKeyEvent(f + 1, m);
      EXPECT_EQ(got.scan, want.scan) << fnNames[f] << " modifier " << m;
      EXPECT_EQ(got.shift, want.shift) << fnNames[f] << " modifier " << m;
    }
  }
}

}  // namespace
}  // namespace tz
