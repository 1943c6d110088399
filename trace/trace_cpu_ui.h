// What each processor supplies to the shared trace screen: its program counter
// and stack pointer, its step operations, panel, disassembly line, code-window
// geometry, register and flag tables and machine-state file. The trace screen
// (trace/trace_ui.cpp) reads the table of TargetCpu through TraceCpuOf.
#pragma once

#include <cstdint>

namespace tz {

struct Core;
struct Workbench;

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
  bool (*canEnter)(Workbench&);

  uint16_t (*readPc)(const Core&);
  uint16_t (*readSp)(const Core&);
  // Entry and re-assembly: PC and SP from StartAddress and StackInitAddress.
  void (*resetPcSp)(Core&);
  // Takes the history block and empties the history (entry), empties it
  // (re-assembly, loads), frees it (leaving).
  void (*beginHistory)(Core&);
  void (*clearHistory)(Core&);
  void (*endHistory)(Core&);

  // F7, F8, F6 and F9; run and step-over show the running window through the
  // trace screen's run observer.
  void (*step)(Workbench&);
  void (*stepOver)(Workbench&);
  void (*stepBack)(Workbench&);
  void (*run)(Workbench&);

  // The panel's labels and lines (the frame is drawn already) and its values.
  void (*drawPanel)(Workbench&);
  void (*showRegisters)(Workbench&);

  // Display mode 2: 68 characters of the instruction at address (a zero byte
  // shows as a blank cell); returns the next address.
  uint16_t (*formatCodeLine)(const Core&, uint16_t address, char* line68);
  int longestInstruction;  // bytes; the disassembly view restarts past ViewEnd minus this
  // Display mode 1.
  int byteColumnWidth;  // address and bytes before the source text
  int byteColumnBytes;  // bytes shown before ".."
  int pcMarkerColumn;   // screen column of the PC mark at HScroll 0
  int maxHScroll;

  const TraceRegisterRow* registers;
  int registerCount;
  uint8_t flagMasks[3][2];  // flag editor grid, XORed into the flag register
  uint8_t (*readFlags)(const Core&);
  void (*writeFlags)(Core&, uint8_t);
  int flagTopRow;   // first row of the flag panel
  int stackTopRow;  // first row of the stack window

  // Machine-state file; null: the processor has none (the items then do
  // nothing after the picker). Failures are reported through the core hooks.
  void (*saveMachine)(Workbench&, const char* path);
  void (*loadMachine)(Workbench&, const char* path);

  // Processors whose program counter is a source line (the example processor)
  // replace these; null means the shared behaviour.
  void (*drawCodeWindow)(Workbench&);
  void (*toggleAtCursor)(Workbench&);
  void (*breakpointDialog)(Workbench&);
  void (*runToCursor)(Workbench&);
  bool sourceViewOnly;           // Alt-M and the KOMUTLAR items do nothing
  bool keepHistoryOnReassembly;  // Ctrl-F2 leaves the undo history as it is
};

// The table of a processor (TargetCpu index), or null when it has no trace
// screen yet.
const TraceCpuItems* TraceCpuOf(int targetCpu);

// Tables defined beside each processor.
const TraceCpuItems& M6800TraceItems();

}  // namespace tz
