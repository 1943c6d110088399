#include "targets/z80/z80_undo.h"

#include "core/core.h"
#include "targets/z80/z80_processor.h"

namespace tz {

namespace {

// The registers as they were before the record's instruction: the saved
// fields over the registers after it.
void RestoreRegistersZ80(Z80State& s, const Z80UndoRecord& r) {
  s.PC = r.before.PC;
#define TZ_Z80_RESTORE(field, bit) \
  if (r.saved & (bit)) s.field = r.before.field;
  TZ_Z80_SAVED_FIELDS(TZ_Z80_RESTORE)
#undef TZ_Z80_RESTORE
}

}  // namespace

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

void KeepRegistersForStepBackZ80(Core& core) {
  // The history holds another processor's records when the Z80 is not the
  // one selected (the trace screen sets every processor's PC and SP after
  // assembling).
  UndoHistory& history = core.undo;
  if (history.Empty() || CurrentProcessor(core) != &kZ80Processor ||
      history.ring.recordSize != kZ80UndoRecordBytes) {
    return;
  }
  Z80UndoRecord& r = NewestUndoRecordZ80(history);
  const Z80State& s = Z80Of(core);
#define TZ_Z80_KEEP(field, bit) \
  if (!(r.saved & (bit))) r.before.field = s.field;
  TZ_Z80_SAVED_FIELDS(TZ_Z80_KEEP)
#undef TZ_Z80_KEEP
  r.saved |= kZ80SavedAll;
}

}  // namespace tz
