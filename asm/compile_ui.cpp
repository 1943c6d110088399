#include "asm/compile_ui.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/compile.h"
#include "core/listing.h"
#include "core/buffer.h"
#include "core/source_file.h"
#include "kit/text_view.h"
#include "text/convert.h"
#include "platform/printer.h"
#include "kit/critical_error.h"
#include "kit/dialogs.h"
#include "kit/kit.h"
#include "core/core.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "asm/compile_ui.h"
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
  explicit CompileScreenHooks(const CompileView& cv, std::string outputPath = "")
      : cv_(cv), saved_(cv.core.hooks), outputPath_(std::move(outputPath)) {
    cv.core.hooks = this;
  }
  ~CompileScreenHooks() override { cv_.core.hooks = saved_; }
  CompileScreenHooks(const CompileScreenHooks&) = delete;
  CompileScreenHooks& operator=(const CompileScreenHooks&) = delete;

  void Message(const char* text) override { MessageBox(cv_.kit, text); }
  void CompileProgress(int line) override {
    WriteNumber(kLinesRow, line);
    if (line % 64 == 0) Present(cv_.kit.screen);
  }
  void CompileErrorCount(int count) override { WriteNumber(kErrorsRow, count); }
  // The four-choice box: the device box for the printer, the disk box naming
  // the listing file's directory otherwise.
  OutputFailureChoice OutputFailed(bool printer, int errnoValue) override {
    if (!printer) {
      switch (DiskErrorHandler(cv_.kit, cv_.core, outputPath_)(errnoValue, true)) {
        case FileErrorChoice::kRetry:
          return OutputFailureChoice::kRetry;
        case FileErrorChoice::kIgnore:
          return OutputFailureChoice::kIgnore;
        case FileErrorChoice::kCancel:
          return OutputFailureChoice::kCancel;
      }
    }
    switch (AskCriticalError(cv_.kit, true, "", DosErrorCodeForErrno(errnoValue, true))) {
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
    cv_.kit.app->ExitProgram(true);
  }

 private:
  void WriteNumber(int row, int value) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", value);
    PutText(cv_.kit.screen, row, kNumberColumn, digits, cv_.kit.screen.pal.ProgressText);
  }
  const CompileView& cv_;
  CoreHooks* saved_;
  std::string outputPath_;
};

void ShowSummary(const CompileView& cv, const char* text) {
  PutText(cv.kit.screen, kSummaryRow, kSummaryColumn, text, cv.kit.screen.pal.SummaryText);
}

// The success box waits for a key that closes it; an editor command key (F8
// to trace, F2 to save ...) is then carried out as well.
void WaitKeyAfterSuccess(const CompileView& cv) {
  Screen& s = cv.kit.screen;
  PutText(s, kSummaryRow + 1, kSummaryColumn + 1, text::kSummaryDoneHint, s.pal.ProgressFrame);
  if (ReadKey(cv.kit, kHelpCompileResult) != 0) return;
  const uint8_t sc = ReadKey(cv.kit, kHelpNone);
  if (cv.kit.app->EditorCommandKey(sc)) {
    TUSEKLE(cv.kit, 0);
    TUSEKLE(cv.kit, sc);
  }
}

void WaitKey(const CompileView& cv) {
  if (ReadKey(cv.kit, kHelpCompileResult) == 0) ReadKey(cv.kit, kHelpNone);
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
void CompileForCommand(const CompileView& cv, bool quiet) {
  HideCursor(cv.kit.screen);
  cv.compile.quietCompile = quiet;
  OpenCompileWindow(cv);
  CompileWithWindow(cv);
  ShowCompileResult(cv, true);
  cv.compile.quietCompile = false;
}

class PrinterSink : public ListingSink {
 public:
  explicit PrinterSink(PrinterPipe& pipe) : pipe_(pipe) {}
  bool Write(std::string_view utf8) override { return pipe_.Write(utf8); }

 private:
  PrinterPipe& pipe_;
};

// Why the printer failed, before its device box: the first line of the print
// command's error output, or that it could not be started at all. A command
// that failed without a word needs no box.
void ShowPrinterReason(const CompileView& cv, bool started, const std::string& errorLine) {
  constexpr std::size_t kReasonWidth = 74;
  if (started && errorLine.empty()) return;
  std::string reason = started ? Utf8ToCp857(errorLine) : std::string(text::kPrinterNotStarted);
  for (char& c : reason) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  if (reason.size() > kReasonWidth) reason.resize(kReasonWidth);
  MessageBox(cv.kit, reason.c_str());
}

}  // namespace

void OpenCompileWindow(const CompileView& cv) {
  Screen& s = cv.kit.screen;
  DrawFrame(s, kWindowTop, kWindowLeft, 5, 22, text::kCompileWindowTitle, s.pal.ProgressText,
            s.pal.ProgressFrame, true, false);
  const uint8_t a = s.pal.ProgressText;
  PutText(s, kFileRow, kWindowLabelColumn, text::kCompileFileLabel, a);
  // At most up to the frame's right border; a longer name keeps its end.
  const std::string name = ShortenFromFront(LastPathComponent(cv.core.file.path), 13);
  PutText(s, kFileRow, kFileNameColumn, name.c_str(), a);
  PutText(s, kLinesRow, kWindowLabelColumn, text::kCompileLinesLabel, a);
  PutText(s, kErrorsRow, kWindowLabelColumn, text::kCompileErrorsLabel, a);
  Present(s);
}

