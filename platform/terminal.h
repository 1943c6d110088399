// The seam between the workbench and whatever shows its page and gives it keys:
// the ncurses backend in the program, a scripted terminal in tests. Keys come in
// BIOS form: a character code (code page 857), or 0 with a scan code.
#pragma once

#include <cstdint>

#include "platform/text_page.h"

namespace tz {

struct KeyEvent {
  uint8_t ch = 0;    // character code; 0 for an extended key
  uint8_t scan = 0;  // scan code of an extended key
  bool shift = false;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Sends the changed cells of rows 0..lastRow and places the cursor; a cursor
  // row beyond lastRow hides it.
  virtual void Present(const TextPage& page, int lastRow, int cursorRow, int cursorCol) = 0;
  // Waits for a key. timeoutMs < 0 waits for ever; false when none came.
  virtual bool ReadKey(KeyEvent& key, int timeoutMs) = 0;
  // Throws away every key already waiting.
  virtual void DiscardInput() = 0;
  virtual void Beep() = 0;
  virtual void SetCursorShape(bool insert) = 0;
  // Rows the terminal can show (the 50-line mode needs 50).
  virtual int Rows() const = 0;
  // Leave and re-enter full-screen mode (DOS shell).
  virtual void Suspend() {}
  virtual void Resume() {}
};

}  // namespace tz

namespace tz {

// Thrown out of a key read when the program was asked to end by a signal
// (any whose default action ends a program: SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1 ...) or lost its terminal; the program ends the orderly way from
// where it catches this.
struct TerminalLost {
  int signal;
};

}  // namespace tz
