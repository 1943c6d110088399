// The check window ("Alıştırmayı denetle" in the DERLE menu): the cases of a
// check file (the one beside the source, or one chosen in the file picker)
// run against the program in the editor, the points, the
// results in a scrollable window (a passing case in one line, a failing one
// with what was expected and what came), and Enter on a failing case opening
// the trace screen with that case's set-up loaded, through the application
// (AppCalls::TraceWithSetUp).
#pragma once

#include <string>
#include <vector>

#include "core/check_file.h"
#include "core/check_run.h"

namespace tz {

struct Core;
struct Kit;

// One row of the window.
struct CheckWindowRow {
  std::string text;  // code page 857
  int caseIndex;     // the case a verdict row stands for; -1 for other rows
  bool failed;
};

struct CheckUiState {
  // The check file last chosen in the picker (UTF-8), kept for the run.
  std::string lastChosen;
  CheckFile file;
  std::vector<CheckWindowRow> rows;
  int top = 0;       // first row shown
  int selected = -1;  // the row under the highlight (a verdict row); -1: none
};

struct CheckView {
  Core& core;
  Kit& kit;
  CheckUiState& state;
};

// Reads and runs the check file (a UTF-8 path) and fills the rows: the
// file's errors when it has any, otherwise a summary and every case.
void RunExerciseChecks(const CheckView& cv, const std::string& checkPath);
// The window and its keys until Esc; the caller redraws the editor.
void CheckWindowLoop(const CheckView& cv);

}  // namespace tz
