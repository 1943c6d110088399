#include "editor/source_file_ui.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "editor/edit_ui.h"
#include "editor/source_file.h"
#include "help/picker.h"
#include "platform/dir_list.h"
#include "shell/critical_error.h"
#include "shell/dialogs.h"
#include "shell/editor_screen.h"
#include "shell/workbench.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {

void ResetCursor(SourceText& t) {
  t.topLine = 0;
  t.cursorLine = 0;
  t.cursorColumn = 0;
}

void EmptyText(SourceText& t) {
  std::memset(t.Line(0), ' ', kLineWidth);
  t.lineCount = 1;
}

// The longest text a message box shows.
constexpr size_t kMaxMessageWidth = 74;

// Once per opened file: a recovery file of it from an earlier run is named
// (the newest, when there are several).
void TellRecoveryFile(Workbench& wb, const std::string& fsPath) {
  const std::string found = NewestRecoveryFile(fsPath);
  if (found.empty()) return;
  const std::string prefix = text::kRecoveryFileExists;
  const std::string message =
      prefix + ShortenFromFront(Utf8ToCp857(found), kMaxMessageWidth - prefix.size());
  MessageBox(wb, message.c_str());
}

}  // namespace

void SetSourcePath(SourceFileState& file, const std::string& fsPath) {
  file.fsPath = fsPath;
  file.path = fsPath.empty() ? std::string(text::kUntitled) : Utf8ToCp857(fsPath);
}

bool IsUntitled(const SourceFileState& file) {
  return file.fsPath.empty();
}

void NewSource(Workbench& wb) {
  if (!AskSaveChanges(wb)) return;  // the save failed: the text stays
  SourceText& t = wb.core.text;
  ResetCursor(t);
  EmptyText(t);
  ClearBlockAndHidden(wb);
  SetSingleError(wb.core.errors, kErrNotCompiled);
  t.textModified = false;
  SetSourcePath(wb.core.file, "");
  wb.core.file.encoding = SourceEncoding::kUtf8;
  wb.core.file.crlf = false;
  ResetTraceLayout(wb);
  DrawEditorScreen(wb);
}

int LoadSource(Workbench& wb, const std::string* fsPath) {
  std::string path;
  if (fsPath != nullptr) {
    path = *fsPath;
  } else if (PickFile(wb, text::kPickLoadTitle, path, false) != 0) {
    return -1;
  }
  std::string bytes;
  FileReadFacts facts;
  const FileReadStatus status = ReadWholeFile(path, bytes, DiskErrorHandler(wb, path), &facts);
  if (status == FileReadStatus::kUnreadable) {
    MessageBox(wb, text::kCannotOpenFile);
    return -1;
  }
  Core& core = wb.core;
  SourceText& t = core.text;
  SetSourcePath(core.file, path);
  core.file.loadedPartlyFrom.clear();
  ClearBlockAndHidden(wb);
  SetSingleError(core.errors, kErrNotCompiled);
  ResetCursor(t);
  t.textModified = false;
  const int cpu = CpuForExtension(path);
  if (cpu >= 0) core.targetCpu = static_cast<int16_t>(cpu);
  if (status == FileReadStatus::kMissing) {
    EmptyText(t);
    core.file.encoding = SourceEncoding::kUtf8;
    core.file.crlf = false;
    DrawEditorScreen(wb);
    MessageBox(wb, text::kNewFile);
    TellRecoveryFile(wb, path);
    return 0;
  }
  SourceLoadReport report;
  ParseSourceBytes(bytes, t, core.file, report);
  report.bytesDropped = facts.cut;
  if (report.NotWhole()) core.file.loadedPartlyFrom = path;
  DrawEditorScreen(wb);
  if (report.NotWhole()) MessageBox(wb, text::kFileNotLoadedWhole);
  if (report.unmappable > 0) MessageBox(wb, text::kFileHasUnmappable);
  TellRecoveryFile(wb, path);
  return 0;
}

void LoadSourceCommand(Workbench& wb) {
  if (!AskSaveChanges(wb)) return;
  if (LoadSource(wb, nullptr) != 0) {
    DrawEditorScreen(wb);
    return;
  }
  ResetTraceLayout(wb);
  DrawEditorScreen(wb);
}

