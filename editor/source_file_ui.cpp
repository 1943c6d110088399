#include "editor/source_file_ui.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "editor/edit_ui.h"
#include "core/source_file.h"
#include "platform/dir_list.h"
#include "platform/posix.h"
#include "kit/critical_error.h"
#include "kit/dialogs.h"
#include "kit/kit.h"
#include "core/core.h"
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

// Why a save could not open its file (the second line of "Dosyayı açamadım!"),
// judged from the path as it stands and the error seen; null when no reason
// is known.
const char* OpenFailureReason(const std::string& fsPath, int err) {
  if (err == ENOSPC || err == EDQUOT) return text::kOpenReasonDiskFull;
  if (err == EROFS) return text::kOpenReasonReadOnlyDisk;
  const std::string dir = DirectoryOfPath(fsPath);
  PathFacts facts;
  if (!GetPathFacts(dir, facts) || !facts.isDirectory) return text::kOpenReasonNoDirectory;
  if (GetPathFacts(fsPath, facts) && !MayWriteFile(fsPath)) {
    return errno == EROFS ? text::kOpenReasonReadOnlyDisk : text::kOpenReasonReadOnlyFile;
  }
  if (!MayWriteDirectory(dir)) {
    return errno == EROFS ? text::kOpenReasonReadOnlyDisk : text::kOpenReasonNoPermission;
  }
  return nullptr;
}

// The longest text a message box shows.
constexpr size_t kMaxMessageWidth = 74;

// Once per opened file: a recovery file of it from an earlier run is named
// (the newest, when there are several).
void TellRecoveryFile(const EditorView& ed, const std::string& fsPath) {
  const std::string found = NewestRecoveryFile(fsPath);
  if (found.empty()) return;
  const std::string prefix = text::kRecoveryFileExists;
  const std::string message =
      prefix + ShortenFromFront(Utf8ToCp857(found), kMaxMessageWidth - prefix.size());
  MessageBox(ed.kit, message.c_str());
}

enum class ChangedAnswer { kOverwrite, kNewName, kCancel };

// The question when the file changed on disk: E overwrites, Y saves under a
// new name, H or Esc cancels.
ChangedAnswer AskChangedOnDisk(Kit& kit) {
  for (;;) {
    const uint8_t answer = AskKey(kit, text::kAskChangedOnDisk);
    if (answer == static_cast<uint8_t>(text::kAnswerYes[0])) return ChangedAnswer::kOverwrite;
    if (answer == static_cast<uint8_t>(text::kAnswerNewName[0])) return ChangedAnswer::kNewName;
    if (answer == static_cast<uint8_t>(text::kAnswerNo[0]) || answer == 27) {
      return ChangedAnswer::kCancel;
    }
  }
}

}  // namespace

void SetSourcePath(SourceFileState& file, const std::string& fsPath) {
  file.fsPath = fsPath;
  file.path = fsPath.empty() ? std::string(text::kUntitled) : Utf8ToCp857(fsPath);
}

bool IsUntitled(const SourceFileState& file) {
  return file.fsPath.empty();
}

void NewSource(const EditorView& ed) {
  if (!AskSaveChanges(ed)) return;  // the save failed: the text stays
  SourceText& t = ed.core.text;
  ResetCursor(t);
  EmptyText(t);
  ClearBlockAndHidden(ed);
  SetSingleError(ed.core.errors, kErrNotCompiled);
  t.textModified = false;
  SetSourcePath(ed.core.file, "");
  ed.core.file.knownPath.clear();
  ed.core.file.encoding = SourceEncoding::kUtf8;
  ed.core.file.crlf = false;
  ed.core.file.bom = false;
  ed.core.file.finalLineEnd = true;
  ed.kit.app->ResetTraceLayout();
  ed.kit.app->RedrawEditor();
}

