// Breakpoint list of the trace screen: the user's addresses in the order they
// were set, one temporary stop address behind them for run-to-cursor and
// step-over, and a byte per address so that the run loop's test is one
// compare of a byte in memory.
#pragma once

#include <array>
#include <cstdint>

namespace tz {

struct Core;

inline constexpr int kMaxBreakpoints = 100;

struct BreakpointList {
  std::array<uint16_t, kMaxBreakpoints> addresses{};
  uint16_t count = 0;
  bool hasTemporary = false;
  uint16_t temporary = 0;
  // One byte per address, not 0 while the address is a user entry or the
  // temporary one.
  std::array<uint8_t, 65536> map{};

  bool Contains(uint16_t address) const { return map[address] != 0; }
};

enum class ToggleResult { kAdded, kRemoved, kListFull };

// Removes the address when it is a user entry (the later ones move up),
// otherwise appends it; the 101st entry is refused with a message.
ToggleResult ToggleBreakpoint(Core& core, uint16_t address);
// Same, for callers that have no core at hand; says nothing when full.
ToggleResult ToggleBreakpoint(BreakpointList& list, uint16_t address);
// Empties the list, the temporary entry included.
void ClearBreakpoints(BreakpointList& list);
// The temporary entry of one run; a second set replaces the first.
void SetTemporaryBreakpoint(BreakpointList& list, uint16_t address);
void ClearTemporaryBreakpoint(BreakpointList& list);

}  // namespace tz
