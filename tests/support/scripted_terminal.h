// A terminal for tests: keys come from a script; the page is kept as the
// workbench drew it. When the script runs out, reading throws ScriptEnd.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace tz {

struct ScriptEnd {};

class ScriptedTerminal : public Terminal {
 public:
  void Present(const TextPage& page, int lastRow, int cursorRow, int cursorCol) override;
  bool ReadKey(KeyEvent& key, int timeoutMs) override;
  void DiscardInput() override { ++discards; }
  void Beep() override { ++beeps; }
  void SetCursorShape(bool insert) override { insertShape = insert; }
  int Rows() const override { return rows; }

  // Script building. Text is UTF-8; Turkish letters become code page 857.
  ScriptedTerminal& Type(const std::string& utf8);
  ScriptedTerminal& Key(uint8_t ch);
  ScriptedTerminal& Ext(uint8_t scan, bool shift = false);

  std::deque<KeyEvent> keys;
  // Polling reads (timeout >= 0) see the script only when this is true.
  bool pollSeesKeys = true;
  int rows = 50;
  int presents = 0, beeps = 0, discards = 0;
  bool insertShape = false;
};

}  // namespace tz
