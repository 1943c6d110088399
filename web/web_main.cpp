// Program entry of the web edition: the workbench on the page's terminal, in a
// working folder kept in the browser's storage. The page calls
// tezgah_before_unload when it is about to go, so that unsaved text reaches the
// recovery file there.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/editor_screen.h"
#include "app/workbench.h"
#include "core/source_file.h"
#include "help/help_viewer.h"
#include "platform/data_files.h"
#include "platform/web/web_terminal.h"

namespace {

// The one workbench of the page, for the page's calls from outside the key
// loop; owned by main.
tz::Workbench* g_workbench = nullptr;

constexpr const char* kFolder = "/home/web_user/tezgah";
constexpr const char* kShipped = "/tezgah-files";

}  // namespace

extern "C" {

// 1 when the text has unsaved changes (the page then asks before leaving); the
// text goes to its recovery file first.
EMSCRIPTEN_KEEPALIVE int tezgah_before_unload() {
  if (g_workbench == nullptr || !g_workbench->core.text.textModified) return 0;
  tz::WriteRecoveryFile(g_workbench->core, nullptr);
  tz::SyncWebFolderIfChanged();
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
    tz::RunEditor(*wb);
  } catch (const tz::ProgramExit& e) {
    code = e.code;
    if (e.saveRecovery) tz::WriteRecoveryFile(wb->core, nullptr);
  } catch (const std::exception&) {
    tz::WriteRecoveryFile(wb->core, nullptr);  // an internal failure must not take the text with it
    code = 70;
  }
  tz::SyncWebFolderIfChanged();
  g_workbench = nullptr;
  EM_ASM({ Module.tezgahScreen.ended($0); }, code);
  return code;
}
