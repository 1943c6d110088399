/*
 * Runs one instruction through the shared engine under a single-step control, and lets code
 * outside the engine store bytes while the newest undo record keeps what they replaced.
 */
#include "targets/m6800/m6800_exec.h"

#include "core/ring_run.h"
#include "core/run_control.h"
#include "targets/m6800/m6800_engine.h"

namespace tz {

void StepM6800(Core& core) {
  SingleStepControl control;
  RingRun<m6800::Engine>(core, control);
}

void M6800WriteLogged(Core& core, uint16_t address, uint8_t value) {
  uint8_t* memory = core.Memory();
  M6800UndoRecord& record = NewestUndoRecordM6800(core.undo);
  if (record.writeCount == 0) {
    m6800::WriteFirst(memory, record, address, value);
    // Sends the next write to the second slot.
    record.writeCount = 1;
  } else {
    m6800::WriteSecond(memory, record, address, value);
    record.writeCount = 2;
  }
}

}  // namespace tz
