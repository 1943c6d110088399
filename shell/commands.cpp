// The menu commands that leave the editor's own domain: assembling, listings,
// tracing, the shell, changing directory and the line mode.
#include <string>

#include "asm/compile_ui.h"
#include "help/picker.h"
#include "shell/dos_services.h"
#include "shell/editor_screen.h"
#include "shell/menu.h"
#include "shell/workbench.h"
#include "text/texts.h"
#include "trace/trace_ui.h"

namespace tz {

namespace {

void CompileToFileCommand(Workbench& wb) {
  std::string path;
  const int picked = PickFile(wb, text::kOutputFilePickerTitle, path, true);
  // The redraw comes before the result is tested, so a cancelled pick also gets the editor screen
  // back.
  DrawEditorScreen(wb);
  if (picked < 0) return;
  CommandCompileToFile(wb, path);
}

void ChangeDirectoryCommand(Workbench& wb) {
  std::string path;
  // The mode travels in the shared picker state, not as an argument. It is cleared right after the
  // call, or the next PickFile for an output file would still find it set.
  wb.picker.directoryMode = true;
  PickFile(wb, text::kPickDirectoryTitle, path, false);
  wb.picker.directoryMode = false;
  DrawEditorScreen(wb);
}

void AssembleAndTraceCommand(Workbench& wb) {
  HideCursor(wb.screen);
  // Tracing starts only if the quiet compile returns true; the editor screen is redrawn either
  // way.
  if (QuietCompileForTrace(wb)) EnterTrace(wb);
  DrawEditorScreen(wb);
}

}  // namespace

// Commands without a case here, such as kExit, fall through to default and do nothing.
void LaterCommand(Workbench& wb, MenuCommandId command) {
  using C = MenuCommandId;
  switch (command) {
    case C::kAssemble:
      CommandCompile(wb);
      break;
    case C::kPreviousError:
      CommandPrevError(wb);
      break;
    case C::kNextError:
      CommandNextError(wb);
      break;
    case C::kAssembleToFile:
      CompileToFileCommand(wb);
      break;
    case C::kPrintListing:
      CommandCompileAndPrint(wb);
      break;
    case C::kAssembleAndTrace:
      AssembleAndTraceCommand(wb);
      break;
    case C::kChangeDirectory:
      ChangeDirectoryCommand(wb);
      break;
    case C::kDosShell:
      DosShell(wb);
      DrawEditorScreen(wb);
      break;
    // Same shell as kDosShell, but the user came from the trace screen, so that screen is the one
    // to restore.
    case C::kTraceDosShell:
      DosShell(wb);
      TraceMenuCommand(wb, command);  // redraws the trace screen
      break;
    case C::kToggleLineMode:
      ToggleLineMode(wb);
      break;
    default:
      break;
  }
}

}  // namespace tz
