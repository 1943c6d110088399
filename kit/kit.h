// The screen kit as one small context: the page, the key reader and the
// terminal, and the few calls that a screen makes into the application above
// it (context help, ending the program, the other screens). Every screen takes
// a Kit; only the application holds the whole workbench.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"

namespace tz {

class Terminal;
struct Core;
struct LetterTable;

// What the screens ask of the application. Each call stands for a screen or a
// state that the caller does not own; the application implements them on the
// workbench, a test may implement what its screen needs.
class AppCalls {
 public:
  virtual ~AppCalls() = default;
  // F1: the help section of a context.
  virtual void OpenHelp(int /*helpContext*/) {}
  // Ctrl-F1 and Shift-F1: the instruction reference of the selected
  // processor, at the entry of word (a mnemonic as a line holds it), or its
  // index.
  virtual void OpenReference(const std::string& /*word*/) {}
  virtual void OpenReferenceIndex() {}
  // The program ends (the exit command, "1 - Programdan çık"): EndProgram
  // leaves by an exception or ends the process. saveRecovery (from an error
  // box): the unsaved text goes to a recovery file once the terminal is
  // restored, and the program says where.
  [[noreturn]] void ExitProgram(bool saveRecovery = false) {
    EndProgram(saveRecovery);
    std::abort();
  }
  virtual void EndProgram(bool saveRecovery) = 0;
  // The editor screen drawn anew (frame, menu bar, text, status line), or its
  // status line alone.
  virtual void RedrawEditor() {}
  virtual void DrawEditorStatus() {}
  // The editor's frame title (file name and processor).
  virtual std::string EditorTitle() { return {}; }
  // True when the extended key (its scan code) is one of the editor's command
  // keys; a box closed with it hands it on to the editor.
  virtual bool EditorCommandKey(uint8_t /*scan*/) { return false; }
  // True while the editor types in insert mode (the cursor's shape).
  virtual bool InsertMode() { return true; }
  // The trace screens' layout back to its start (a new text, a new line mode).
  virtual void ResetTraceLayout() {}
  // The file and directory picker: 0 with path set, -1 when cancelled.
  virtual int PickFile(const char* /*title*/, std::string& /*path*/, bool /*saving*/) { return -1; }
  // The compile window over the trace screen (Ctrl-F2 and the DERLE menu).
  virtual void CompileInTrace() {}
  // The trace screen of the selected processor after a quiet compile, with
  // setUp run once the entry has set PC and SP (a case of the exercise
  // checks); returns when the user leaves it.
  virtual void TraceWithSetUp(const std::function<void(Core&)>& /*setUp*/) {}
};

struct Kit {
  Screen screen;
  KeyReader keys;
  Terminal* term = nullptr;
  // Folds typed answers (AskKey's letters); the core's table.
  const LetterTable* letters = nullptr;
  AppCalls* app = nullptr;
};

}  // namespace tz
