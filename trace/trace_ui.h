// The trace screen ("Simülasyon-İzle"): its session state, the entry from the
// editor, the frame, the code window, the key loop and the trace menu commands.
// One implementation serves every processor through the items of its
// TraceCpuItems (trace/trace_cpu_ui.h). The editor's dispatcher calls EnterTrace
// after a quiet compile with an empty error list; the trace menus call
// TraceMenuCommand.
#pragma once

#include <cstdint>

#include "shell/menu.h"

namespace tz {

struct Workbench;
struct TraceCpuItems;

// Keys a data window hands back to the key loop: an extended key K as 0, K, E;
// a character C as C, E, where E re-opens the window.
struct PendingKeys {
  uint8_t count = 0;
  uint8_t readPos = 0;
  uint8_t keys[3] = {};
};

// The state of one processor's trace screen.
struct TraceSession {
  int16_t displayMode = 1;  // 1: source lines, 2: instructions decoded from memory
  int16_t codeTopLine = 0;
  int16_t codeCursorLine = 0;
  uint16_t pcLine = 0;
  int16_t hScroll = 0;
  bool followPc = true;
  bool dataFocus = false;
  // The instructions shown in display mode 2, from viewStart up to viewEnd.
  uint16_t viewStart = 0xFFFF;
  uint16_t viewEnd = 0;
  PendingKeys pending;
  bool leaveTrace = false;

  // The next drawing of display mode 2 starts at PC.
  void ForgetDecodedView() {
    viewStart = 0xFFFF;
    viewEnd = 0;
  }
};

inline constexpr int kMaxWatches = 30;

struct WatchEntry {
  char name[9] = {};  // as typed, padded with spaces to 8
  uint16_t address = 0;
  uint16_t size = 1;  // bytes shown: 1 or 2
};

// Selections of the data windows, cleared at every entry.
struct DataWindowSelection {
  int16_t registerRow = 0;
  int16_t flagRow = 0;
  int16_t flagColumn = 0;
  int16_t stackRow = 0;
  bool stackViewFixed = false;
  uint16_t stackViewStart = 0;
  int16_t memoryRow = 0;
  int16_t memoryColumn = 0;
};

struct TraceUiState {
  // Row dividing the code window from the data windows (SplitRow), per
  // processor; kept between stays in the trace screen.
  int16_t divideRow[3] = {19, 19, 19};
  // Entries of the watch list in use (shared by the processors' screens).
  int16_t watchCount = 0;
  WatchEntry watches[kMaxWatches];
  TraceSession sessions[3];
  DataWindowSelection select;
  uint16_t memoryWindowStart = 0;  // first byte of the memory window
};

// "Simülasyon-İzle" after a clean compile: opens the trace screen of TargetCpu
// and returns when the user leaves it (the caller then redraws the editor).
// A processor without a trace screen returns at once.
void EnterTrace(Workbench& wb);

// The session and split row of the processor being traced.
TraceSession& CurrentSession(Workbench& wb);
int SplitRow(const Workbench& wb);
// The trace items of the processor being traced (its trace screen is open).
const TraceCpuItems& CurrentTraceItems(const Workbench& wb);

// Whole screen: menu bar, status line 0, frame, dividing lines, the
// processor's panel, then every value (ShowTraceValues).
void DrawTraceScreen(Workbench& wb);
// Register and flag values, then the code window (through FindPcLine), the
// memory, watch and stack windows.
void ShowTraceValues(Workbench& wb);
void DrawTraceMenuBar(Workbench& wb);
// Status line variant: 0 code window, 1 registers, 2 flags, 3 stack or memory.
void ShowTraceStatus(Workbench& wb, int variant);
void FindPcLine(Workbench& wb);
void DrawCodeWindow(Workbench& wb);
void TraceKeyLoop(Workbench& wb);

// Breakpoints of the code window.
void ToggleBreakpointOnScreen(Workbench& wb, uint16_t address);
void BreakpointDialog(Workbench& wb);

// Reads a hexadecimal number in an input field of maxLen cells until the text
// begins with a hexadecimal digit (the number is its leading digits); false on
// Esc.
bool AskHexNumber(Workbench& wb, int row, int column, int maxLen, uint16_t& value);
bool ParseLeadingHex(const char* text, uint16_t& value);

// Ctrl-F2: assemble again, program counter and stack pointer of every
// processor from the start values, history emptied, screen redrawn.
void ReassembleInTrace(Workbench& wb);

// The trace menu commands that act on the screen itself (file items,
// re-assembly, back to the editor, display modes, watches, clearing the
// breakpoints); EnterTrace makes it the menus' trace hook.
void TraceMenuCommand(Workbench& wb, MenuCommandId command);

}  // namespace tz
