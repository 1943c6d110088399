// What each processor supplies to the shared trace screen beside its
// descriptor: its panel, the code-window geometry, the register and flag
// editor tables and, for a processor whose program counter is a source line,
// its own code window and breakpoint handling. Each processor defines its table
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

struct TraceCpuItems {
  // Frame title; null: the editor's title (file name and processor).
  const char* const* title;
  // Checked before the screen opens (it says why when it refuses); null: the
  // screen always opens.
  bool (*canEnter)(const TraceView&);

  // The panel's labels and lines (the frame is drawn already) and its values.
  void (*drawPanel)(const TraceView&);
  void (*showRegisters)(const TraceView&);

  // Display mode 1.
  int byteColumnWidth;  // address and bytes before the source text
  int byteColumnBytes;  // bytes shown before ".."
  int pcMarkerColumn;   // screen column of the PC mark at HScroll 0
  int maxHScroll;

  const TraceRegisterRow* registers;
  int registerCount;
  // A second page of registers for a processor with more than the panel
  // holds: Alt-R (and the İZLE menu) shows it in place of the first, and the
  // panel's functions draw the page of the session's panelPage. Count 0: the
  // panel has one page.
  const TraceRegisterRow* pageRegisters = nullptr;
  int pageRegisterCount = 0;
  uint8_t flagMasks[3][2];  // flag editor grid, XORed into the flag register
  uint8_t (*readFlags)(const Core&);
  void (*writeFlags)(Core&, uint8_t);
  int flagTopRow;   // first row of the flag panel
  int stackTopRow;  // first row of the stack window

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
