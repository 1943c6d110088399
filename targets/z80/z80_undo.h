// The Z80's undo record in the shared history ring, the logged memory writes
// that fill it (the single step and the run loop) and the step back (F6).
#pragma once

#include <array>
#include <cstdint>

#include "core/undo.h"
#include "targets/z80/z80_cpu.h"

namespace tz {

struct Core;

// The record: the whole register file before the instruction (PC the
// instruction's address; I and R with the rest) and the memory it overwrote.
// Every memory write of an instruction goes through WriteByteLogged or
// WriteWordLogged, and none uses either twice, so these two notes are all the
// memory it changed.
struct Z80UndoRecord {
  std::array<uint8_t, kZ80StateBytes> registers;
  uint8_t byteLogged;  // 1 when WriteByteLogged was used
  uint8_t wordLogged;  // 1 when WriteWordLogged was used
  uint16_t wordAddress;
  uint16_t byteAddress;
  uint16_t oldWord;  // the word at wordAddress before the write
  uint8_t oldByte;   // the byte at byteAddress before the write
};
static_assert(sizeof(Z80UndoRecord) <= kUndoScratchBytes);

inline constexpr uint16_t kZ80UndoRecordBytes = sizeof(Z80UndoRecord);

inline Z80UndoRecord& NewestUndoRecordZ80(UndoHistory& history) {
  return *reinterpret_cast<Z80UndoRecord*>(history.ring.Newest());
}

inline void FillUndoRecordZ80(Z80UndoRecord& r, const Z80State& s) {
  r.registers = s.bytes;
  r.byteLogged = 0;
  r.wordLogged = 0;
}

// Writes memory and notes the old contents in the record.
inline void WriteByteLogged(uint8_t* memory, Z80UndoRecord& r, uint16_t address, uint8_t value) {
  r.byteLogged = 1;
  r.byteAddress = address;
  r.oldByte = memory[address];
  memory[address] = value;
}

// A little-endian word; the byte after FFFF is 0000.
inline void WriteWordLogged(uint8_t* memory, Z80UndoRecord& r, uint16_t address, uint16_t value) {
  const auto next = static_cast<uint16_t>(address + 1);
  r.wordLogged = 1;
  r.wordAddress = address;
  r.oldWord = static_cast<uint16_t>(memory[address] | memory[next] << 8);
  memory[address] = static_cast<uint8_t>(value);
  memory[next] = static_cast<uint8_t>(value >> 8);
}

// Takes back the newest record: the registers, then the noted word and byte.
// Does nothing when the history is empty.
void StepBackZ80(Core& core);

}  // namespace tz
