#include "trace/trace_files_ui.h"

#include <string>

#include "asm/core.h"
#include "help/picker.h"
#include "shell/screen.h"
#include "shell/workbench.h"
#include "text/texts.h"
#include "trace/machine_state.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_ui.h"

namespace tz {

namespace {

// The picker, then the processor's machine-state operation (if it has one) on
// the file chosen, then the trace screen again.
void MachineStateFileCommand(Workbench& wb, const char* title, bool saving,
                             void (*operation)(Workbench&, const char* path)) {
  std::string path;
  if (PickFile(wb, title, path, saving) == 0 && operation != nullptr) {
    operation(wb, path.c_str());
  }
  DrawTraceScreen(wb);
}

}  // namespace

void LoadMachineStateCommand(Workbench& wb) {
  MachineStateFileCommand(wb, text::kPickLoadTitle, false, CurrentTraceItems(wb).loadMachine);
}

void SaveMachineStateCommand(Workbench& wb) {
  MachineStateFileCommand(wb, text::kPickSaveTitle, true, CurrentTraceItems(wb).saveMachine);
}

void LoadBinaryCommand(Workbench& wb) {
  std::string path;
  if (PickFile(wb, text::kPickLoadTitle, path, false) == 0) {
    // The picker leaves its window behind: the dialog stands on the trace
    // screen.
    DrawTraceScreen(wb);
    Screen& s = wb.screen;
    DrawFrame(s, 12, 26, 2, 27, nullptr, s.pal.DialogFrame, s.pal.DialogFrame, true, false);
    PutText(s, 13, 29, text::kLoadStartAddressPrompt, s.pal.DialogPrompt);
    uint16_t address = 0;
    if (AskHexNumber(wb, 13, 47, 4, address) &&
        LoadBinaryFile(wb.core, path, address) != FileResult::kOpenFailed) {
      CurrentSession(wb).displayMode = 2;
      CurrentTraceItems(wb).clearHistory(wb.core);
    }
  }
  DrawTraceScreen(wb);
}

}  // namespace tz
