// Undo history of executed instructions: a ring of fixed-size records in one
// block, shared by the processors. Each brings its own record type: the trace
// screen opens the history with the record's size from the processor's
// descriptor, its step fills ring.Open() (or drops it again with
// DropUndoRecord), its step back restores from ring.Newest() and drops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>


namespace tz {

struct Core;

// The history block is never larger than this.
inline constexpr size_t kUndoBlockMaxBytes = 65535;
// Without a usable block the ring runs on a one-record scratch block of this
// size: steps still open and fill a record, but none is ever held, so a step
// back finds the history empty. No processor's record is larger.
inline constexpr size_t kUndoScratchBytes = 128;
// The record size of a history that was never opened, or opened with a size
// no processor uses.
inline constexpr uint16_t kUndoDefaultRecordBytes = 16;

// The ring's positions, kept as byte offsets into the block (position ×
// record size). It is empty when newest = oldest, and one position always
// stays free, so it holds at most capacity − 1 records. A run copies this
// into locals and writes it back when it ends.
struct UndoRing {
  uint8_t* block = nullptr;
  uint32_t recordSize = 0;
  uint32_t limit = 0;   // capacity × record size
  uint32_t newest = 0;  // the newest record
  uint32_t oldest = 0;  // just before the oldest record still held

  bool Empty() const { return newest == oldest; }
  uint8_t* Newest() const { return block + newest; }
  // Advances to a fresh position for a new record, silently dropping the
  // oldest one when the ring is full, and returns it; the caller fills every
  // field.
  uint8_t* Open() {
    uint32_t next = newest + recordSize;
    if (next >= limit) next = 0;
    if (next == oldest) {
      oldest += recordSize;
      if (oldest >= limit) oldest = 0;
    }
    newest = next;
    return block + next;
  }
  // Removes the newest record.
  void Drop() {
    if (Empty()) return;
    newest = (newest == 0 ? limit : newest) - recordSize;
  }
};

// Steps a run loop may take, at most controlLeft, before its next record would
// wrap round the ring. At the wrap the position restarts one record before 0,
// so the next opening lands on 0. The run loops keep the newest position in a
// local and come here only when their budget ends.
template <uint32_t kRecordSize>
inline uint64_t NextRingBudget(uint32_t& newest, uint32_t limit, uint64_t controlLeft) {
  uint64_t untilWrap = (limit - kRecordSize - newest) / kRecordSize;
  if (untilWrap == 0) {
    newest = 0u - kRecordSize;
    untilWrap = limit / kRecordSize;
  }
  return controlLeft < untilWrap ? controlLeft : untilWrap;
}

struct UndoHistory {
  UndoHistory();

  std::unique_ptr<uint8_t[]> storage;
  size_t blockBytes = 0;
  UndoRing ring;

  bool Empty() const { return ring.Empty(); }
  uint16_t Capacity() const { return static_cast<uint16_t>(ring.limit / ring.recordSize); }
  uint16_t Count() const {
    const uint32_t bytes = ring.newest >= ring.oldest ? ring.newest - ring.oldest
                                                      : ring.limit - ring.oldest + ring.newest;
    return static_cast<uint16_t>(bytes / ring.recordSize);
  }
};

// Takes a block of blockBytes (at most kUndoBlockMaxBytes) for records of
// recordSize bytes and empties the history; capacity = blockBytes / recordSize.
// A block of that size already held is kept. Called on entering a trace
// screen and by batch runs.
void OpenUndoHistory(UndoHistory& history, uint16_t recordSize,
                     size_t blockBytes = kUndoBlockMaxBytes);
// Gives the block back (leaving the trace screen); the scratch block remains.
void CloseUndoHistory(UndoHistory& history);
// Empties the ring: newest = oldest = 0.
void ClearUndoHistory(UndoHistory& history);
// Removes the newest record again (a stopping instruction's own record). A
// record dropped earlier to make room is not brought back.
void DropUndoRecord(UndoHistory& history);

}  // namespace tz
