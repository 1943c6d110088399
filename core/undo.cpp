/*
 * Manages the memory behind the undo ring: a large block while a history is open, otherwise a
 * small scratch block, so that a step has somewhere to write its record in either case. The ring's
 * offsets fit one record size only, so opening empties it before changing the size.
 */
#include "core/undo.h"

#include <algorithm>
#include <new>


namespace tz {

namespace {

void SetBlock(UndoHistory& history, uint8_t* block, size_t bytes) {
  history.storage.reset(block);
  history.blockBytes = bytes;
  history.ring.block = block;
}

// A scratch block that can hold one record of any processor: with capacity 1
// the ring never holds a record, but a step can still fill one.
void UseScratchBlock(UndoHistory& history) {
  if (history.blockBytes != kUndoScratchBytes) {
    SetBlock(history, new uint8_t[kUndoScratchBytes](), kUndoScratchBytes);
  }
  // With one position, Open() wraps both newest and oldest to 0, so the ring stays empty.
  history.ring.limit = history.ring.recordSize;
}

}  // namespace

UndoHistory::UndoHistory() {
  ring.recordSize = kUndoDefaultRecordBytes;
  UseScratchBlock(*this);
}

void OpenUndoHistory(UndoHistory& history, uint16_t recordSize, size_t blockBytes) {
  blockBytes = std::min(blockBytes, kUndoBlockMaxBytes);
  ClearUndoHistory(history);
  if (recordSize == 0 || recordSize > kUndoScratchBytes) recordSize = kUndoDefaultRecordBytes;
  history.ring.recordSize = recordSize;
  // One position stays free, so fewer than two could hold no record.
  if (blockBytes / recordSize < 2) {
    UseScratchBlock(history);
    return;
  }
  if (history.blockBytes != blockBytes) {
    uint8_t* fresh = new (std::nothrow) uint8_t[blockBytes];
    if (fresh == nullptr) {
      UseScratchBlock(history);
      return;
    }
    SetBlock(history, fresh, blockBytes);
  }
  // Whole records only: 65535 bytes at 16 each give 4095 positions and a limit of 65520.
  history.ring.limit = static_cast<uint32_t>(blockBytes / recordSize * recordSize);
}

void CloseUndoHistory(UndoHistory& history) {
  ClearUndoHistory(history);
  UseScratchBlock(history);
}

void ClearUndoHistory(UndoHistory& history) {
  history.ring.newest = 0;
  history.ring.oldest = 0;
}

void DropUndoRecord(UndoHistory& history) {
  history.ring.Drop();
}

}  // namespace tz