int LoadSource(const EditorView& ed, const std::string* fsPath) {
  std::string path;
  if (fsPath != nullptr) {
    path = *fsPath;
  } else if (ed.kit.app->PickFile(text::kPickLoadTitle, path, false) != 0) {
    return -1;
  }
  std::string bytes;
  FileReadFacts facts;
  const FileReadStatus status =
      ReadWholeFile(path, bytes, DiskErrorHandler(ed.kit, ed.core, path), &facts,
                    kSourceReadLines);
  if (status == FileReadStatus::kUnreadable) {
    MessageBox(ed.kit, text::kCannotOpenFile);
    return -1;
  }
  Core& core = ed.core;
  SourceText& t = core.text;
  SetSourcePath(core.file, path);
  core.file.loadedPartlyFrom.clear();
  core.file.unmappableFrom.clear();
  core.file.knownPath.clear();
  ClearBlockAndHidden(ed);
  SetSingleError(core.errors, kErrNotCompiled);
  ResetCursor(t);
  t.textModified = false;
  const int cpu = CpuForExtension(core, path);
  if (cpu >= 0) core.targetCpu = static_cast<int16_t>(cpu);
  if (status == FileReadStatus::kMissing) {
    EmptyText(t);
    core.file.encoding = SourceEncoding::kUtf8;
    core.file.crlf = false;
    core.file.bom = false;
    core.file.finalLineEnd = true;
    ed.kit.app->RedrawEditor();
    MessageBox(ed.kit, text::kNewFile);
    TellRecoveryFile(ed, path);
    return 0;
  }
  RememberFileOnDisk(core.file, path);
  StripRecoveryHeader(bytes);  // a recovery file opens as the text it saved
  SourceLoadReport report;
  ParseSourceBytes(bytes, t, core.file, report);
  report.bytesDropped = facts.cut;
  report.linesDropped = report.linesDropped || facts.linesLeft;
  if (report.NotWhole()) core.file.loadedPartlyFrom = path;
  if (report.unmappable > 0) core.file.unmappableFrom = path;
  ed.kit.app->RedrawEditor();
  if (report.NotWhole()) MessageBox(ed.kit, text::kFileNotLoadedWhole);
  if (report.unmappable > 0) MessageBox(ed.kit, text::kFileHasUnmappable);
  if (report.mixedLineEnds) MessageBox(ed.kit, text::kFileHasMixedLineEnds);
  if (report.trailingSpaces) MessageBox(ed.kit, text::kFileHasTrailingSpaces);
  if (report.ctrlZDropped) MessageBox(ed.kit, text::kFileEndsWithCtrlZ);
  TellRecoveryFile(ed, path);
  return 0;
}

void LoadSourceCommand(const EditorView& ed) {
  if (!AskSaveChanges(ed)) return;
  if (LoadSource(ed, nullptr) != 0) {
    ed.kit.app->RedrawEditor();
    return;
  }
  ed.kit.app->ResetTraceLayout();
  ed.kit.app->RedrawEditor();
}

void OpenFromCommandLine(const EditorView& ed, const std::string& argument) {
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
  LoadSource(ed, &full);
}

