#include "asm/compile_ui.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "asm/compile.h"
#include "asm/listing.h"
#include "editor/buffer.h"
#include "editor/source_file.h"
#include "editor/text_view_ui.h"
#include "platform/printer.h"
#include "shell/critical_error.h"
#include "shell/dialogs.h"
#include "shell/editor_screen.h"
#include "shell/keys.h"
#include "shell/screen.h"
#include "shell/workbench.h"
#include "text/texts.h"

namespace tz {

namespace {

constexpr int kWindowTop = 8;
constexpr int kWindowLeft = 29;
constexpr int kWindowLabelColumn = 31;
constexpr int kNumberColumn = 45;
constexpr int kFileRow = 9;
constexpr int kFileNameColumn = 38;
constexpr int kLinesRow = 10;
constexpr int kErrorsRow = 11;
constexpr int kSummaryRow = 12;
constexpr int kSummaryColumn = 30;
constexpr int kErrorLineWidth = 85;
constexpr int kErrorHintColumn = 71;

// The workbench's answers to the core while a compile command runs: the live
// numbers go into the compile window, messages into message boxes.
class CompileScreenHooks : public CoreHooks {
 public:
  // outputPath: the file a listing goes to (named in the disk-error box).
  explicit CompileScreenHooks(Workbench& wb, std::string outputPath = "")
      : wb_(wb), saved_(wb.core.hooks), outputPath_(std::move(outputPath)) {
    wb.core.hooks = this;
  }
  ~CompileScreenHooks() override { wb_.core.hooks = saved_; }
  CompileScreenHooks(const CompileScreenHooks&) = delete;
  CompileScreenHooks& operator=(const CompileScreenHooks&) = delete;

  void Message(const char* text) override { MessageBox(wb_, text); }
  void CompileProgress(int line) override {
    WriteNumber(kLinesRow, line);
    if (line % 64 == 0) Present(wb_.screen);
  }
  void CompileErrorCount(int count) override { WriteNumber(kErrorsRow, count); }
  // The four-choice box: the device box for the printer, the disk box naming
  // the listing file's directory otherwise.
  OutputFailureChoice OutputFailed(bool printer, int errnoValue) override {
    if (!printer) {
      switch (DiskErrorHandler(wb_, outputPath_)(errnoValue, true)) {
        case FileErrorChoice::kRetry:
          return OutputFailureChoice::kRetry;
        case FileErrorChoice::kIgnore:
          return OutputFailureChoice::kIgnore;
        case FileErrorChoice::kCancel:
          return OutputFailureChoice::kCancel;
      }
    }
    switch (AskCriticalError(wb_, true, "", DosErrorCodeForErrno(errnoValue, true))) {
      case CriticalChoice::kRetry:
        return OutputFailureChoice::kRetry;
      case CriticalChoice::kIgnore:
        return OutputFailureChoice::kIgnore;
      case CriticalChoice::kCancel:
        return OutputFailureChoice::kCancel;
      case CriticalChoice::kExit:
        break;
    }
    // Ending here must not lose the text: it goes to a recovery file, named
    // on standard error once the terminal is restored.
    ExitProgram(wb_, true);
  }

 private:
  void WriteNumber(int row, int value) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", value);
    PutText(wb_.screen, row, kNumberColumn, digits, wb_.screen.pal.ProgressText);
  }
  Workbench& wb_;
  CoreHooks* saved_;
  std::string outputPath_;
};

void ShowSummary(Workbench& wb, const char* text) {
  PutText(wb.screen, kSummaryRow, kSummaryColumn, text, wb.screen.pal.SummaryText);
}

void WaitKey(Workbench& wb) {
  if (ReadKey(wb, kHelpNone) == 0) ReadKey(wb, kHelpNone);
}

int ColumnOfClass(int cls) {
  switch (cls) {
    case 2:
      return kMnemonicColumn;
    case 3:
      return kOperandColumn;
    default:
      return 0;
  }
}

// The compile of a command: window, compile, summary and error walk, with
// QuietCompile as given.
void CompileForCommand(Workbench& wb, bool quiet) {
  HideCursor(wb.screen);
  wb.compile.quietCompile = quiet;
  OpenCompileWindow(wb);
  CompileWithWindow(wb);
  ShowCompileResult(wb, true);
  wb.compile.quietCompile = false;
}

class PrinterSink : public ListingSink {
 public:
  explicit PrinterSink(PrinterPipe& pipe) : pipe_(pipe) {}
  bool Write(std::string_view utf8) override { return pipe_.Write(utf8); }

 private:
  PrinterPipe& pipe_;
};

}  // namespace

void OpenCompileWindow(Workbench& wb) {
  Screen& s = wb.screen;
  DrawFrame(s, kWindowTop, kWindowLeft, 5, 22, text::kCompileWindowTitle, s.pal.ProgressText,
            s.pal.ProgressFrame, true, false);
  const uint8_t a = s.pal.ProgressText;
  PutText(s, kFileRow, kWindowLabelColumn, text::kCompileFileLabel, a);
  // At most up to the frame's right border.
  const std::string name = LastPathComponent(wb.core.file.path).substr(0, 13);
  PutText(s, kFileRow, kFileNameColumn, name.c_str(), a);
  PutText(s, kLinesRow, kWindowLabelColumn, text::kCompileLinesLabel, a);
  PutText(s, kErrorsRow, kWindowLabelColumn, text::kCompileErrorsLabel, a);
  Present(s);
}

void CompileWithWindow(Workbench& wb) {
  CompileScreenHooks hooks(wb);
  SetCursorShape(wb.screen, true);
  CompileSource(wb.core);
  SetCursorShape(wb.screen, wb.edit.insertMode);
}

