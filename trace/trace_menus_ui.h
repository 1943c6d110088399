// The trace screen's link to the menu engine: opening a trace menu (or
// choosing by a preset hotkey). Called by the trace key loop.
#pragma once

#include <cstdint>

namespace tz {

struct TraceView;

// Opens menu of the trace menus for choice (hotkey 0) or performs the item of
// the preset hotkey; the status row is put back afterwards.
void OpenTraceMenu(const TraceView& tv, int menu, uint8_t hotkey);

}  // namespace tz