SaveResult SaveSource(const EditorView& ed) {
  Core& core = ed.core;
  SourceFileState& file = core.file;
  const SourceFileState before = file;
  if (IsUntitled(file)) {
    std::string chosen;
    if (ed.kit.app->PickFile(text::kPickSaveTitle, chosen, true) != 0) {
      ed.kit.app->RedrawEditor();
      return SaveResult::kNoName;
    }
    SetSourcePath(file, chosen);
    ed.kit.app->RedrawEditor();
  }
  if (!HasExtension(file.fsPath)) {
    // The name asked about is not the file written: one that exists under the
    // new name is overwritten only on E.
    const std::string withExtension =
        file.fsPath + ExtensionInCaseOf(file.fsPath, SourceExtension(core));
    if (PathExists(withExtension)) {
      ed.kit.app->RedrawEditor();  // the question stands over the editor, not a closed picker
      if (!AskOverwrite(ed.kit)) {
        file = before;
        ed.kit.app->RedrawEditor();
        return SaveResult::kDeclined;
      }
    }
    SetSourcePath(file, withExtension);
    ed.kit.app->RedrawEditor();
  }
  // A text loaded partly would replace its whole file: only on E.
  if (!file.loadedPartlyFrom.empty() && file.loadedPartlyFrom == file.fsPath &&
      !AskYesNo(ed.kit, text::kAskSavePartlyLoaded)) {
    file = before;
    ed.kit.app->RedrawEditor();
    return SaveResult::kDeclined;
  }
  // Characters shown as "?" would be written as "?" over the file that has
  // them: only on E.
  if (!file.unmappableFrom.empty() && file.unmappableFrom == file.fsPath &&
      !AskYesNo(ed.kit, text::kAskSaveUnmappable)) {
    file = before;
    ed.kit.app->RedrawEditor();
    return SaveResult::kDeclined;
  }
  // Another program changed the file since the text last read or wrote it.
  if (ChangedOnDisk(file, file.fsPath)) {
    switch (AskChangedOnDisk(ed.kit)) {
      case ChangedAnswer::kOverwrite:
        break;
      case ChangedAnswer::kNewName: {
        std::string chosen;
        const int picked = ed.kit.app->PickFile(text::kPickSaveTitle, chosen, true);
        ed.kit.app->RedrawEditor();
        if (picked != 0 || chosen == file.fsPath) {
          file = before;
          return SaveResult::kDeclined;
        }
        SetSourcePath(file, chosen);
        const SaveResult result = SaveSource(ed);
        if (result != SaveResult::kSaved) file = before;
        ed.kit.app->RedrawEditor();
        return result == SaveResult::kNoName ? SaveResult::kDeclined : result;
      }
      case ChangedAnswer::kCancel:
        file = before;
        ed.kit.app->RedrawEditor();
        return SaveResult::kDeclined;
    }
  }
  core.operationCancelled = false;
  const std::string bytes = FormatSourceBytes(core.text, file);
  const FileWriteStatus status =
      WriteFileAtomic(file.fsPath, bytes, DiskErrorHandler(ed.kit, ed.core, file.fsPath));
  const int err = errno;
  switch (status) {
    case FileWriteStatus::kWritten:
      core.text.textModified = false;
      file.loadedPartlyFrom.clear();  // the file now holds the text as it is
      file.unmappableFrom.clear();
      RememberFileOnDisk(file, file.fsPath);
      return SaveResult::kSaved;
    case FileWriteStatus::kOpenFailed:
      MessageBox(ed.kit, text::kCannotOpenFile, OpenFailureReason(file.fsPath, err));
      break;
    case FileWriteStatus::kWriteFailed:
    case FileWriteStatus::kCancelled:
      MessageBox(ed.kit, text::kCannotWriteFile);
      break;
    case FileWriteStatus::kPartlyWritten:
      MessageBox(ed.kit, text::kWriteInPlaceFailed);
      break;
  }
  return SaveResult::kFailed;
}

void SaveSourceAsCommand(const EditorView& ed) {
  std::string chosen;
  if (ed.kit.app->PickFile(text::kPickSaveTitle, chosen, true) == 0) {
    const SourceFileState before = ed.core.file;
    SetSourcePath(ed.core.file, chosen);
    if (SaveSource(ed) == SaveResult::kDeclined) ed.core.file = before;
  }
  ed.kit.app->RedrawEditor();
}

bool AskYesNo(Kit& kit, const char* question) {
  for (;;) {
    const uint8_t answer = AskKey(kit, question);
    if (answer == static_cast<uint8_t>(text::kAnswerNo[0])) return false;
    if (answer == static_cast<uint8_t>(text::kAnswerYes[0])) return true;
  }
}

YesNoAnswer AskYesNoOrEsc(Kit& kit, const char* question) {
  for (;;) {
    const uint8_t answer = AskKey(kit, question);
    if (answer == 27) return YesNoAnswer::kEsc;
    if (answer == static_cast<uint8_t>(text::kAnswerNo[0])) return YesNoAnswer::kNo;
    if (answer == static_cast<uint8_t>(text::kAnswerYes[0])) return YesNoAnswer::kYes;
  }
}

namespace {

enum class SaveAnswer { kGoOn, kNotSaved, kCancelled };

// The question before unsaved changes are lost. Esc, at the question or in
// the name box, cancels the command that asked: the text stays, still modified.
SaveAnswer AskAndSave(const EditorView& ed) {
  if (!ed.core.text.textModified) return SaveAnswer::kGoOn;
  switch (AskYesNoOrEsc(ed.kit, text::kAskSaveChanges)) {
    case YesNoAnswer::kNo:
      return SaveAnswer::kGoOn;
    case YesNoAnswer::kEsc:
      return SaveAnswer::kCancelled;
    case YesNoAnswer::kYes:
      break;
  }
  switch (SaveSource(ed)) {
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

bool AskSaveChanges(const EditorView& ed) {
  return AskAndSave(ed) == SaveAnswer::kGoOn;
}

void ExitCommand(const EditorView& ed) {
  for (;;) {
    const SaveAnswer answer = AskAndSave(ed);
    if (answer == SaveAnswer::kGoOn) ed.kit.app->ExitProgram();
    if (answer == SaveAnswer::kCancelled) return;  // back to the text
    // A failed save asks again.
  }
}

}  // namespace tz