void ShowErrorLine(Workbench& wb, const char* message) {
  char line[kErrorLineWidth + 1];
  std::memset(line, ' ', kErrorLineWidth);
  line[kErrorLineWidth] = 0;
  const std::size_t hint = std::strlen(text::kErrorLineHint);
  std::memcpy(line + kErrorHintColumn, text::kErrorLineHint,
              std::min<std::size_t>(hint, kErrorLineWidth - kErrorHintColumn));
  char head[16];
  std::snprintf(head, sizeof head, "@%5u:@ ",
                static_cast<unsigned>(wb.core.errors.errorCursor + 1));
  const std::string text = std::string(head) + message;
  std::memcpy(line, text.data(), std::min<std::size_t>(text.size(), kErrorLineWidth));
  Screen& s = wb.screen;
  PutMarked(s, s.lastRow, 0, line, s.pal.ErrorLineText, s.pal.ErrorLineMark);
}

void ShowCompileResult(Workbench& wb, bool afterCompile) {
  Core& core = wb.core;
  ErrorList& e = core.errors;
  SourceText& t = core.text;
  if (afterCompile) {
    e.errorCursor = 0;
    if (core.abortState == kAbortForwardRefsFull || core.abortState == kAbortSymbolsFull) {
      ShowSummary(wb, core.abortState == kAbortForwardRefsFull ? text::kSummaryTooManyRefs
                                                               : text::kSummaryTooManySymbols);
      WaitKey(wb);
      DrawEditorScreen(wb);
      return;
    }
    if (e.count == 0) {
      ShowSummary(wb, text::kSummaryDone);
      if (!wb.compile.quietCompile) WaitKey(wb);
      DrawEditorScreen(wb);
      return;
    }
    ShowSummary(wb, core.abortState == kAbortErrorsFull ? text::kSummaryTooManyErrors
                                                        : text::kSummaryStopped);
    WaitKey(wb);
    DrawEditorScreen(wb);
  }
  if (e.count == 0) return;
  SortErrorsByLine(e);
  for (;;) {
    e.errorCursor = std::clamp<int16_t>(e.errorCursor, 0, static_cast<int16_t>(e.count - 1));
    ErrorRecord& r = e.records[e.errorCursor];
    if (r.line >= t.lineCount) {
      r.line = static_cast<int16_t>(t.lineCount - 1);
      r.code = kErrLineGone;
    }
    t.cursorLine = r.line;
    const int16_t oldTop = t.topLine;
    if (t.topLine + 20 < t.cursorLine) t.topLine = static_cast<int16_t>(t.cursorLine - 20);
    if (t.cursorLine < t.topLine) t.topLine = t.cursorLine;
    if (t.topLine != oldTop) RedrawText(wb, t.topLine);
    ShowErrorLine(wb, ErrorMessage(r.code, core.targetCpu));
    t.cursorColumn = static_cast<int16_t>(ColumnOfClass(ErrorClass(r.code)));
    SetCursor(wb.screen, t.cursorLine - t.topLine + 2, t.cursorColumn + 1);
    const uint8_t key = ReadKey(wb, kHelpErrors);
    if (key != 0) {
      TUSEKLE(wb, key);
      DrawStatusLine(wb);
      return;
    }
    const uint8_t sc = ReadKey(wb, kHelpNone);
    if (sc == scan::kAltF7) {
      --e.errorCursor;
    } else if (sc == scan::kAltF8) {
      ++e.errorCursor;
    } else {
      TUSEKLE(wb, 0);
      TUSEKLE(wb, sc);
      DrawStatusLine(wb);
      return;
    }
  }
}

void CommandCompile(Workbench& wb) {
  CompileForCommand(wb, false);
}

void CommandPrevError(Workbench& wb) {
  --wb.core.errors.errorCursor;
  ShowCompileResult(wb, false);
}

void CommandNextError(Workbench& wb) {
  ++wb.core.errors.errorCursor;
  ShowCompileResult(wb, false);
}

void CommandCompileToFile(Workbench& wb, const std::string& path) {
  DrawEditorScreen(wb);
  CompileForCommand(wb, true);
  if (wb.core.errors.count != 0) return;
  CompileScreenHooks hooks(wb, path);
  WriteListingFile(wb.core, path);
}

void CommandCompileAndPrint(Workbench& wb) {
  CompileForCommand(wb, true);
  if (wb.core.errors.count == 0) PrintListing(wb);
}

bool QuietCompileForTrace(Workbench& wb) {
  CompileForCommand(wb, true);
  return wb.core.errors.count == 0;
}

void PrintListing(Workbench& wb) {
  CompileScreenHooks hooks(wb);
  Core& core = wb.core;
  for (;;) {
    PrinterPipe pipe;
    const bool opened = pipe.Open();
    const int openErrno = errno;
    bool ok = opened;
    if (opened) {
      PrinterSink sink(pipe);
      // The cancel message waits until the printer command has ended.
      CoreHooks* listingHooks = core.hooks;
      core.hooks = nullptr;
      WriteListing(core, sink);
      core.hooks = listingHooks;
      ok = pipe.Close() && !core.operationCancelled;
    }
    if (ok) return;
    const OutputFailureChoice choice = core.hooks->OutputFailed(true, opened ? 0 : openErrno);
    if (choice == OutputFailureChoice::kRetry) continue;
    if (choice == OutputFailureChoice::kCancel) {
      core.operationCancelled = true;
      MessageBox(wb, text::kOperationCancelled);
    }
    return;
  }
}

}  // namespace tz
