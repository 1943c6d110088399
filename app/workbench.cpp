/*
 * Wires the parts of the program together and answers the calls the screens make into each other.
 * The constructor attaches the processors first, as the menus, the exit hint and the trace state
 * are built from them, then gives the menus the callbacks that run commands and tell which are
 * available. The reference and trace calls look up the selected processor each time, so a change
 * of processor takes effect at the next call. The callbacks and kit.app hold the object's address,
 * so it has to stay where it was built.
 */
#include "app/workbench.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/editor_screen.h"
#include "core/processor.h"
#include "help/reference_viewer.h"
#include "kit/dialogs.h"
#include "platform/file_store.h"
#include "platform/page_services.h"
#include "text/texts.h"
#include "targets/registry.h"

namespace tz {

Workbench::Workbench(const ProcessorRegistry& registry) : processors(registry) {
  processors.Attach(core);
  std::vector<ProcessorMenuRow> rows;
  for (const ProcessorDescriptor* p : core.processors) rows.push_back({*p->menuText, *p->menuHint});
  // A copy, so that sorting for the hint leaves the order of the processor menu alone.
  std::vector<const ProcessorDescriptor*> byHintPlace = core.processors;
  // Stable, so processors with equal places keep their registered order: places 2, 1, 1 give the
  // second, the third, then the first.
  std::stable_sort(byHintPlace.begin(), byHintPlace.end(),
                   [](const ProcessorDescriptor* a, const ProcessorDescriptor* b) {
                     return a->exitHintPlace < b->exitHintPlace;
                   });
  std::string exitHint;
  for (const ProcessorDescriptor* p : byHintPlace) {
    if (!exitHint.empty()) exitHint += text::kHintFileExitSeparator;
    exitHint += *p->shortName;
  }
  BuildMenus(menus.tables, rows, exitHint + text::kHintFileExitTail);
  trace.SetProcessorCount(ProcessorCount(core));
  // Colour until a terminal is known; RunWorkbench sets the palette again once it can ask whether
  // the terminal is monochrome.
  SetupPalette(kit.screen, true);
  kit.letters = &core.letters;
  kit.app = this;
  menus.perform = [this](MenuSetId set, const MenuItem& item) {
    DispatchMenuCommand(*this, set, item.command, item.value);
  };
  menus.noMachineCode = [this] {
    const ProcessorDescriptor* p = CurrentProcessor(core);
    // With no processor selected there is no machine code either, and the null test keeps p from
    // being read.
    return p == nullptr || !p->machineCode;
  };
  menus.unavailable = [](MenuCommandId command) {
    if (command == MenuCommandId::kDosShell || command == MenuCommandId::kTraceDosShell) {
      return !ShellAvailable();  // a browser has no command interpreter to start
    }
    if (command == MenuCommandId::kCopyToSystemClipboard ||
        command == MenuCommandId::kPasteFromSystemClipboard ||
        command == MenuCommandId::kDownloadSource) {
      return !PageServicesAvailable();  // a terminal's own copy and paste type the text in
    }
    return false;
  };
  menus.drawValues = [this](Screen& s, MenuSetId set, int menu) {
    if (set == MenuSetId::kMain && menu == 3) {
      char value[8];
      // Padded with blanks to four places, so FE takes the same width as FFFE. A 16-bit address
      // needs at most four digits, which fit the buffer.
      std::snprintf(value, sizeof value, "%4X", core.stackInitAddress);
      PutText(s, 2, 49, value, s.pal.MenuItemText);
    }
  };
}

// Looks at both pointers because Trace() dereferences both.
bool Workbench::HasTraceScreen() const {
  const ProcessorEntry& e = processors.Entry(core.targetCpu);
  return e.processor != nullptr && e.trace != nullptr;
}

// Call it only after HasTraceScreen() has returned true for the selected processor; there is no
// check here.
TraceView Workbench::Trace() {
  const ProcessorEntry& e = processors.Entry(core.targetCpu);
  return {core, kit, trace, menus, *e.processor, *e.trace};
}

void Workbench::OpenHelp(int helpContext) {
  if (openHelp) {
    openHelp(*this, helpContext);
  } else {
    ShowContextHelp(kit, help, helpContext);
  }
}

namespace {

std::string ReferenceTitle(const ProcessorDescriptor& p) {
  return std::string(text::kRefTitle) + *p.titleSuffix;
}

}  // namespace

void Workbench::OpenReference(const std::string& word) {
  const ProcessorDescriptor* p = CurrentProcessor(core);
  // Without a selected processor the request does nothing. The batch name tells the viewer whose
  // reference to open.
  if (p != nullptr) ShowReferenceFor(kit, p->batchName, word, ReferenceTitle(*p));
}

void Workbench::OpenReferenceIndex() {
  const ProcessorDescriptor* p = CurrentProcessor(core);
  if (p != nullptr) ShowReferenceIndexFor(kit, p->batchName, ReferenceTitle(*p));
}

void Workbench::EndProgram(bool saveRecovery) {
  // Does not return: ProgramExit passes through here to the caller of the editor loop.
  tz::ExitProgram(*this, saveRecovery);
}

void Workbench::RedrawEditor() {
  DrawEditorScreen(*this);
}

void Workbench::DrawEditorStatus() {
  DrawStatusLine(*this);
}

bool Workbench::EditorCommandKey(uint8_t scan) {
  return IsEditorCommandKey(scan);
}

std::string Workbench::EditorTitle() {
  return MakeTitle(*this);
}

void Workbench::ResetTraceLayout() {
  // The tz:: is needed: inside the class the plain name finds this member, which hides the free
  // function. PickFile below has the same need.
  tz::ResetTraceLayout(*this);
}

int Workbench::PickFile(const char* title, std::string& path, bool saving) {
  return tz::PickFile(kit, picker, title, path, saving);
}

void Workbench::CompileInTrace() {
  OpenCompileWindow(Compile());
  CompileWithWindow(Compile());
}

// Compiles first and gives up if that fails, then makes sure of a trace screen before Trace() is
// called. The set-up goes along to EnterTrace, which AssembleAndTraceCommand calls without one.
void Workbench::TraceWithSetUp(const std::function<void(Core&)>& setUp) {
  HideCursor(kit.screen);
  if (!QuietCompileForTrace(Compile())) return;
  if (!HasTraceScreen()) {
    MessageBox(kit, text::kCheckWindowNoTrace);
    return;
  }
  EnterTrace(Trace(), &setUp);
}

void AttachTerminal(Workbench& wb, Terminal* term) {
  // The kit and its screen each keep the pointer, so both have to change together. Neither owns
  // the terminal: its owner must keep it alive while they use it.
  wb.kit.term = term;
  wb.kit.screen.term = term;
}

}  // namespace tz
