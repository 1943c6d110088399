// Program entry of the web edition: the workbench on the page's terminal, in a
// working folder kept in the browser's storage. At start it offers the newest
// recovery file and opens the exercise the page's address names (?ornek=).
// The page calls tezgah_before_unload when it is hidden or about to go, so
// that unsaved text reaches the recovery file there.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_screen.h"
#include "app/workbench.h"
#include "core/check_file.h"
#include "core/core.h"
#include "core/source_file.h"
#include "editor/source_file_ui.h"
#include "help/help_viewer.h"
#include "kit/screen.h"
#include "platform/data_files.h"
#include "platform/dir_list.h"
#include "platform/file_store.h"
#include "platform/posix.h"
#include "platform/web/web_terminal.h"
#include "text/convert.h"
#include "text/texts.h"

namespace {

// The one workbench of the page, for the page's calls from outside the key
// loop; owned by main.
tz::Workbench* g_workbench = nullptr;

constexpr const char* kFolder = "/home/web_user/tezgah";
constexpr const char* kShipped = "/tezgah-files";
constexpr size_t kMaxQuestionWidth = 74;

// The exercise the page's address names (?ornek=NAME); empty without one.
EM_JS(void, JsExerciseName, (char* out, int size), {
  stringToUTF8(Module.tezgahFiles.exerciseName || "", out, size);
});

// The text's one recovery file beside it (or in the folder for an unnamed
// text), replacing the one an earlier visit left: the browser's folder keeps
// one per source, the newest.
void KeepRecoveryFile(tz::Core& core) {
  if (!core.text.textModified) return;
  tz::WriteFileAtomic(tz::RecoveryPath(core), tz::RecoveryFileBytes(core), nullptr);
}

// The source name a recovery file in the folder stands for ("" for the
// unnamed text's), or false when name is not a recovery file's.
bool RecoveredSource(const std::string& name, std::string& source) {
  const std::string suffix = tz::Cp857ToUtf8(tz::text::kRecoverySuffix);
  const size_t at = name.rfind(suffix);
  if (at == std::string::npos || at == 0) return false;
  for (size_t i = at + suffix.size(); i < name.size(); ++i) {
    if (!(name[i] == '.' || (name[i] >= '0' && name[i] <= '9'))) return false;
  }
  source = name.substr(0, at);
  if (source == tz::Cp857ToUtf8(tz::text::kUntitled)) source.clear();
  return true;
}

// The newest recovery file in the folder that is newer than its source, when
// there is one, offered for opening: the text comes back under its source's
// name, still unsaved.
void OfferRecovery(tz::Workbench& wb) {
  std::vector<tz::DirectoryEntry> entries;
  if (!tz::ListDirectory(".", entries)) return;
  std::string newest, source;
  int64_t newestTime = 0;
  for (const tz::DirectoryEntry& e : entries) {
    std::string from;
    tz::PathFacts facts;
    if (e.isDirectory || !RecoveredSource(e.name, from) || !tz::GetPathFacts(e.name, facts)) continue;
    // A source saved since holds what its recovery file has, or more.
    tz::PathFacts saved;
    if (!from.empty() && tz::GetPathFacts(from, saved) && saved.modifiedNs >= facts.modifiedNs) continue;
    if (newest.empty() || facts.modifiedNs > newestTime) {
      newest = e.name;
      source = from;
      newestTime = facts.modifiedNs;
    }
  }
  if (newest.empty()) return;
  const std::string head = tz::text::kAskOpenRecovery;
  const std::string tail = tz::text::kAskOpenRecoveryTail;
  const std::string question =
      head + tz::ShortenFromFront(tz::Utf8ToCp857(newest), kMaxQuestionWidth - head.size() - tail.size()) +
      tail;
  if (!tz::AskYesNo(wb.kit, question.c_str())) return;
  const tz::EditorView ed = wb.Editor();
  if (tz::LoadSource(ed, &newest) != 0) return;
  tz::SetSourcePath(wb.core.file, source);
  const int cpu = tz::CpuForExtension(wb.core, source);
  if (cpu >= 0) wb.core.targetCpu = static_cast<int16_t>(cpu);
  wb.core.text.textModified = true;  // the source itself still lacks the text
  DrawEditorScreen(wb);
}

// Makes sure the folder keeps a file of that name: the folder's own (uploaded,
// or copied from the page's files at start) is kept as it is; else the one
// shipped with the page is copied in. False when neither exists.
bool BringIntoFolder(const std::string& name) {
  if (tz::PathExists(name)) {
    tz::KeepWrittenFile(name, name);  // a window that may not write still opens it
    return true;
  }
  std::string bytes;
  const std::string shipped = std::string(kShipped) + "/" + name;
  if (tz::ReadWholeFile(shipped, bytes, nullptr) != tz::FileReadStatus::kRead) return false;
  return tz::WriteFileAtomic(name, bytes, nullptr) == tz::FileWriteStatus::kWritten;
}

// ?ornek=NAME: the exercise (a program shipped with the page or uploaded
// before, and its check file) in the folder, opened in the editor. Only a
// plain name of the folder is taken.
void OpenExercise(tz::Workbench& wb) {
  char name[256];
  JsExerciseName(name, sizeof name);
  const std::string exercise = name;
  if (exercise.empty() || exercise[0] == '.' || exercise.find('/') != std::string::npos) return;
  if (!BringIntoFolder(exercise)) return;
  const std::string check = tz::CheckFilePathFor(exercise);
  if (!check.empty()) BringIntoFolder(check);
  tz::LoadSource(wb.Editor(), &exercise);
  DrawEditorScreen(wb);
}

}  // namespace

extern "C" {

// 1 when the text has unsaved changes (the page then asks before leaving); the
// text goes to its recovery file first.
EMSCRIPTEN_KEEPALIVE int tezgah_before_unload() {
  if (g_workbench == nullptr || !g_workbench->core.text.textModified) return 0;
  tz::KeepFilesWithoutWaiting(true);
  KeepRecoveryFile(g_workbench->core);
  tz::KeepFilesWithoutWaiting(false);
  return 1;
}

}  // extern "C"

int main() {
  tz::OpenWebFolder(kFolder, kShipped);
  auto wb = std::make_unique<tz::Workbench>();
  g_workbench = wb.get();
  std::unique_ptr<tz::Terminal> term = tz::OpenWebTerminal();
  tz::AttachTerminal(*wb, term.get());
  tz::SetupPalette(wb->kit.screen, !tz::WebWantsMonochrome());
  tz::ResetTraceLayout(*wb);
  // The help file: the working folder's own first, else the one shipped with
  // the page (a folder made before the page shipped it has none).
  std::string help = tz::FindDataFile(tz::kHelpFileName, "");
  if (help.empty()) help = tz::FindDataFile(std::string(kShipped) + "/" + tz::kHelpFileName, "");
  int code = 0;
  try {
    tz::LoadHelpIndex(wb->kit, wb->help, help);
    DrawEditorScreen(*wb);
    tz::ShowAboutBox(*wb);
    wb->showAboutAtStart = false;
    DrawEditorScreen(*wb);
    OpenExercise(*wb);
    OfferRecovery(*wb);
    tz::RunEditor(*wb);
  } catch (const tz::ProgramExit& e) {
    code = e.code;
    if (e.saveRecovery) KeepRecoveryFile(wb->core);
  } catch (const std::exception&) {
    KeepRecoveryFile(wb->core);  // an internal failure must not take the text with it
    code = 70;
  }
  g_workbench = nullptr;
  EM_ASM({ Module.tezgahScreen.ended($0); }, code);
  return code;
}
