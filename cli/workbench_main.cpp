/*
 * Runs the full-screen workbench and returns its exit code: the state is allocated first, then the
 * terminal is opened and attached, then the editor runs until it returns or throws ProgramExit
 * with a code.
 */
#include "cli/workbench_main.h"

#include <cstdio>
#include <memory>
#include <new>

#include "platform/curses_terminal.h"
#include "shell/editor_screen.h"
#include "shell/workbench.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

int RunWorkbench(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::unique_ptr<Workbench> wb;
  try {
    wb = std::make_unique<Workbench>();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s\n", Cp857ToUtf8(text::kNoMemory).c_str());
    return 255;
  }
  OpenResult result;
  std::unique_ptr<Terminal> term = OpenCursesTerminal(result);
  if (!term) {
    std::fprintf(stderr, "%s\n", Cp857ToUtf8(text::kTerminalTooSmall).c_str());
    return 2;
  }
  AttachTerminal(*wb, term.get());
  SetupPalette(wb->screen, !CursesWantsMonochrome());
  ResetTraceLayout(*wb);
  int code = 0;
  try {
    RunEditor(*wb);
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  // The Terminal object goes before curses is closed; wb still holds its raw pointer and must not
  // be used after this.
  term.reset();
  CloseCursesTerminal();
  return code;
}

}  // namespace tz
