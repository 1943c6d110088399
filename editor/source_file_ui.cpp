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
  const FileReadStatus status = ReadWholeFile(path, bytes, DiskErrorHandler(wb, path));
  if (status == FileReadStatus::kUnreadable) {
    MessageBox(wb, text::kCannotOpenFile);
    return -1;
  }
  Core& core = wb.core;
  SourceText& t = core.text;
  SetSourcePath(core.file, path);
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
    return 0;
  }
  SourceLoadReport report;
  ParseSourceBytes(bytes, t, core.file, report);
  DrawEditorScreen(wb);
  if (report.NotWhole()) MessageBox(wb, text::kFileNotLoadedWhole);
  if (report.unmappable > 0) MessageBox(wb, text::kFileHasUnmappable);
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
  core.operationCancelled = false;
  const std::string bytes = FormatSourceBytes(core.text, file);
  switch (WriteFileAtomic(file.fsPath, bytes, DiskErrorHandler(wb, file.fsPath))) {
    case FileWriteStatus::kWritten:
      core.text.textModified = false;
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

bool AskSaveChanges(Workbench& wb) {
  if (!wb.core.text.textModified) return true;
  for (;;) {
    const uint8_t answer = AskKey(wb, text::kAskSaveChanges);
    if (answer == static_cast<uint8_t>(text::kAnswerNo[0])) return true;
    if (answer == static_cast<uint8_t>(text::kAnswerYes[0])) {
      const SaveResult r = SaveSource(wb);
      return r == SaveResult::kSaved || r == SaveResult::kNoName;
    }
  }
}

void ExitCommand(Workbench& wb) {
  while (!AskSaveChanges(wb)) {
  }
  ExitProgram(wb);
}

}  // namespace tz
