// Browser keyboard events -> BIOS key form, the same keys the terminal decoder
// gives: the cursor block and F1-F12 with Shift, Ctrl and Alt, Alt+letter with
// the Turkish positions, Ctrl+letter as control codes, typed characters in
// code page 857. The web edition's terminal feeds these.
#pragma once

#include <string_view>

#include "platform/terminal.h"

namespace tz {

struct BrowserKey {
  std::string_view key;   // KeyboardEvent.key: "a", "İ", "ArrowUp", "F5", "Enter" …
  std::string_view code;  // KeyboardEvent.code: "KeyA", "Digit1", "Numpad4" …
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // AltGr held (a typed character, not Ctrl+Alt)
};

// False for keys the workbench does not use (a lone modifier, a character
// code page 857 lacks): the page lets the browser have them.
bool DecodeBrowserKey(const BrowserKey& in, KeyEvent& out);

}  // namespace tz
