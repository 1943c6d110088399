#include "targets/z80/z80_undo.h"

#include "core/core.h"

namespace tz {

void StepBackZ80(Core& core) {
  UndoHistory& history = core.undo;
  if (history.Empty() || history.ring.recordSize != kZ80UndoRecordBytes) return;
  Z80UndoRecord& r = NewestUndoRecordZ80(history);
  RestoreRegistersZ80(Z80Of(core), r);
  uint8_t* memory = core.Memory();
  if (r.saved & kZ80WordLogged) {
    memory[r.wordAddress] = static_cast<uint8_t>(r.oldWord);
    memory[static_cast<uint16_t>(r.wordAddress + 1)] = static_cast<uint8_t>(r.oldWord >> 8);
  }
  if (r.saved & kZ80ByteLogged) memory[r.byteAddress] = r.oldByte;
  DropUndoRecord(history);
}

}  // namespace tz
