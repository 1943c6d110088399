#include "targets/z80/z80_exec.h"

#include "targets/z80/z80_engine.h"

namespace tz {

namespace {

// Stops after the first instruction.
struct SingleStepControl {
  uint64_t FirstBudget() { return 1; }
  z80::NeverStops StopTest() const { return {}; }
  uint64_t SlowPath(Core&, const Z80State&, uint64_t) { return 0; }
};

}  // namespace

void StepZ80(Core& core, Z80State& state) {
  SingleStepControl control;
  z80::RunEngine(core, state, control);
}

void StepBackZ80(Core& core, Z80State& state) {
  UndoHistory& history = core.undo;
  if (history.Empty() || history.ring.recordSize != kZ80UndoRecordBytes) return;
  Z80UndoRecord& r = NewestUndoRecordZ80(history);
  state.bytes = r.registers;
  uint8_t* memory = core.Memory();
  if (r.wordLogged) {
    memory[r.wordAddress] = static_cast<uint8_t>(r.oldWord);
    memory[static_cast<uint16_t>(r.wordAddress + 1)] = static_cast<uint8_t>(r.oldWord >> 8);
  }
  if (r.byteLogged) memory[r.byteAddress] = r.oldByte;
  DropUndoRecord(history);
}

}  // namespace tz
