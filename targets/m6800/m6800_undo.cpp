#include "targets/m6800/m6800_undo.h"

#include "core/core.h"

namespace tz {

void StepBackM6800(Core& core) {
  UndoHistory& history = core.undo;
  if (history.Empty()) return;
  M6800UndoRecord& r = NewestUndoRecordM6800(history);
  M6800State& s = M6800Of(core);
  s.acca = r.acca;
  s.accb = r.accb;
  s.ix = r.ix;
  s.sp = r.sp;
  s.pc = r.pc;
  s.ccr = r.ccr;
  uint8_t* memory = core.Memory();
  if (r.writeCount >= 2) memory[r.address2] = r.oldByte2;
  if (r.writeCount != 0) memory[r.address1] = r.oldByte1;
  r.writeCount = 0;
  DropUndoRecord(history);
}

}  // namespace tz