void CompileWithWindow(const CompileView& cv) {
  CompileScreenHooks hooks(cv);
  SetCursorShape(cv.kit.screen, true);
  CompileSource(cv.core);
  SetCursorShape(cv.kit.screen, cv.kit.app->InsertMode());
}

void ShowErrorLine(const CompileView& cv, const char* message) {
  char line[kErrorLineWidth + 1];
  std::memset(line, ' ', kErrorLineWidth);
  line[kErrorLineWidth] = 0;
  const std::size_t hint = std::strlen(text::kErrorLineHint);
  std::memcpy(line + kErrorHintColumn, text::kErrorLineHint,
              std::min<std::size_t>(hint, kErrorLineWidth - kErrorHintColumn));
  char head[16];
  std::snprintf(head, sizeof head, "@%5u:@ ",
                static_cast<unsigned>(cv.core.errors.errorCursor + 1));
  const std::string text = std::string(head) + message;
  // A message that reaches the hint takes its place (the two marks take no cell).
  if (text.size() - 2 >= static_cast<std::size_t>(kErrorHintColumn)) {
    std::memset(line, ' ', kErrorLineWidth);
  }
  std::memcpy(line, text.data(), std::min<std::size_t>(text.size(), kErrorLineWidth));
  Screen& s = cv.kit.screen;
  PutMarked(s, s.lastRow, 0, line, s.pal.ErrorLineText, s.pal.ErrorLineMark);
}

void ShowCompileResult(const CompileView& cv, bool afterCompile) {
  Core& core = cv.core;
  ErrorList& e = core.errors;
  SourceText& t = core.text;
  if (afterCompile) {
    e.errorCursor = 0;
    if (core.abortState == kAbortForwardRefsFull || core.abortState == kAbortSymbolsFull) {
      ShowSummary(cv, core.abortState == kAbortForwardRefsFull ? text::kSummaryTooManyRefs
                                                               : text::kSummaryTooManySymbols);
      WaitKey(cv);
      cv.kit.app->RedrawEditor();
      return;
    }
    if (e.count == 0) {
      ShowSummary(cv, text::kSummaryDone);
      if (!cv.compile.quietCompile) WaitKeyAfterSuccess(cv);
      cv.kit.app->RedrawEditor();
      return;
    }
    ShowSummary(cv, core.abortState == kAbortErrorsFull ? text::kSummaryTooManyErrors
                                                        : text::kSummaryStopped);
    WaitKey(cv);
    cv.kit.app->RedrawEditor();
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
    if (t.topLine != oldTop) RedrawText(cv.kit.screen, cv.core.text, t.topLine);
    // The cursor goes to the word the message names, else to its field.
    const ErrorDescription d = DescribeError(core, r);
    ShowErrorLine(cv, d.text.c_str());
    t.cursorColumn = static_cast<int16_t>(d.column >= 0 ? d.column : ColumnOfClass(ErrorClass(r.code)));
    SetCursor(cv.kit.screen, t.cursorLine - t.topLine + 2, t.cursorColumn + 1);
    const uint8_t key = ReadKey(cv.kit, kHelpErrors);
    if (key != 0) {
      TUSEKLE(cv.kit, key);
      cv.kit.app->DrawEditorStatus();
      return;
    }
    const uint8_t sc = ReadKey(cv.kit, kHelpNone);
    if (sc == scan::kAltF7) {
      --e.errorCursor;
    } else if (sc == scan::kAltF8) {
      ++e.errorCursor;
    } else {
      TUSEKLE(cv.kit, 0);
      TUSEKLE(cv.kit, sc);
      cv.kit.app->DrawEditorStatus();
      return;
    }
  }
}

void CommandCompile(const CompileView& cv) {
  CompileForCommand(cv, false);
}

void CommandPrevError(const CompileView& cv) {
  --cv.core.errors.errorCursor;
  ShowCompileResult(cv, false);
}

void CommandNextError(const CompileView& cv) {
  ++cv.core.errors.errorCursor;
  ShowCompileResult(cv, false);
}

void CommandCompileToFile(const CompileView& cv, const std::string& path) {
  cv.kit.app->RedrawEditor();
  CompileForCommand(cv, true);
  if (cv.core.errors.count != 0) return;
  CompileScreenHooks hooks(cv, path);
  WriteListingFile(cv.core, path);
}

void CommandCompileAndPrint(const CompileView& cv) {
  CompileForCommand(cv, true);
  if (cv.core.errors.count == 0) PrintListing(cv);
}

bool QuietCompileForTrace(const CompileView& cv) {
  CompileForCommand(cv, true);
  return cv.core.errors.count == 0;
}

void PrintListing(const CompileView& cv) {
  CompileScreenHooks hooks(cv);
  Core& core = cv.core;
  for (;;) {
    PrinterPipe pipe;
    const bool opened = pipe.Open(core.file.fsPath);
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
    ShowPrinterReason(cv, opened, pipe.ErrorLine());
    const OutputFailureChoice choice = core.hooks->OutputFailed(true, opened ? 0 : openErrno);
    if (choice == OutputFailureChoice::kRetry) continue;
    if (choice == OutputFailureChoice::kCancel) {
      core.operationCancelled = true;
      MessageBox(cv.kit, text::kOperationCancelled);
    }
    return;
  }
}

}  // namespace tz
