// The Z80's undo record in the shared history ring, the logged memory writes
// that fill it (the single step and the run loop) and the step back (F6).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/undo.h"
#include "targets/z80/z80_cpu.h"

namespace tz {

struct Core;

// The record: PC before the instruction, the old value of every other
// register field the instruction wrote (the `saved` bits say which), and the
// memory it overwrote. The executor saves a field on its first write, so a
// step stores only what it changes, never the whole register file. Every
// memory write of an instruction goes through WriteByteLogged or
// WriteWordLogged, and none uses either twice, so these two notes are all the
// memory it changed.
enum Z80Saved : uint32_t {
  kZ80SavedBC = 1u << 0,
  kZ80SavedDE = 1u << 1,
  kZ80SavedHL = 1u << 2,
  kZ80SavedIX = 1u << 3,
  kZ80SavedIY = 1u << 4,
  kZ80SavedSP = 1u << 5,
  kZ80SavedAF2 = 1u << 6,
  kZ80SavedBC2 = 1u << 7,
  kZ80SavedDE2 = 1u << 8,
  kZ80SavedHL2 = 1u << 9,
  kZ80SavedA = 1u << 10,
  kZ80SavedF = 1u << 11,
  kZ80SavedI = 1u << 12,
  kZ80SavedR = 1u << 13,
  kZ80SavedIFF1 = 1u << 14,
  kZ80SavedIFF2 = 1u << 15,
  kZ80SavedAll = (1u << 16) - 1,
  kZ80ByteLogged = 1u << 16,  // WriteByteLogged was used
  kZ80WordLogged = 1u << 17,  // WriteWordLogged was used
};

// The register fields, each with its bit: X(field, bit).
#define TZ_Z80_SAVED_FIELDS(X)                                                               \
  X(BC, kZ80SavedBC) X(DE, kZ80SavedDE) X(HL, kZ80SavedHL) X(IX, kZ80SavedIX)                \
  X(IY, kZ80SavedIY) X(SP, kZ80SavedSP) X(AF2, kZ80SavedAF2) X(BC2, kZ80SavedBC2)            \
  X(DE2, kZ80SavedDE2) X(HL2, kZ80SavedHL2) X(A, kZ80SavedA) X(F, kZ80SavedF) X(I, kZ80SavedI) \
  X(R, kZ80SavedR) X(IFF1, kZ80SavedIFF1) X(IFF2, kZ80SavedIFF2)

struct Z80UndoRecord {
  Z80State before;  // PC always; the other fields only where `saved` says
  uint32_t saved;   // Z80Saved bits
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

// Writes memory and notes the old contents in the record; `saved` gets the
// note's bit.
TZ_Z80_INLINE void WriteByteLogged(uint8_t* memory, Z80UndoRecord& r, uint32_t& saved, uint16_t address,
                            uint8_t value) {
  saved |= kZ80ByteLogged;
  r.byteAddress = address;
  r.oldByte = memory[address];
  memory[address] = value;
}

// A little-endian word; the byte after FFFF is 0000.
TZ_Z80_INLINE void WriteWordLogged(uint8_t* memory, Z80UndoRecord& r, uint32_t& saved, uint16_t address,
                            uint16_t value) {
  saved |= kZ80WordLogged;
  r.wordAddress = address;
  r.oldWord = ReadWordZ80(memory, address);
  if constexpr (std::endian::native == std::endian::little) {
    if (address != 0xFFFF) [[likely]] {
      std::memcpy(memory + address, &value, 2);
      return;
    }
  }
  memory[address] = static_cast<uint8_t>(value);
  memory[static_cast<uint16_t>(address + 1)] = static_cast<uint8_t>(value >> 8);
}

// Takes back the newest record: the registers, then the noted word and byte.
// Does nothing when the history is empty.
void StepBackZ80(Core& core);

// Called before a register changes outside an instruction (an edit on the
// trace screen, a check setting it, PC and SP set from the start address):
// the newest record takes the fields it did not hold, which still have their
// values from before its instruction, so that a step back restores every
// register as it stood then.
void KeepRegistersForStepBackZ80(Core& core);

}  // namespace tz
