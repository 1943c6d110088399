// The trace screen's links to the menu engine and the compile window: opening
// a trace menu (or choosing by a preset hotkey) and compiling from the trace
// screen. Called by the trace key loop and Ctrl-F2.
#pragma once

#include <cstdint>

namespace tz {

struct Workbench;

// Opens menu of the trace menus for choice (hotkey 0) or performs the item of
// the preset hotkey; the status row is put back afterwards.
void OpenTraceMenu(Workbench& wb, int menu, uint8_t hotkey);
// "Yeniden derle": the compile window and a compile, without the summary.
void CompileInTrace(Workbench& wb);

}  // namespace tz
