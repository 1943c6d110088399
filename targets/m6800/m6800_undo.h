// The M6800's undo record in the shared history ring, its filling (the single
// step and the run loop) and the step back (F6).
#pragma once

#include <cstdint>

#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"

namespace tz {

struct Core;

// The M6800 record: the registers before the instruction and the bytes it
// overwrote (no instruction writes more than two). The write count sits
// beside the 8-bit registers so that the record packs into 16 bytes.
struct M6800UndoRecord {
  uint8_t acca;
  uint8_t accb;
  uint8_t ccr;
  uint8_t writeCount;  // 0, 1 or 2
  uint16_t ix;
  uint16_t sp;
  uint16_t pc;  // address of the instruction
  uint16_t address1;
  uint16_t address2;
  uint8_t oldByte1;
  uint8_t oldByte2;
};
static_assert(sizeof(M6800UndoRecord) == 16);
static_assert(sizeof(M6800UndoRecord) <= kUndoScratchBytes);

inline M6800UndoRecord& NewestUndoRecordM6800(UndoHistory& history) {
  return *reinterpret_cast<M6800UndoRecord*>(history.ring.Newest());
}

inline void FillUndoRecordM6800(M6800UndoRecord& r, const M6800State& s) {
  r.acca = s.acca;
  r.accb = s.accb;
  r.ccr = s.ccr;
  r.writeCount = 0;
  r.ix = s.ix;
  r.sp = s.sp;
  r.pc = s.pc;
}

// Opens the record of the instruction at PC: registers copied, no writes yet.
// The ring must be open for M6800 records. (The run loop does the same
// inline, see core/ring_run.h.)
inline M6800UndoRecord& BeginUndoRecordM6800(UndoHistory& history, const M6800State& s) {
  auto& r = *reinterpret_cast<M6800UndoRecord*>(history.ring.Open());
  FillUndoRecordM6800(r, s);
  return r;
}

// Takes back the newest M6800 record: registers, then the second noted byte,
// then the first (so a byte written twice gets its value from before the
// instruction). Does nothing when the history is empty.
void StepBackM6800(Core& core);

}  // namespace tz
