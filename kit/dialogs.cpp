/*
 * Shows small boxes over the current screen and edits a one-line field in place. A box puts the
 * cursor aside, saves its rows, draws, waits for a fresh key and restores both, so it can open
 * over another screen. The input field saves nothing: what it draws stays for the caller to clear.
 */
#include "kit/dialogs.h"

#include <algorithm>
#include <cstring>

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/kit.h"
#include "text/letters.h"
#include "text/texts.h"

namespace tz {

namespace {
// Waits for one key from the terminal, type-ahead discarded first. F1 opens
// the box's own help page and the wait goes on.
KeyEvent WaitFreshKey(Kit& kit, int helpContext) {
  Beep(kit.screen);
  DiscardTypeAhead(kit);
  for (;;) {
    const KeyEvent k = WaitRawKey(kit);
    if (k.ch != 0 || k.scan != scan::kF1) return k;
    OpenContextHelp(kit, helpContext);
  }
}
}  // namespace

void MessageBox(Kit& kit, const char* text, int helpContext) {
  MessageBox(kit, text, nullptr, helpContext);
}

void MessageBox(Kit& kit, const char* text, const char* second, int helpContext) {
  Screen& s = kit.screen;
  const int top = s.lastRow / 2 - 2;
  const int lines = second != nullptr ? 2 : 1;
  const CursorPos cur = GetCursor(s);
  HideCursor(s);
  const int len = static_cast<int>(std::strlen(text));
  const int len2 = second != nullptr ? static_cast<int>(std::strlen(second)) : 0;
  const int prompt = static_cast<int>(std::strlen(text::kPressAKey));
  // The widest of the three lines sets the frame. With n = 20 the frame starts at column 28 and
  // the text at 30; shorter lines are centred on column 40 by themselves.
  const int n = std::max({len, len2, prompt});
  const int left = 38 - n / 2;
  SavedRows saved;
  SaveRows(s, top, 4 + lines, saved);
  DrawFrame(s, top, left, 2 + lines, n + 3, nullptr, s.pal.BoxFrame, s.pal.BoxFrame, true, false);
  PutText(s, top + 1, 40 - len / 2, text, s.pal.BoxText);
  if (second != nullptr) PutText(s, top + 2, 40 - len2 / 2, second, s.pal.BoxText);
  PutText(s, top + 1 + lines, 33, text::kPressAKey, s.pal.BoxPrompt);
  WaitFreshKey(kit, helpContext);
  RestoreRows(s, saved);
  SetCursor(s, cur.row, cur.col);
}

uint8_t AskKey(Kit& kit, const char* question, int helpContext) {
  Screen& s = kit.screen;
  const int top = s.lastRow / 2 - 2;
  const CursorPos cur = GetCursor(s);
  HideCursor(s);
  const int len = static_cast<int>(std::strlen(question));
  const int left = 38 - len / 2;
  SavedRows saved;
  SaveRows(s, top, 4, saved);
  DrawFrame(s, top, left, 2, len + 3, nullptr, s.pal.BoxFrame, s.pal.BoxFrame, true, false);
  PutText(s, top + 1, 40 - len / 2, question, s.pal.BoxPrompt);
  KeyEvent k = WaitFreshKey(kit, helpContext);
  RestoreRows(s, saved);
  SetCursor(s, cur.row, cur.col);
  // An extended key has no character, so 0 keeps it from being taken for a letter.
  return k.ch == 0 ? 0 : ToUpperTr(*kit.letters, k.ch);
}

int InputLine(Kit& kit, int row, int column, char* buffer, int maxLen, uint8_t attr,
              int helpContext) {
  Screen& s = kit.screen;
  // The field starts empty, whatever the caller left in buffer; zero marks an unused cell and is
  // drawn as a space.
  std::memset(buffer, 0, static_cast<size_t>(maxLen));
  int p = 0;
  for (int i = 0; i < maxLen; ++i) SetAttr(s, row, column + i, attr);
  // Index one past the last character that is neither zero nor a space.
  auto textEnd = [&]() {
    int e = maxLen;
    while (e > 0 && (buffer[e - 1] == 0 || buffer[e - 1] == ' ')) --e;
    return e;
  };
  auto deleteAt = [&](int at) {
    for (int i = at; i < maxLen - 1; ++i) buffer[i] = buffer[i + 1];
    buffer[maxLen - 1] = 0;
  };
  for (;;) {
    char shown[256];
    for (int i = 0; i < maxLen && i < 256; ++i) shown[i] = buffer[i] == 0 ? ' ' : buffer[i];
    PutChars(s, row, column, shown, maxLen < 256 ? maxLen : 256);
    // After a character in the last cell p equals maxLen; it steps back, so the next one typed
    // replaces that cell.
    if (p >= maxLen) p = maxLen - 1;
    SetCursor(s, row, column + p);
    uint8_t key = ReadKey(kit, helpContext);
    if (key == 0) {
      uint8_t sc = ReadKey(kit, kHelpNone);
      if (sc == scan::kLeft) {
        if (p > 0) --p;
      } else if (sc == scan::kRight) {
        // The cursor goes no further than one past the last character that is not a space.
        if (p < textEnd()) ++p;
      } else if (sc == scan::kDel) {
        // Deleting a dot also blanks what follows it, up to index 11: in "AB.TXT" with the cursor
        // on the dot, "AB" is left.
        if (buffer[p] == '.') {
          for (int i = p; i <= 11 && i < maxLen; ++i) buffer[i] = ' ';
          Beep(s);
        }
        deleteAt(p);
      }
      continue;
    }
    if (key == 13) {
      int e = textEnd();
      if (e < maxLen) buffer[e] = 0;
      // A field filled to its last cell is ended here, which is why buffer needs one byte more
      // than maxLen.
      buffer[maxLen] = 0;
      return e;
    }
    if (key == 27) return -1;
    if (key == 8) {
      if (p > 0) deleteAt(--p);
      continue;
    }
    // Typing replaces the character under the cursor rather than inserting; control codes are
    // dropped.
    if (key >= 0x20 && p < maxLen) buffer[p++] = static_cast<char>(key);
  }
}

// AskKey returns upper case, so the answer texts must begin with a capital. Any other key, Esc
// included, asks again.
bool AskOverwrite(Kit& kit) {
  for (;;) {
    const uint8_t answer = AskKey(kit, text::kPickOverwrite);
    if (answer == static_cast<uint8_t>(text::kAnswerYes[0])) return true;
    if (answer == static_cast<uint8_t>(text::kAnswerNo[0])) return false;
  }
}

}  // namespace tz
