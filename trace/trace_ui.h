// The trace screen ("Simülasyon-İzle"): the entry from the editor, the key loop,
// execution, breakpoints and the trace menu commands. One implementation serves
// every processor through its descriptor and the items of its TraceCpuItems
// (trace/trace_cpu_ui.h). The application calls EnterTrace after a quiet
// compile with an empty error list, and hands the trace menus' commands to
// TraceMenuCommand.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/menu.h"
#include "trace/trace_view_ui.h"

namespace tz {

struct Core;

// "Simülasyon-İzle" after a clean compile: opens the trace screen of the
// processor and returns when the user leaves it (the caller then redraws the
// editor). A processor that refuses (its canEnter) returns at once. setUp,
// when given, runs once the entry has set PC and SP from the start (the set-up
// of an exercise check's case).
void EnterTrace(const TraceView& tv, const std::function<void(Core&)>* setUp = nullptr);

void TraceKeyLoop(const TraceView& tv);

// Breakpoints of the code window.
void ToggleBreakpointOnScreen(const TraceView& tv, uint16_t address);
void BreakpointDialog(const TraceView& tv);

// Ctrl-F2: assemble again, program counter and stack pointer of every
// processor from the start values, history emptied, screen redrawn.
void ReassembleInTrace(const TraceView& tv);

// The trace menu commands that act on the screen itself (file items,
// re-assembly, back to the editor, display modes, watches, clearing the
// breakpoints, the redraw after the DOS shell).
void TraceMenuCommand(const TraceView& tv, MenuCommandId command);

}  // namespace tz
