/*
 * Takes back the newest recorded instruction and completes its record when registers change from
 * outside. Both functions go by the record's saved bits, because a register whose bit is clear
 * holds stale data in the record.
 */
#include "targets/m6800/m6800_undo.h"

#include "core/core.h"
#include "targets/m6800/m6800_processor.h"

namespace tz {

void StepBackM6800(Core& core) {
  UndoHistory& history = core.undo;
  if (history.Empty()) return;
  M6800UndoRecord& r = NewestUndoRecordM6800(history);
  M6800State& s = M6800Of(core);
  const unsigned saved = r.saved;
  if (saved & kM6800SavesA) s.acca = r.acca;
  if (saved & kM6800SavesB) s.accb = r.accb;
  if (saved & kM6800SavesIx) s.ix = r.ix;
  if (saved & kM6800SavesSp) s.sp = r.sp;
  if (saved & kM6800SavesCcr) s.ccr = r.ccr;
  s.pc = r.pc;
  uint8_t* memory = core.Memory();
  if (r.writeCount >= 2) memory[r.address2] = r.oldByte2;
  if (r.writeCount != 0) memory[r.address1] = r.oldByte1;
  r.writeCount = 0;
  DropUndoRecord(history);
}

void KeepRegistersForStepBackM6800(Core& core) {
  // The history holds another processor's records when the M6800 is not the
  // one selected (the trace screen sets every processor's PC and SP after
  // assembling).
  UndoHistory& history = core.undo;
  if (history.Empty() || CurrentProcessor(core) != &kM6800Processor ||
      history.ring.recordSize != sizeof(M6800UndoRecord)) {
    return;
  }
  M6800UndoRecord& r = NewestUndoRecordM6800(history);
  const M6800State& s = M6800Of(core);
  const unsigned saved = r.saved;
  // A clear bit means the instruction left the register alone, so its current value is also the
  // earlier one. A set bit guards the older value.
  if (!(saved & kM6800SavesA)) r.acca = s.acca;
  if (!(saved & kM6800SavesB)) r.accb = s.accb;
  if (!(saved & kM6800SavesIx)) r.ix = s.ix;
  if (!(saved & kM6800SavesSp)) r.sp = s.sp;
  if (!(saved & kM6800SavesCcr)) r.ccr = s.ccr;
  // Later edits now change nothing here: ACCA edited from 05 to 10 and then 20 still steps back to
  // 05.
  r.saved = kM6800SavesAll;
}

}  // namespace tz
