/*
 * Starts the program, runs the editor and turns the way it ended into an exit code. The workbench
 * is built first, then the terminal is opened and attached, the palette and line mode are set, and
 * the editor loop runs until an exception ends it. The terminal is closed before the recovery
 * step, which writes unsaved text to a file and reports on standard error.
 */
#include "app/workbench_main.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

#include "core/source_file.h"
#include "editor/source_file_ui.h"
#include "help/help_viewer.h"
#include "platform/curses_terminal.h"
#include "platform/data_files.h"
#include "app/editor_screen.h"
#include "app/workbench.h"
#include "text/convert.h"
#include "text/edition.h"
#include "text/texts.h"

namespace tz {

namespace {
// Ended by a signal or a lost terminal: unsaved text goes to a recovery file.
// Says on standard error where the text went, or that it is lost.
void SaveRecoveryAfterSignal(Core& core) {
  // Unmodified text has nothing to lose, so no file is written and nothing is said.
  if (!core.text.textModified) return;
  std::string written;
  if (WriteRecoveryFile(core, &written)) {
    std::fprintf(stderr, "%s%s\n", InEditionsName(Cp857ToUtf8(text::kRecoveryWritten)).c_str(),
                 written.c_str());
  } else {
    std::fprintf(stderr, "%s\n", InEditionsName(Cp857ToUtf8(text::kRecoveryFailed)).c_str());
  }
}
}  // namespace

int RunWorkbench(int argc, char** argv) {
  // Declared outside the try blocks, so the text is still there when the recovery step needs it.
  std::unique_ptr<Workbench> wb;
  try {
    wb = std::make_unique<Workbench>();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s\n", Cp857ToUtf8(text::kNoMemory).c_str());
    return 255;
  }
  OpenResult result;
  std::unique_ptr<Terminal> term = OpenCursesTerminal(
      result, Cp857ToUtf8(text::kTerminalTooSmallNotice), Cp857ToUtf8(text::kTerminalTooSmallHint));
  if (!term) {
    std::string why;
    switch (result) {
      case OpenResult::kNotATerminal:
        why = Cp857ToUtf8(text::kNotATerminal);
        break;
      case OpenResult::kUnknownTerminal: {
        const char* name = std::getenv("TERM");
        why = Cp857ToUtf8(text::kUnknownTerminal) + (name != nullptr ? name : "");
        break;
      }
      case OpenResult::kTooSmall:
        why = Cp857ToUtf8(text::kTerminalTooSmall);
        break;
      default:
        why = Cp857ToUtf8(text::kNoTerminalAvailable);
        break;
    }
    std::fprintf(stderr, "%s\n", InEditionsName(why).c_str());
    return 2;
  }
  AttachTerminal(*wb, term.get());
  SetupPalette(wb->kit.screen, !CursesWantsMonochrome());
  if (FiftyLinesAtStart(term->Rows(), std::getenv(kLineModeSetting))) {
    SetLineMode(wb->kit.screen, 50);
  }
  // Has to follow the choice of line mode, as the divide rows are taken from the screen's height.
  ResetTraceLayout(*wb);
  int code = 0;
  bool lost = false;
  try {
    if (argc > 1) OpenFromCommandLine(wb->Editor(), argv[1]);
    LoadHelpIndex(wb->kit, wb->help, FindDataFile(kHelpFileName, ExecutableDirectory()));
    // Never returns, so the code below is reached through one of the handlers.
    RunEditor(*wb);
  } catch (const ProgramExit& e) {
    code = e.code;
    lost = e.saveRecovery;
  } catch (const TerminalLost& e) {
    lost = true;
    // The shell's convention for an end by signal: SIGTERM, 15, gives 143.
    code = 128 + e.signal;
  } catch (const std::exception&) {
    lost = true;  // an internal failure must not take the text with it
    code = 70;
  }
  // The terminal goes first, so that the recovery message lands on the restored screen. Nothing
  // may draw through the workbench from here on, as its terminal pointers are no longer valid.
  term.reset();
  CloseCursesTerminal();
  if (lost) SaveRecoveryAfterSignal(wb->core);
  return code;
}

}  // namespace tz