void OpenFromCommandLine(Workbench& wb, const std::string& argument) {
  namespace fs = std::filesystem;
  std::string arg = argument;
  if (arg.empty() || arg.back() == '/') return;  // no file name in it
  if (arg[0] == '~' && (arg.size() == 1 || arg[1] == '/')) {
    arg = HomeDirectory() + arg.substr(1);
  }
  fs::path p(arg);
  if (p.is_relative()) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec) p = cwd / p;
  }
  std::string full = p.lexically_normal().string();
  if (full.empty() || full.back() == '/') return;
  LoadSource(wb, &full);
}

SaveResult SaveSource(Workbench& wb) {
  Core& core = wb.core;
  SourceFileState& file = core.file;
  const SourceFileState before = file;
  if (IsUntitled(file)) {
    std::string chosen;
    if (PickFile(wb, text::kPickSaveTitle, chosen, true) != 0) {
      DrawEditorScreen(wb);
      return SaveResult::kNoName;
    }
    SetSourcePath(file, chosen);
    DrawEditorScreen(wb);
  }
  if (!HasExtension(file.fsPath)) {
    // The name asked about is not the file written: one that exists under the
    // new name is overwritten only on E.
    const std::string withExtension = file.fsPath + SourceExtension(core.targetCpu);
    if (PathExists(withExtension)) {
      DrawEditorScreen(wb);  // the question stands over the editor, not a closed picker
      if (!AskOverwrite(wb)) {
        file = before;
        DrawEditorScreen(wb);
        return SaveResult::kDeclined;
      }
    }
    SetSourcePath(file, withExtension);
    DrawEditorScreen(wb);
  }
  // A text loaded partly would replace its whole file: only on E.
  if (!file.loadedPartlyFrom.empty() && file.loadedPartlyFrom == file.fsPath &&
      !AskYesNo(wb, text::kAskSavePartlyLoaded)) {
    file = before;
    DrawEditorScreen(wb);
    return SaveResult::kDeclined;
  }
  core.operationCancelled = false;
  const std::string bytes = FormatSourceBytes(core.text, file);
  switch (WriteFileAtomic(file.fsPath, bytes, DiskErrorHandler(wb, file.fsPath))) {
    case FileWriteStatus::kWritten:
      core.text.textModified = false;
      file.loadedPartlyFrom.clear();  // the file now holds the text as it is
      return SaveResult::kSaved;
    case FileWriteStatus::kOpenFailed:
      MessageBox(wb, text::kCannotOpenFile);
      break;
    case FileWriteStatus::kWriteFailed:
    case FileWriteStatus::kCancelled:
      MessageBox(wb, text::kCannotWriteFile);
      break;
    case FileWriteStatus::kPartlyWritten:
      MessageBox(wb, text::kWriteInPlaceFailed);
      break;
  }
  return SaveResult::kFailed;
}

void SaveSourceAsCommand(Workbench& wb) {
  std::string chosen;
  if (PickFile(wb, text::kPickSaveTitle, chosen, true) == 0) {
    const SourceFileState before = wb.core.file;
    SetSourcePath(wb.core.file, chosen);
    if (SaveSource(wb) == SaveResult::kDeclined) wb.core.file = before;
  }
  DrawEditorScreen(wb);
}

bool AskYesNo(Workbench& wb, const char* question) {
  for (;;) {
    const uint8_t answer = AskKey(wb, question);
    if (answer == static_cast<uint8_t>(text::kAnswerNo[0])) return false;
    if (answer == static_cast<uint8_t>(text::kAnswerYes[0])) return true;
  }
}

namespace {

enum class SaveAnswer { kGoOn, kNotSaved, kCancelled };

// The question before unsaved changes are lost. Esc in the name box cancels
// the command that asked: the text stays, still modified.
SaveAnswer AskAndSave(Workbench& wb) {
  if (!wb.core.text.textModified || !AskYesNo(wb, text::kAskSaveChanges)) return SaveAnswer::kGoOn;
  switch (SaveSource(wb)) {
    case SaveResult::kSaved:
      return SaveAnswer::kGoOn;
    case SaveResult::kNoName:
      return SaveAnswer::kCancelled;
    case SaveResult::kFailed:
    case SaveResult::kDeclined:
      break;
  }
  return SaveAnswer::kNotSaved;
}

}  // namespace

bool AskSaveChanges(Workbench& wb) {
  return AskAndSave(wb) == SaveAnswer::kGoOn;
}

void ExitCommand(Workbench& wb) {
  for (;;) {
    const SaveAnswer answer = AskAndSave(wb);
    if (answer == SaveAnswer::kGoOn) ExitProgram(wb);
    if (answer == SaveAnswer::kCancelled) return;  // back to the text
    // A failed save asks again.
  }
}

}  // namespace tz
