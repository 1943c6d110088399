// The workbench: the core state plus everything the screen-level program holds
// (the screen kit, the editor, the menus, the compile window, the trace screen,
// the picker). One object, passed by reference; a test builds a fresh one. It
// is the application floor: it hands each screen the parts that screen uses
// (its view) and answers the screens' calls into each other (AppCalls).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "asm/compile_ui.h"
#include "check/check_ui.h"
#include "core/core.h"
#include "editor/edit_ui.h"
#include "help/help_viewer.h"
#include "help/picker.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "targets/registry.h"
#include "trace/trace_ui.h"

namespace tz {

class Terminal;

// Thrown by the exit command where the program would end, so that the caller
// (main, or a test) decides what ending means.
struct ProgramExit {
  int code;
  // Ended from an error box: the unsaved text goes to a recovery file once the
  // terminal is restored, and the program says where.
  bool saveRecovery = false;
};

struct Workbench final : AppCalls {
  // A workbench of the given processors (the built-in ones unless a test
  // brings more).
  explicit Workbench(const ProcessorRegistry& processors = BuiltInProcessors());
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  ProcessorRegistry processors;
  Core core;
  Kit kit;
  EditState edit;
  MenuState menus;
  CompileUiState compile;
  TraceUiState trace;
  PickerState picker;
  CheckUiState checks;

  bool showAboutAtStart = true;
  // The help file's index, read at start-up; F1 shows its sections.
  HelpIndex help;
  // Takes the place of the help viewer when set (tests watch F1 through it).
  std::function<void(Workbench&, int)> openHelp;

  // What each screen works on.
  EditorView Editor() { return {core, kit, edit}; }
  CompileView Compile() { return {core, kit, compile}; }
  CheckView Checks() { return {core, kit, checks}; }
  // The trace screen of the selected processor; false when it has none.
  bool HasTraceScreen() const;
  TraceView Trace();

  // AppCalls.
  void OpenHelp(int helpContext) override;
  void OpenReference(const std::string& word) override;
  void OpenReferenceIndex() override;
  void EndProgram(bool saveRecovery) override;
  void RedrawEditor() override;
  void DrawEditorStatus() override;
  std::string EditorTitle() override;
  bool EditorCommandKey(uint8_t scan) override;
  bool InsertMode() override { return edit.insertMode; }
  void ResetTraceLayout() override;
  int PickFile(const char* title, std::string& path, bool saving) override;
  void CompileInTrace() override;
  void TraceWithSetUp(const std::function<void(Core&)>& setUp) override;
};

// Points the workbench at a terminal (screen output and keys).
void AttachTerminal(Workbench& wb, Terminal* term);

}  // namespace tz
