/*
 * Keeps the breakpoint list and its byte map in step. A toggle or a change of the temporary stop
 * alters the entries first, then works out the one byte concerned from them. User entries fill the
 * front of the array without gaps, up to count.
 */
#include "core/breakpoints.h"

#include <algorithm>

#include "core/core.h"
#include "text/texts.h"

namespace tz {

namespace {

bool IsUserEntry(const BreakpointList& list, uint16_t address) {
  return std::find(list.addresses.begin(), list.addresses.begin() + list.count, address) !=
         list.addresses.begin() + list.count;
}

// Brings the address's byte in line with the list after a change.
void UpdateMapByte(BreakpointList& list, uint16_t address) {
  // An address can be a user entry and the temporary stop at once, so both are looked at: dropping
  // one must not clear the byte while the other stands.
  const bool set = IsUserEntry(list, address) || (list.hasTemporary && list.temporary == address);
  list.map[address] = set ? 1 : 0;
}

}  // namespace

ToggleResult ToggleBreakpoint(BreakpointList& list, uint16_t address) {
  auto* end = list.addresses.begin() + list.count;
  auto* found = std::find(list.addresses.begin(), end, address);
  if (found != end) {
    std::copy(found + 1, end, found);
    --list.count;
    UpdateMapByte(list, address);
    return ToggleResult::kRemoved;
  }
  if (list.count >= kMaxBreakpoints) return ToggleResult::kListFull;
  list.addresses[list.count++] = address;
  UpdateMapByte(list, address);
  return ToggleResult::kAdded;
}

ToggleResult ToggleBreakpoint(Core& core, uint16_t address) {
  const ToggleResult result = ToggleBreakpoint(core.breakpoints, address);
  if (result == ToggleResult::kListFull && core.hooks != nullptr) {
    core.hooks->Message(text::kTooManyBreakpoints);
  }
  return result;
}

void ClearBreakpoints(BreakpointList& list) {
  list.count = 0;
  list.hasTemporary = false;
  list.map.fill(0);
}

void SetTemporaryBreakpoint(BreakpointList& list, uint16_t address) {
  ClearTemporaryBreakpoint(list);
  list.hasTemporary = true;
  list.temporary = address;
  UpdateMapByte(list, address);
}

void ClearTemporaryBreakpoint(BreakpointList& list) {
  if (!list.hasTemporary) return;
  // Cleared before the update, which would otherwise still see the temporary entry and leave the
  // byte at 1.
  list.hasTemporary = false;
  UpdateMapByte(list, list.temporary);
}

}  // namespace tz
