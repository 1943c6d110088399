#include "trace/trace_menus_ui.h"

#include "asm/compile_ui.h"
#include "shell/workbench.h"
#include "trace/trace_ui.h"

namespace tz {

void OpenTraceMenu(Workbench& wb, int menu, uint8_t hotkey) {
  // Until the menu engine serves the trace menus: the shortcut keys' items.
  if (hotkey == 0) return;
  if (menu == 0) TraceMenuCommand(wb, 0, 5);
  if (menu == 1) TraceMenuCommand(wb, 1, 0);
  if (menu == 3) TraceMenuCommand(wb, 3, 0);
}

void CompileInTrace(Workbench& wb) {
  OpenCompileWindow(wb);
  CompileWithWindow(wb);
}

}  // namespace tz
