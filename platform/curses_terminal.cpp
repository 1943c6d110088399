#include "platform/curses_terminal.h"

namespace tz {

std::unique_ptr<Terminal> OpenCursesTerminal(OpenResult& result) {
  result = OpenResult::kNoTerminal;
  return nullptr;
}
void CloseCursesTerminal() {}
bool CursesWantsMonochrome() { return false; }

}  // namespace tz
