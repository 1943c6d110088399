// The M6800's undo record in the shared history ring, its filling (the single
// step and the run loop) and the step back (F6).
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"

namespace tz {

struct Core;

// Which registers besides PC an M6800 record holds (its `saved` bits).
inline constexpr uint8_t kM6800SavesA = 0x01;
inline constexpr uint8_t kM6800SavesB = 0x02;
inline constexpr uint8_t kM6800SavesCcr = 0x04;
inline constexpr uint8_t kM6800SavesIx = 0x08;
inline constexpr uint8_t kM6800SavesSp = 0x10;
inline constexpr uint8_t kM6800SavesAll = 0x1F;

// The M6800 record: the registers before the instruction and the bytes it
// overwrote (no instruction writes more than two). The run loop's step
// fills in only PC and the registers its instruction changes, and says which
// in `saved`; the others keep whatever an older record left there, and a step
// back leaves them alone (the instruction did not change them). The write
// count and the saved bits share a byte beside the 8-bit registers, so that
// the record packs into 16 bytes and the step notes both in one store.
struct M6800UndoRecord {
  uint8_t acca;
  uint8_t accb;
  uint8_t ccr;
  uint8_t writeCount : 2;  // 0, 1 or 2
  uint8_t saved : 6;       // kM6800Saves… bits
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

// Every register, no write yet.
inline void FillUndoRecordM6800(M6800UndoRecord& r, const M6800State& s) {
  r.acca = s.acca;
  r.accb = s.accb;
  r.ccr = s.ccr;
  r.writeCount = 0;
  r.saved = kM6800SavesAll;
  r.ix = s.ix;
  r.sp = s.sp;
  r.pc = s.pc;
}

// Opens the record of the instruction at PC: registers copied, no writes yet.
// The ring must be open for M6800 records. (The run loop does the same
// with only the registers that change, see m6800_engine.h.)
inline M6800UndoRecord& BeginUndoRecordM6800(UndoHistory& history, const M6800State& s) {
  auto& r = *reinterpret_cast<M6800UndoRecord*>(history.ring.Open());
  FillUndoRecordM6800(r, s);
  return r;
}

// Takes back the newest M6800 record: registers, then the second noted byte,
// then the first (so a byte written twice gets its value from before the
// instruction). Does nothing when the history is empty.
void StepBackM6800(Core& core);

// Called before a register changes outside an instruction (an edit on the
// trace screen, a check setting it, PC and SP set from the start address):
// the newest record takes the registers it did not hold, which still have
// their values from before its instruction, so that a step back restores
// every register as it stood then.
void KeepRegistersForStepBackM6800(Core& core);

// The setter of one register for the register tables (the trace screen's
// editor and flags, the exercise checks).
template <auto kField>
void SetM6800Register(Core& core, uint16_t value) {
  KeepRegistersForStepBackM6800(core);
  auto& field = M6800Of(core).*kField;
  field = static_cast<std::remove_reference_t<decltype(field)>>(value);
}

}  // namespace tz
