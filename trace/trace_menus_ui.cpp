/*
 * Stores the menu index in the shared menu state, then passes state and hotkey to OpenMenu.
 */
#include "trace/trace_menus_ui.h"

#include "kit/kit.h"
#include "kit/menu.h"
#include "trace/trace_view_ui.h"

namespace tz {

void OpenTraceMenu(const TraceView& tv, int menu, uint8_t hotkey) {
  tv.menus.currentMenu = static_cast<int16_t>(menu);
  OpenMenu(tv.kit, tv.menus, hotkey, MenuSetId::kTrace);
}

}  // namespace tz
