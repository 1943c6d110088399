// The compile window, the summary line and the error walk on the editor screen,
// and the compile commands of the menus (the dispatcher calls the Command*
// functions; the trace screen calls QuietCompileForTrace and CompileWithWindow).
#pragma once

#include <string>

namespace tz {

struct Core;
struct Kit;

struct CompileUiState {
  // Set while a command compiles as its first step (printing, listing to disk,
  // tracing): no wait after a successful compile.
  bool quietCompile = false;
};

// What the compile commands work on: the core, the screen kit and the compile
// window's own state.
struct CompileView {
  Core& core;
  Kit& kit;
  CompileUiState& compile;
};

// The progress window: "Derleniyor", the file name, line and error counts.
void OpenCompileWindow(const CompileView& cv);
// CompileSource with the window's live numbers and the compile cursor shape
// (the window must be open).
void CompileWithWindow(const CompileView& cv);
// With afterCompile the summary first, then the error walk; without, only the
// error walk from the error cursor. A key that is not Alt-F7/Alt-F8 ends the
// walk and is given back to the caller's key loop through the key queue.
void ShowCompileResult(const CompileView& cv, bool afterCompile);
// The status-row line of the error on display: its number and message, with
// "ALT F7/F8" at the right.
void ShowErrorLine(const CompileView& cv, const char* message);

// "Derle" (F9).
void CommandCompile(const CompileView& cv);
// "Bir önceki hata" (Alt-F7), "Bir sonraki hata" (Alt-F8).
void CommandPrevError(const CompileView& cv);
void CommandNextError(const CompileView& cv);
// "Diske derle...": the name chosen in the picker ("Çıkış dosyası") as a file
// system path; the caller redraws and returns by itself when it was cancelled.
void CommandCompileToFile(const CompileView& cv, const std::string& path);
// "Kağıda dök (derlenmiş halde)".
void CommandCompileAndPrint(const CompileView& cv);
// Compiles with the window but without waiting after success (first step of
// "Simülasyon-İzle"); true when the error list is empty.
bool QuietCompileForTrace(const CompileView& cv);

// The listing to the printer; "İşlem iptal edildi" when cancelled.
void PrintListing(const CompileView& cv);

}  // namespace tz
