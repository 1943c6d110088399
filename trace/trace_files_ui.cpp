#include "trace/trace_files_ui.h"

#include <string>

#include "core/core.h"
#include "core/processor.h"
#include "core/undo.h"
#include "kit/critical_error.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "trace/trace_view_ui.h"
#include "text/texts.h"
#include "core/machine_state.h"
#include "trace/trace_cpu_ui.h"

namespace tz {

namespace {

// The picker, then the processor's machine-state operation (if it has one) on
// the file chosen, then the trace screen again.
template <typename Operation>
void MachineStateFileCommand(const TraceView& tv, const char* title, bool saving,
                             bool available, Operation operation) {
  std::string path;
  if (tv.kit.app->PickFile(title, path, saving) == 0 && available) operation(path);
  DrawTraceScreen(tv);
}

}  // namespace

void LoadMachineStateCommand(const TraceView& tv) {
  const ProcessorDescriptor& p = tv.processor;
  MachineStateFileCommand(tv, text::kPickLoadTitle, false, p.loadMachine != nullptr,
                          [&](const std::string& path) {
                            if (p.loadMachine(tv.core, path) != FileResult::kOpenFailed) {
                              // The source need not match the loaded memory any more;
                              // the decoded view starts again at the loaded PC.
                              TraceSession& t = CurrentSession(tv);
                              t.displayMode = 2;
                              t.ForgetDecodedView();
                              // The memory window shows the load's entry.
                              tv.trace.memoryWindowStart = p.readPc(tv.core);
                            }
                          });
}

void SaveMachineStateCommand(const TraceView& tv) {
  const ProcessorDescriptor& p = tv.processor;
  MachineStateFileCommand(tv, text::kPickSaveTitle, true, p.saveMachine != nullptr,
                          [&](const std::string& path) {
                            p.saveMachine(tv.core, path, DiskErrorHandler(tv.kit, tv.core, path));
                          });
}

void LoadBinaryCommand(const TraceView& tv) {
  std::string path;
  if (tv.kit.app->PickFile(text::kPickLoadTitle, path, false) == 0) {
    // The picker leaves its window behind: the dialog stands on the trace
    // screen.
    DrawTraceScreen(tv);
    Screen& s = tv.kit.screen;
    DrawFrame(s, 12, 26, 2, 27, nullptr, s.pal.DialogFrame, s.pal.DialogFrame, true, false);
    PutText(s, 13, 29, text::kLoadStartAddressPrompt, s.pal.DialogPrompt);
    uint16_t address = 0;
    if (AskHexNumber(tv, 13, 47, 4, address, kHelpLoadAddress) &&
        LoadBinaryFile(tv.core, path, address) != FileResult::kOpenFailed) {
      CurrentSession(tv).displayMode = 2;
      CurrentSession(tv).ForgetDecodedView();
      ClearUndoHistory(tv.core.undo);
    }
  }
  DrawTraceScreen(tv);
}

}  // namespace tz
