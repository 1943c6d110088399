/*
 * Stands in for a real terminal by queuing scripted keys at the back and handing them out from the
 * front, while drawing only raises a counter.
 */
#include "tests/support/scripted_terminal.h"

#include "text/convert.h"

namespace tz {

void ScriptedTerminal::Present(const TextPage&, int, int, int) {
  ++presents;
}

bool ScriptedTerminal::ReadKey(KeyEvent& key, int timeoutMs) {
  if (keys.empty() || (timeoutMs >= 0 && !pollSeesKeys)) {
    // A poll may come back empty, but a read with a negative timeout throws, because waiting for a
    // key could never end.
    if (timeoutMs >= 0) return false;
    throw ScriptEnd{};
  }
  key = keys.front();
  keys.pop_front();
  return true;
}

ScriptedTerminal& ScriptedTerminal::Type(const std::string& utf8) {
  for (char c : Utf8ToCp857(utf8)) keys.push_back(KeyEvent{static_cast<uint8_t>(c), 0, false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Key(uint8_t ch) {
  keys.push_back(KeyEvent{ch, 0, false});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Ext(uint8_t scan, bool shift) {
  keys.push_back(KeyEvent{0, scan, shift});
  return *this;
}

}  // namespace tz
