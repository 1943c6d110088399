// Terminal keys -> BIOS key form, without curses: the xterm sequences of
// modified keys, the scan codes of function and cursor keys by modifier,
// Alt+letter and typed characters. The curses backend feeds these.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal.h"

namespace tz {

// xterm modifier parameter: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift,
// 7 Ctrl+Alt, 8 Ctrl+Shift+Alt; 1 none.
enum class NavKey { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel };

// Scan code of a cursor-block key with the modifier parameter, and its Shift.
KeyEvent NavKeyEvent(NavKey k, int modifier);
// Scan code of function key n (1..12) with the modifier parameter.
KeyEvent FunctionKeyEvent(int n, int modifier);

struct KeySequence {
  std::string sequence;
  KeyEvent key;
};
// Every xterm-style sequence of the cursor block and F1-F12, plain and with
// modifiers 2..8 (CSI 1;m A-D/H/F/P-S and CSI n;m ~ forms, SS3 forms).
const std::vector<KeySequence>& XtermKeySequences();

struct KeyName {
  std::string name;  // terminfo extended capability, e.g. "kLFT5"
  KeyEvent key;
};
const std::vector<KeyName>& ExtendedKeyNames();

// A typed code point: its code page 857 character (Backspace 127 becomes 8);
// false when code page 857 lacks it.
bool DecodeCharacter(char32_t cp, KeyEvent& key);
// PC scan code of the letter key A..Z (either case) on a US layout; 0 for
// anything else.
uint8_t UsLetterScan(char letter);
// Esc followed by a character: Alt+letter as the PC scan code (Turkish Q
// layout for i/İ and ç/Ç); false for anything else.
bool DecodeAlt(char32_t cp, KeyEvent& key);

}  // namespace tz
