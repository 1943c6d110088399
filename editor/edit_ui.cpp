#include "editor/edit_ui.h"

#include "shell/workbench.h"

namespace tz {

void EditTypeChar(Workbench&, uint8_t) {}
void EditBackspace(Workbench&) {}
void EditTab(Workbench&) {}
void EditEnter(Workbench&) {}
void EditCtrlK(Workbench&) {}
void EditDelete(Workbench&) {}
void EditToggleInsert(Workbench& wb) {
  wb.edit.insertMode = !wb.edit.insertMode;
}
void EditMotion(Workbench&, uint8_t, bool) {}

}  // namespace tz
