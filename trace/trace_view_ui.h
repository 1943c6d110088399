// The trace screen's state and its drawing: the sessions of each processor,
// the watches and the data-window selections, the view every trace-screen
// function works on, and everything that draws the screen (frame, status
// lines, code window, memory, watch and stack windows). The key loop and the
// commands (trace/trace_ui.h) and the data-window editors
// (trace/data_windows_ui.h) draw through it.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/menu.h"
#include "trace/change_marks_ui.h"

namespace tz {

struct Core;
struct Kit;
struct LineCode;
struct ProcessorDescriptor;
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
  int16_t panelPage = 0;  // 1: the panel's second page of registers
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
  static constexpr int16_t kFirstDivideRow = 19;
  // Row dividing the code window from the data windows (SplitRow), per
  // processor (TargetCpu index); kept between stays in the trace screen.
  std::vector<int16_t> divideRow;
  // Entries of the watch list in use (shared by the processors' screens).
  int16_t watchCount = 0;
  WatchEntry watches[kMaxWatches];
  // Each processor's session, by TargetCpu index.
  std::vector<TraceSession> sessions;
  DataWindowSelection select;
  uint16_t memoryWindowStart = 0;  // first byte of the memory window
  ChangeMarks changes;  // what the last command changed
  bool explainShown = false;  // Alt-A: the explanation line above the dividing row

  // A session and a dividing row for each of count processors (those there
  // already stay as they are).
  void SetProcessorCount(int count) {
    if (count <= static_cast<int>(sessions.size())) return;
    sessions.resize(static_cast<size_t>(count));
    divideRow.resize(static_cast<size_t>(count), kFirstDivideRow);
  }
};

// What every trace-screen function works on: the core, the screen kit, the
// trace screen's own state, the menus, and the processor being traced with its
// screen items.
struct TraceView {
  Core& core;
  Kit& kit;
  TraceUiState& trace;
  MenuState& menus;
  const ProcessorDescriptor& processor;
  const TraceCpuItems& items;
};

// The rows of the panel's flags and of the stack window's first line.
int FlagTopRow(const TraceView& tv);
int FlagRows(const TraceView& tv);
int StackTopRow(const TraceView& tv);

// The session and split row of the processor being traced.
TraceSession& CurrentSession(const TraceView& tv);
int SplitRow(const TraceView& tv);
// The split row, to be moved.
int16_t& DivideRow(const TraceView& tv);
// The row below the code window's last: the dividing row, or the row above it
// while the explanation line is shown there.
int CodeSplit(const TraceView& tv);
// The explanation line (Alt-A), when it is shown.
void DrawExplainLine(const TraceView& tv);
// The panel's register labels of the page shown (the rows blanked first), and
// the register and flag values.
void DrawPanelRegisterLabels(const TraceView& tv);
void ShowPanelValues(const TraceView& tv);
// The trace items of the processor being traced.
const TraceCpuItems& CurrentTraceItems(const TraceView& tv);
// The line-code entry of a source line (an empty one outside the text).
const LineCode& CodeOfLine(const Core& core, int line);

// Whole screen: menu bar, status line 0, frame, dividing lines, the
// processor's panel, then every value (ShowTraceValues).
void DrawTraceScreen(const TraceView& tv);
// Register and flag values, then the code window (through FindPcLine), the
// memory, watch and stack windows.
void ShowTraceValues(const TraceView& tv);
void DrawTraceMenuBar(const TraceView& tv);
// Status line variant: 0 code window, 1 registers, 2 flags, 3 stack or memory.
void ShowTraceStatus(const TraceView& tv, int variant);
void FindPcLine(const TraceView& tv);
void DrawCodeWindow(const TraceView& tv);

// The data windows' contents.
void DrawMemoryWindow(const TraceView& tv);
void DrawWatchWindow(const TraceView& tv);
void DrawStackWindow(const TraceView& tv);
// Rows of the stack window below its first row; rows of the watch and memory
// windows.
int StackSpan(const TraceView& tv);
int DataRows(const TraceView& tv);
// Addresses wrap at FFFF.
uint16_t Wrap(int value);
// A watched word as the processor reads it: low byte first on a processor
// that says so, high byte first otherwise.
bool WordLowFirst(const TraceView& tv);
uint16_t ReadWatchedWord(const TraceView& tv, uint16_t address);

// Reads a hexadecimal number in an input field of maxLen cells until the text
// begins with a hexadecimal digit (the number is its leading digits); false on
// Esc.
// F1 in the field opens the page of helpContext (the dialog's own).
bool AskHexNumber(const TraceView& tv, int row, int column, int maxLen, uint16_t& value,
                  int helpContext);
bool ParseLeadingHex(const char* text, uint16_t& value);
// An address as typed: a symbol of the program, with +n or -n after it (n
// hexadecimal), or a hexadecimal number (its leading digits); false when the
// text is neither (an unknown symbol, a bad offset).
bool ParseAddress(Core& core, const char* text, uint16_t& value);
// Reads an address in an input field of maxLen cells until ParseAddress takes
// it (an unknown symbol says so first); false on Esc.
bool AskAddress(const TraceView& tv, int row, int column, int maxLen, uint16_t& value,
                int helpContext);

}  // namespace tz
