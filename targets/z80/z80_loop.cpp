// The Z80's steps: every opcode of every prefix combination has its own code,
// compiled from its row (z80_engine.h). With table jumps, each opcode's code
// is a label and ends with the jump to the next one's, taken from the table
// of first bytes; a prefix's label jumps on through its own table. So a step
// costs its code, the stop test, one table load and one indirect jump, and
// each instruction's jump is predicted on its own.
//
// The registers live in locals for the whole budget, so the compiler keeps
// them in the host's registers. g++'s straight-line vectorizer would pack
// pairs of them into vector registers and unpack them at every instruction,
// which costs more than it saves; it is off for this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-slp-vectorize")
#endif

#include <cstdint>

#include "core/ring_run.h"
#include "core/run_control.h"
#include "targets/z80/z80_engine.h"

namespace tz::z80 {

// Where the compiler optimizes for speed and the host has indirect jumps, the
// jump to an opcode's code is one through a table of label addresses. Builds
// that only check (no optimizing, or a sanitizer) and WebAssembly, which has
// no indirect jump, step through switches instead, on the first byte and then
// on the page's: the same code per opcode, without the table jumps' edges
// from every opcode's end to every label, which such compilers handle slowly.
#if defined(__GNUC__) && defined(__OPTIMIZE__) && !defined(TZ_Z80_CHECKED_BUILD) && \
    !defined(__EMSCRIPTEN__)
#define TZ_Z80_TABLE_JUMPS 1
#endif

// The pages of the tables: the first byte, then the byte after each prefix
// (the fourth after DD CB and FD CB).
inline constexpr Z80Prefix kPageOf[] = {kZ80NoPrefix,  kZ80PrefixCb, kZ80PrefixEd,  kZ80PrefixDd,
                                        kZ80PrefixFd,  kZ80PrefixDdCb, kZ80PrefixFdCb};

// X(label prefix, page, hh) for every byte 00..FF, hh its two hex digits.
#define TZ_Z80_X16(X, L, P, h)                                                                \
  X(L, P, h##0) X(L, P, h##1) X(L, P, h##2) X(L, P, h##3) X(L, P, h##4) X(L, P, h##5)       \
  X(L, P, h##6) X(L, P, h##7) X(L, P, h##8) X(L, P, h##9) X(L, P, h##A) X(L, P, h##B)       \
  X(L, P, h##C) X(L, P, h##D) X(L, P, h##E) X(L, P, h##F)
#define TZ_Z80_X256(X, L, P)                                                                  \
  TZ_Z80_X16(X, L, P, 0) TZ_Z80_X16(X, L, P, 1) TZ_Z80_X16(X, L, P, 2) TZ_Z80_X16(X, L, P, 3) \
  TZ_Z80_X16(X, L, P, 4) TZ_Z80_X16(X, L, P, 5) TZ_Z80_X16(X, L, P, 6) TZ_Z80_X16(X, L, P, 7) \
  TZ_Z80_X16(X, L, P, 8) TZ_Z80_X16(X, L, P, 9) TZ_Z80_X16(X, L, P, A) TZ_Z80_X16(X, L, P, B) \
  TZ_Z80_X16(X, L, P, C) TZ_Z80_X16(X, L, P, D) TZ_Z80_X16(X, L, P, E) TZ_Z80_X16(X, L, P, F)

#if TZ_Z80_TABLE_JUMPS

#define TZ_Z80_PAGES(X)              \
  TZ_Z80_X256(X, first_, 0)          \
  TZ_Z80_X256(X, cb_, 1)             \
  TZ_Z80_X256(X, ed_, 2)             \
  TZ_Z80_X256(X, dd_, 3)             \
  TZ_Z80_X256(X, fd_, 4)             \
  TZ_Z80_X256(X, ddcb_, 5)           \
  TZ_Z80_X256(X, fdcb_, 6)

template <class StopTest>
bool Engine::RunBudget(Z80State& state, uint8_t* const memory, uintptr_t& slotOut,
                       uint64_t& budgetOut, StopTest stopsAt) {
#define TZ_Z80_LABEL(L, P, hh) &&L##hh,
  static const void* const kLabels[7][256] = {
      {TZ_Z80_X256(TZ_Z80_LABEL, first_, 0)}, {TZ_Z80_X256(TZ_Z80_LABEL, cb_, 1)},
      {TZ_Z80_X256(TZ_Z80_LABEL, ed_, 2)},    {TZ_Z80_X256(TZ_Z80_LABEL, dd_, 3)},
      {TZ_Z80_X256(TZ_Z80_LABEL, fd_, 4)},    {TZ_Z80_X256(TZ_Z80_LABEL, ddcb_, 5)},
      {TZ_Z80_X256(TZ_Z80_LABEL, fdcb_, 6)}};
#undef TZ_Z80_LABEL
  Z80State s = state;
  uintptr_t slot = slotOut;
  // The budget ends with the record at `last`: the loop compares the record's
  // address with it, so that no count takes a register from the step.
  const uintptr_t last = slot + budgetOut * sizeof(Z80UndoRecord);
  bool halted = false;

#define TZ_Z80_AT(offset) memory[static_cast<uint16_t>(s.PC + (offset))]
#define TZ_Z80_JUMP(page, byte) goto* kLabels[page][byte]
  // The next step: count it, test the stop, open the next record, jump.
#define TZ_Z80_NEXT                                            \
  if (slot == last || stopsAt(s.PC)) [[unlikely]] goto done;   \
  slot += sizeof(Z80UndoRecord);                               \
  TZ_Z80_JUMP(0, memory[s.PC]);
#define TZ_Z80_STEP(P, hh)                                                                  \
  if (Execute<kPageOf[P], 0x##hh>(s, memory, *reinterpret_cast<Z80UndoRecord*>(slot)))      \
      [[unlikely]]                                                                          \
    goto halt;                                                                              \
  TZ_Z80_NEXT
  // A label per opcode; on the first page, CB and ED jump on through their
  // page, DD and FD through theirs or, before CB, through DD CB's or FD CB's
  // by the fourth byte.
#define TZ_Z80_CODE(L, P, hh)                                                  \
  L##hh : {                                                                    \
    constexpr int kByte = 0x##hh;                                              \
    if constexpr (P == 0 && kByte == 0xCB) {                                   \
      TZ_Z80_JUMP(1, TZ_Z80_AT(1));                                            \
    } else if constexpr (P == 0 && kByte == 0xED) {                            \
      TZ_Z80_JUMP(2, TZ_Z80_AT(1));                                            \
    } else if constexpr (P == 0 && (kByte == 0xDD || kByte == 0xFD)) {         \
      constexpr int kIndexPage = kByte == 0xDD ? 3 : 4;                        \
      const uint8_t second = TZ_Z80_AT(1);                                     \
      if (second == 0xCB) TZ_Z80_JUMP(kIndexPage + 2, TZ_Z80_AT(3));           \
      TZ_Z80_JUMP(kIndexPage, second);                                         \
    } else {                                                                   \
      TZ_Z80_STEP(P, hh)                                                       \
    }                                                                          \
  }

  slot += sizeof(Z80UndoRecord);
  TZ_Z80_JUMP(0, memory[s.PC]);
  TZ_Z80_PAGES(TZ_Z80_CODE)
halt:
  halted = true;
done:
  state = s;
  slotOut = slot;
  // A stopping instruction's record is opened but its step not counted.
  budgetOut = (last - slot) / sizeof(Z80UndoRecord) + (halted ? 1 : 0);
  return halted;
}

#undef TZ_Z80_AT
#undef TZ_Z80_JUMP
#undef TZ_Z80_NEXT
#undef TZ_Z80_STEP
#undef TZ_Z80_CODE

#else  // the switches

// In the web edition the step is compiled into the budget's loop, where the
// registers are locals, instead of being a call per instruction that takes
// them from memory and puts them back (checked builds call it, for their
// compile time's sake). The prefixed pages stay functions of their own, which
// work on a copy of the registers: only the first page's code, that of most
// instructions, joins the loop, and no pointer to its registers leaves it.
#if defined(__EMSCRIPTEN__)
#define TZ_Z80_SWITCH_STEP [[gnu::always_inline]] inline
#define TZ_Z80_PAGE [[gnu::noinline]]
#else
#define TZ_Z80_SWITCH_STEP
#define TZ_Z80_PAGE
#endif

// One page's opcodes.
template <int kPage>
TZ_Z80_PAGE bool ExecutePage(Z80State& s, uint8_t* memory, Z80UndoRecord& r, uint8_t opcode) {
#define TZ_Z80_CASE(L, P, hh) \
  case 0x##hh:                \
    return Execute<kPageOf[kPage], 0x##hh>(s, memory, r);
  switch (opcode) { TZ_Z80_X256(TZ_Z80_CASE, -, 0) }
#undef TZ_Z80_CASE
  return false;
}

template <int kPage>
TZ_Z80_SWITCH_STEP bool ExecutePrefixed(Z80State& s, uint8_t* memory, Z80UndoRecord& r,
                                        uint8_t opcode) {
  Z80State registers = s;
  const bool halted = ExecutePage<kPage>(registers, memory, r, opcode);
  s = registers;
  return halted;
}

// One instruction, its prefixes included; true for HALT.
template <int = 0>
TZ_Z80_SWITCH_STEP bool StepThroughSwitches(Z80State& s, uint8_t* memory, Z80UndoRecord& r) {
#define TZ_Z80_AT(offset) memory[static_cast<uint16_t>(s.PC + (offset))]
#define TZ_Z80_CASE(L, P, hh)                                                                 \
  case 0x##hh:                                                                                \
    if constexpr (0x##hh == 0xCB) {                                                           \
      return ExecutePrefixed<1>(s, memory, r, TZ_Z80_AT(1));                                  \
    } else if constexpr (0x##hh == 0xED) {                                                    \
      return ExecutePrefixed<2>(s, memory, r, TZ_Z80_AT(1));                                  \
    } else if constexpr (0x##hh == 0xDD || 0x##hh == 0xFD) {                                  \
      constexpr int kIndexPage = 0x##hh == 0xDD ? 3 : 4;                                      \
      const uint8_t second = TZ_Z80_AT(1);                                                    \
      if (second == 0xCB) return ExecutePrefixed<kIndexPage + 2>(s, memory, r, TZ_Z80_AT(3)); \
      return ExecutePrefixed<kIndexPage>(s, memory, r, second);                               \
    } else {                                                                                  \
      return Execute<kZ80NoPrefix, 0x##hh>(s, memory, r);                                     \
    }
  switch (memory[s.PC]) { TZ_Z80_X256(TZ_Z80_CASE, -, 0) }
#undef TZ_Z80_CASE
#undef TZ_Z80_AT
  return false;
}

// The core's loop of one budget runs over this step: the one the web edition
// gives its processors' steps (StepsOfBudgetApart, on copies of the registers
// and the ring position, two steps a turn).
struct SwitchSteps {
  using State = Z80State;
  using Record = Z80UndoRecord;
  static uint16_t Pc(const State& s) { return s.PC; }
  static void OpenRecord(Record&, const State&) {}  // Execute fills it
  TZ_Z80_SWITCH_STEP static bool Step(State& s, uint8_t* memory, Record& r) {
    return StepThroughSwitches(s, memory, r);
  }
};
#undef TZ_Z80_SWITCH_STEP
#undef TZ_Z80_PAGE

template <class StopTest>
bool Engine::RunBudget(Z80State& state, uint8_t* const memory, uintptr_t& slot,
                       uint64_t& budget, StopTest stopsAt) {
  return StepsOfBudgetApart<SwitchSteps>(state, memory, slot, budget, stopsAt);
}

#endif

#undef TZ_Z80_X16
#undef TZ_Z80_X256
#undef TZ_Z80_PAGES

// The free run without a breakpoint, the count and the single step test
// nothing after a step; the runs with breakpoints test the map.
template bool Engine::RunBudget<NoStopTest>(Z80State&, uint8_t*, uintptr_t&, uint64_t&,
                                            NoStopTest);
template bool Engine::RunBudget<BreakpointStopTest>(Z80State&, uint8_t*, uintptr_t&, uint64_t&,
                                                    BreakpointStopTest);

}  // namespace tz::z80
