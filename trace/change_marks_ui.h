// What the last command changed. Before a command that executes (a step, a
// step over, a step back, a run) the trace screen keeps a copy of the memory
// and of the register panel as drawn; once the command is done it compares
// them, and until the next command the registers, flags and bytes that differ
// are drawn in the TraceChanged attribute. The comparison happens once per
// command, outside every run loop. The messages the processor gives while the
// command executes wait until the screen shows the state the command left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tz {

struct TraceView;

struct ChangeMarks {
  // Memory before the command, and one flag per byte that differs after it.
  std::vector<uint8_t> memoryBefore;
  std::vector<uint8_t> byteChanged;
  bool anyByte = false;
  // The panel's cells (rows from 0, columns kPanelFirst..kPanelLast) before
  // the command, and the cells drawn marked, for each page of the panel.
  std::vector<uint8_t> panelBefore[2];
  std::vector<uint8_t> panelMarked[2];
  bool panelPending = false;  // compare at the next drawing of the panel
  bool panelAny = false;
  // What the last step did, in one line (empty after other commands).
  std::string explanation;
  // Messages held while the command executes.
  bool holdMessages = false;
  std::vector<std::string> heldMessages;
};

inline constexpr int kPanelFirstColumn = 70;
inline constexpr int kPanelLastColumn = 78;

// Before and after a command that executes: the copy, then the comparison of
// memory (the panel is compared when ShowTraceValues draws it next).
void BeginCommandMarks(const TraceView& tv);
void EndCommandMarks(const TraceView& tv);
// Drops every mark (a value typed by the user, a new program).
void ClearChangeMarks(const TraceView& tv);

// Whether the last command changed the byte at the address.
bool ByteChanged(const TraceView& tv, uint16_t address);
// The attribute of a value in the data windows: TraceChanged when changed.
uint8_t ValueAttr(const TraceView& tv, bool changed);
// Called right after the processor's panel values are drawn: compares them
// once after a command, then marks the values that changed.
void MarkPanelValues(const TraceView& tv);

// A message of the processor: held while a command executes, shown at once
// otherwise; ShowHeldMessages shows what was held, in order.
void TraceMessage(const TraceView& tv, const char* text);
void ShowHeldMessages(const TraceView& tv);

}  // namespace tz
