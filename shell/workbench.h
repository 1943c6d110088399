// The workbench: the core state plus everything the screen-level program
// holds (page, keys, editor, menus, compile display, trace screen). One object,
// passed by reference; a test builds a fresh one.
#pragma once

#include <functional>
#include <memory>

#include "asm/compile_ui.h"
#include "asm/core.h"
#include "editor/edit_ui.h"
#include "help/help_viewer.h"
#include "help/picker.h"
#include "shell/keys.h"
#include "shell/menu.h"
#include "shell/screen.h"
#include "trace/trace_ui.h"

namespace tz {

class Terminal;

// Thrown by the exit command where the program would end, so that the caller
// (main, or a test) decides what ending means.
struct ProgramExit {
  int code;
};

struct Workbench {
  Workbench();

  Core core;
  Screen screen;
  KeyReader keys;
  Terminal* term = nullptr;
  EditState edit;
  MenuState menus;
  CompileUiState compile;
  TraceUiState trace;
  PickerState picker;

  bool showAboutAtStart = true;
  HelpIndex help;
  // Context help (F1); null leaves F1 without effect (tests set their own).
  std::function<void(Workbench&, int)> openHelp;
};

// Points the workbench at a terminal (screen output and keys).
void AttachTerminal(Workbench& wb, Terminal* term);

}  // namespace tz
