/*
 * Turns terminal input into key events in two ways: tables that pair escape sequences or
 * capability names with ready events, and functions that decode one code point at a time. The
 * table builders loop over keys and modifiers and take cursor and function key events from
 * NavKeyEvent and FunctionKeyEvent, so those scan codes are kept in one place. An event carries a
 * character or a scan code, with the other left 0.
 */
#include "platform/key_decode.h"

#include "text/cp857.h"

namespace tz {

namespace {

// There is no shift column: Shift+Up keeps the plain code 0x48 and differs only in the event's
// shift flag.
struct NavScan {
  uint8_t plain, ctrl, alt;
};
// Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del.
constexpr NavScan kNavScans[] = {
    {0x48, 0x8D, 0x98}, {0x50, 0x91, 0xA0}, {0x4B, 0x73, 0x9B}, {0x4D, 0x74, 0x9D},
    {0x47, 0x77, 0x97}, {0x4F, 0x75, 0x9F}, {0x49, 0x84, 0x99}, {0x51, 0x76, 0xA1},
    {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3},
};

struct FnScan {
  uint8_t plain, shift, ctrl, alt;
};
constexpr FnScan kFnScans[12] = {
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
};

// The parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4, so 6 is 1 + 4 + 1, Ctrl with Shift.
// These three tests read that sum.
bool HasShift(int m) {
  return m == 2 || m == 4 || m == 6 || m == 8;
}
bool HasAlt(int m) {
  return m == 3 || m == 4 || m == 7 || m == 8;
}
bool HasCtrl(int m) {
  return m >= 5;
}

}  // namespace

KeyEvent NavKeyEvent(NavKey k, int modifier) {
  // The enum value is the row number, so NavKey and kNavScans must keep the same order.
  const NavScan& s = kNavScans[static_cast<int>(k)];
  // Ctrl wins over Alt when both are held: modifier 7 on Left gives 0x73, not 0x9B.
  uint8_t sc = HasCtrl(modifier) ? s.ctrl : HasAlt(modifier) ? s.alt : s.plain;
  return KeyEvent{0, sc, HasShift(modifier)};
}

KeyEvent FunctionKeyEvent(int n, int modifier) {
  // n counts from 1; 0 would index before the table.
  const FnScan& s = kFnScans[(n - 1) % 12];
  bool shift = HasShift(modifier);
  // Shift picks a code only without Ctrl and Alt, yet the flag is still reported: modifier 6 on F1
  // gives 0x5E with shift true.
  uint8_t sc = HasCtrl(modifier) ? s.ctrl : HasAlt(modifier) ? s.alt : shift ? s.shift : s.plain;
  return KeyEvent{0, sc, shift};
}

const std::vector<KeySequence>& XtermKeySequences() {
  // Built once, on the first call; later calls return the same table.
  static const std::vector<KeySequence> table = [] {
    std::vector<KeySequence> t;
    struct Letter {
      char final;
      NavKey key;
    };
    const Letter letters[] = {{'A', NavKey::kUp},   {'B', NavKey::kDown}, {'C', NavKey::kRight},
                              {'D', NavKey::kLeft}, {'H', NavKey::kHome}, {'F', NavKey::kEnd}};
    struct Tilde {
      int n;
      NavKey key;
    };
    const Tilde tildes[] = {{1, NavKey::kHome}, {2, NavKey::kIns},  {3, NavKey::kDel},
                            {4, NavKey::kEnd},  {5, NavKey::kPgUp}, {6, NavKey::kPgDn},
                            {7, NavKey::kHome}, {8, NavKey::kEnd}};
    // The numbers skip 16 and 22, so they need a table: F5 is 15 but F6 is 17.
    const int fnTilde[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (const Letter& l : letters) {
      t.push_back({std::string("\x1b[") + l.final, NavKeyEvent(l.key, 1)});
      t.push_back({std::string("\x1bO") + l.final, NavKeyEvent(l.key, 1)});
    }
    for (const Tilde& d : tildes) {
      t.push_back({"\x1b[" + std::to_string(d.n) + "~", NavKeyEvent(d.key, 1)});
    }
    for (int f = 0; f < 4; ++f) {
      t.push_back({std::string("\x1bO") + static_cast<char>('P' + f), FunctionKeyEvent(f + 1, 1)});
    }
    for (int f = 0; f < 12; ++f) {
      t.push_back({"\x1b[" + std::to_string(fnTilde[f]) + "~", FunctionKeyEvent(f + 1, 1)});
    }
    // For example, m = 5 with the letter D gives ESC [1;5D, which is Ctrl+Left, scan code 0x73.
    for (int m = 2; m <= 8; ++m) {
      const std::string ms = std::to_string(m);
      for (const Letter& l : letters)
        t.push_back({"\x1b[1;" + ms + l.final, NavKeyEvent(l.key, m)});
      for (const Tilde& d : tildes) {
        t.push_back({"\x1b[" + std::to_string(d.n) + ";" + ms + "~", NavKeyEvent(d.key, m)});
      }
      for (int f = 0; f < 4; ++f) {
        t.push_back({"\x1b[1;" + ms + static_cast<char>('P' + f), FunctionKeyEvent(f + 1, m)});
      }
      for (int f = 0; f < 12; ++f) {
        t.push_back(
            {"\x1b[" + std::to_string(fnTilde[f]) + ";" + ms + "~", FunctionKeyEvent(f + 1, m)});
      }
    }
    t.push_back({"\x1b[Z", KeyEvent{0, 0x0F, true}});  // Shift-Tab
    return t;
  }();
  return table;
}

const std::vector<KeyName>& ExtendedKeyNames() {
  static const std::vector<KeyName> table = [] {
    std::vector<KeyName> t;
    struct Base {
      const char* name;
      NavKey key;
    };
    const Base bases[] = {{"kUP", NavKey::kUp},    {"kDN", NavKey::kDown},
                          {"kLFT", NavKey::kLeft}, {"kRIT", NavKey::kRight},
                          {"kHOM", NavKey::kHome}, {"kEND", NavKey::kEnd},
                          {"kPRV", NavKey::kPgUp}, {"kNXT", NavKey::kPgDn},
                          {"kIC", NavKey::kIns},   {"kDC", NavKey::kDel}};
    for (const Base& b : bases) {
      // Starts at 2, so the unmodified keys get no name here.
      for (int m = 2; m <= 8; ++m) {
        t.push_back({std::string(b.name) + std::to_string(m), NavKeyEvent(b.key, m)});
      }
    }
    return t;
  }();
  return table;
}

bool DecodeCharacter(char32_t cp, KeyEvent& key) {
  // Must come before the lookup, so that 127 is looked up as 8.
  if (cp == 127) cp = 8;
  int b = UnicodeToCp857(cp);
  // key is left untouched on failure.
  if (b < 0) return false;
  key = KeyEvent{static_cast<uint8_t>(b), 0, false};
  return true;
}

namespace {
// PC scan codes of the letter keys, A..Z.
constexpr uint8_t kLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
}  // namespace

uint8_t UsLetterScan(char letter) {
  if (letter >= 'a' && letter <= 'z') return kLetterScan[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterScan[letter - 'A'];
  return 0;
}

bool DecodeAlt(char32_t cp, KeyEvent& key) {
  uint8_t sc = 0;
  if (cp == U'i' || cp == U'İ') {
    sc = 0x28;  // the dotted i sits where the US layout has the quote key
  } else if (cp == U'ı') {
    sc = 0x17;
  } else if (cp == U'ç' || cp == U'Ç') {
    sc = 0x34;
  } else if (cp >= U'a' && cp <= U'z') {
    sc = kLetterScan[cp - U'a'];
  } else if (cp >= U'A' && cp <= U'Z') {
    sc = kLetterScan[cp - U'A'];
  }
  // 0 can stand for no match because kLetterScan holds no zero.
  if (sc == 0) return false;
  key = KeyEvent{0, sc, false};
  return true;
}

}  // namespace tz
