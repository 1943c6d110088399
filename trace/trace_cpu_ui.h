// What each processor supplies to the shared trace screen beside its
// descriptor: its panel's register rows, the code-window geometry, the
// register editor's table and, for a processor whose program counter is a
// source line, its own code window and breakpoint handling. The panel's flags
// and the flag editor follow the descriptor's flag table. Each processor defines its table
// in its folder; the registry hands it to the trace screen in the TraceView.
#pragma once

#include <cstdint>

namespace tz {

struct Core;
struct TraceView;

// One row of the register editor: the change-value dialog's label, the
// register's size in bytes and how to read and write it.
struct TraceRegisterRow {
  const char* const* label;
  int size;
  uint16_t (*read)(const Core&);
  void (*write)(Core&, uint16_t);
};

// One register row of the panel: its label ("PC=") and the register, an index
// into the descriptor's register table (its bits give 2 or 4 hex digits).
struct TracePanelRow {
  const char* const* label;
  uint8_t registerIndex;
};

// The panel, right of the code window: a row per register from row 2, a
// line, the flags two to a row ("H=0 I=1"), a line, then the stack window.
// Up to eight registers and eight flags fit a 25-row screen.
inline constexpr int kPanelFirstRow = 2;
inline constexpr int kMaxPanelFlags = 8;

struct TraceCpuItems {
  // Frame title; null: the editor's title (file name and processor).
  const char* const* title;
  // Checked before the screen opens (it says why when it refuses); null: the
  // screen always opens.
  bool (*canEnter)(const TraceView&);

  // The panel's register rows.
  const TracePanelRow* panelRows;
  int panelRowCount;

  // Display mode 1.
  int byteColumnWidth;  // address and bytes before the source text
  int byteColumnBytes;  // bytes shown before ".."
  int pcMarkerColumn;   // screen column of the PC mark at HScroll 0
  int maxHScroll;

  const TraceRegisterRow* registers;
  int registerCount;
  // A second page of the panel for a processor with more registers than the
  // panel holds: Alt-R (and the İZLE menu) shows its rows (no more than the
  // first page's) in place of the first, and the register editor edits its
  // own rows there. Counts 0: the panel has one page.
  const TracePanelRow* pagePanelRows = nullptr;
  int pagePanelRowCount = 0;
  const TraceRegisterRow* pageRegisters = nullptr;
  int pageRegisterCount = 0;

  // Processors whose program counter is a source line (the example processor)
  // replace these; null means the shared behaviour.
  void (*drawCodeWindow)(const TraceView&);
  void (*toggleAtCursor)(const TraceView&);
  void (*breakpointDialog)(const TraceView&);
  void (*runToCursor)(const TraceView&);
  bool sourceViewOnly;           // Alt-M and the KOMUTLAR items do nothing
  bool keepHistoryOnReassembly;  // Ctrl-F2 leaves the undo history as it is
};

}  // namespace tz
