#include "trace/trace_menus_ui.h"

#include "asm/compile_ui.h"
#include "shell/menu.h"
#include "shell/workbench.h"
#include "trace/trace_ui.h"

namespace tz {

void OpenTraceMenu(Workbench& wb, int menu, uint8_t hotkey) {
  wb.menus.currentMenu = static_cast<int16_t>(menu);
  OpenMenu(wb, hotkey, MenuSetId::kTrace);
}

void CompileInTrace(Workbench& wb) {
  OpenCompileWindow(wb);
  CompileWithWindow(wb);
}

}  // namespace tz
