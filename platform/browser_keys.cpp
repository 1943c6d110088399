#include "platform/browser_keys.h"

#include <cstddef>

#include "platform/key_decode.h"
#include "text/cp857.h"

namespace tz {

namespace {

struct NamedNavKey {
  std::string_view name;
  NavKey key;
};
constexpr NamedNavKey kNavKeys[] = {
    {"ArrowUp", NavKey::kUp},     {"ArrowDown", NavKey::kDown}, {"ArrowLeft", NavKey::kLeft},
    {"ArrowRight", NavKey::kRight}, {"Home", NavKey::kHome},   {"End", NavKey::kEnd},
    {"PageUp", NavKey::kPgUp},    {"PageDown", NavKey::kPgDn},  {"Insert", NavKey::kIns},
    {"Delete", NavKey::kDel},
};

// The xterm modifier parameter of the held modifiers (1 none … 8 all three),
// so that the browser's keys go through the same tables as the terminal's.
int ModifierParameter(const BrowserKey& in) {
  return 1 + (in.shift ? 1 : 0) + (in.alt ? 2 : 0) + (in.ctrl ? 4 : 0);
}

// The one code point of a key that types a character, or 0.
char32_t SingleCodePoint(std::string_view key) {
  std::size_t i = 0;
  const long cp = DecodeUtf8(key.data(), key.size(), i);
  return cp > 0 && i == key.size() ? static_cast<char32_t>(cp) : 0;
}

// The PC scan code of a physical key (KeyboardEvent.code) that Alt turns into
// a menu key, or 0: the letter keys and the Turkish Q layout's letters beside
// them (ş, i, ö, ç, ğ, ü where the US layout has ; ' , . [ ]).
uint8_t AltScanOfCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key") return UsLetterScan(code[3]);
  struct Place {
    std::string_view code;
    uint8_t scan;
  };
  static constexpr Place kPlaces[] = {
      {"Semicolon", 0x27}, {"Quote", 0x28},       {"Comma", 0x33},
      {"Period", 0x34},    {"BracketLeft", 0x1A}, {"BracketRight", 0x1B},
  };
  for (const Place& p : kPlaces) {
    if (p.code == code) return p.scan;
  }
  return 0;
}

}  // namespace

bool DecodeBrowserKey(const BrowserKey& in, KeyEvent& out) {
  for (const NamedNavKey& n : kNavKeys) {
    if (in.key == n.name) {
      out = NavKeyEvent(n.key, ModifierParameter(in));
      return true;
    }
  }
  if (in.key.size() >= 2 && in.key.size() <= 3 && in.key[0] == 'F' && in.key[1] >= '1' &&
      in.key[1] <= '9') {
    const int n = in.key.size() == 2 ? in.key[1] - '0' : (in.key[1] - '0') * 10 + (in.key[2] - '0');
    if (n >= 1 && n <= 12) {
      out = FunctionKeyEvent(n, ModifierParameter(in));
      return true;
    }
  }
  if (in.key == "Tab") {
    out = in.shift ? KeyEvent{0, 0x0F, true} : KeyEvent{9, 0, false};
    return true;
  }
  if (in.key == "Enter") {
    out = KeyEvent{13, 0, false};
    return true;
  }
  if (in.key == "Backspace") {
    out = KeyEvent{8, 0, false};
    return true;
  }
  if (in.key == "Escape") {
    out = KeyEvent{27, 0, false};
    return true;
  }
  const bool typesWithAlt = in.altGraph || (in.ctrl && in.alt);
  if (in.alt && !typesWithAlt) {
    // Alt+letter by the key's place, not by what the layout types there: a
    // Mac's Option-D types "∂" (or starts a dead key), a Cyrillic layout "в",
    // and both open DOSYA as Alt-D does on a Turkish Q keyboard.
    if (const uint8_t sc = AltScanOfCode(in.code); sc != 0) {
      out = KeyEvent{0, sc, false};
      return true;
    }
  }
  const char32_t cp = SingleCodePoint(in.key);
  if (cp == 0) return false;  // Shift, Control, Dead, Unidentified …
  if (typesWithAlt) return DecodeCharacter(cp, out);
  if (in.alt) {
    // Without a key place (a synthetic event): the letter as typed, so a
    // Turkish layout's ı, İ and ç land where the terminal puts them.
    return DecodeAlt(cp, out);
  }
  if (in.ctrl) {
    // Ctrl+letter is the control code, by the key's place when the layout
    // types something else there (Ctrl+K is 11 on every layout).
    char32_t letter = cp;
    if (in.code.size() == 4 && in.code.substr(0, 3) == "Key") letter = static_cast<char32_t>(in.code[3]);
    if (letter >= U'a' && letter <= U'z') letter -= 0x20;
    if (letter >= U'A' && letter <= U'Z') {
      out = KeyEvent{static_cast<uint8_t>(letter - U'A' + 1), 0, false};
      return true;
    }
    return false;
  }
  return DecodeCharacter(cp, out);
}

}  // namespace tz
