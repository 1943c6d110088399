// The Z80's steps: every opcode of every prefix combination is a label with
// its instruction's code, and each ends with the jump to the next one's,
// taken from the table of first bytes. A prefix's label jumps on through its
// own table. So a step costs its code, the budget count and the stop test,
// one table load and one indirect jump, and each instruction's jump is
// predicted on its own.
//
// The registers live in locals for the whole budget, so the compiler keeps
// them in the host's registers. g++'s straight-line vectorizer would pack
// pairs of them into vector registers and unpack them at every instruction,
// which costs more than it saves; it is off for this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-slp-vectorize")
#endif

#include <cstdint>

#include "core/run_control.h"
#include "targets/z80/z80_engine.h"

namespace tz::z80 {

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
#define TZ_Z80_LABEL(L, P, hh) &&L##hh,

template <class StopTest>
bool Engine::RunBudget(Z80State& state, uint8_t* const memory, uintptr_t& slotOut,
                       uint64_t& budgetOut, StopTest stopsAt) {
  static const void* const kFirst[256] = {TZ_Z80_X256(TZ_Z80_LABEL, first_, 0)};
  static const void* const kCb[256] = {TZ_Z80_X256(TZ_Z80_LABEL, cb_, 0)};
  static const void* const kEd[256] = {TZ_Z80_X256(TZ_Z80_LABEL, ed_, 0)};
  static const void* const kDd[256] = {TZ_Z80_X256(TZ_Z80_LABEL, dd_, 0)};
  static const void* const kFd[256] = {TZ_Z80_X256(TZ_Z80_LABEL, fd_, 0)};
  static const void* const kDdCb[256] = {TZ_Z80_X256(TZ_Z80_LABEL, ddcb_, 0)};
  static const void* const kFdCb[256] = {TZ_Z80_X256(TZ_Z80_LABEL, fdcb_, 0)};
  Z80State s = state;
  uintptr_t slot = slotOut;
  // The budget ends with the record at `last`: the loop compares the record's
  // address with it, so that no count takes a register from the step.
  const uintptr_t last = slot + budgetOut * sizeof(Z80UndoRecord);
  bool halted = false;

#define TZ_Z80_AT(offset) memory[static_cast<uint16_t>(s.PC + (offset))]
  // The next step: count it, test the stop, open the next record, jump.
#define TZ_Z80_NEXT                                                  \
  if (slot == last || stopsAt(s.PC)) [[unlikely]] goto done;       \
  slot += sizeof(Z80UndoRecord);                                     \
  goto* kFirst[memory[s.PC]];
#define TZ_Z80_STEP(P, hh)                                                               \
  if (Execute<P, 0x##hh>(s, memory, *reinterpret_cast<Z80UndoRecord*>(slot))) [[unlikely]] \
    goto halt;                                                                           \
  TZ_Z80_NEXT
#define TZ_Z80_FIRST(L, P, hh)                                                     \
  L##hh : {                                                                        \
    constexpr int kByte = 0x##hh;                                                  \
    if constexpr (kByte == 0xCB) {                                                 \
      goto* kCb[TZ_Z80_AT(1)];                                                     \
    } else if constexpr (kByte == 0xED) {                                          \
      goto* kEd[TZ_Z80_AT(1)];                                                     \
    } else if constexpr (kByte == 0xDD || kByte == 0xFD) {                         \
      /* DD CB d n and FD CB d n: the table byte is the fourth. */                 \
      const uint8_t second = TZ_Z80_AT(1);                                         \
      if (second == 0xCB) goto* (kByte == 0xDD ? kDdCb : kFdCb)[TZ_Z80_AT(3)];     \
      goto* (kByte == 0xDD ? kDd : kFd)[second];                                   \
    } else {                                                                       \
      TZ_Z80_STEP(kZ80NoPrefix, hh)                                                \
    }                                                                              \
  }
#define TZ_Z80_PAGE(L, P, hh) \
  L##hh : {                   \
    TZ_Z80_STEP(P, hh)        \
  }

  slot += sizeof(Z80UndoRecord);
  goto* kFirst[memory[s.PC]];
  TZ_Z80_X256(TZ_Z80_FIRST, first_, kZ80NoPrefix)
  TZ_Z80_X256(TZ_Z80_PAGE, cb_, kZ80PrefixCb)
  TZ_Z80_X256(TZ_Z80_PAGE, ed_, kZ80PrefixEd)
  TZ_Z80_X256(TZ_Z80_PAGE, dd_, kZ80PrefixDd)
  TZ_Z80_X256(TZ_Z80_PAGE, fd_, kZ80PrefixFd)
  TZ_Z80_X256(TZ_Z80_PAGE, ddcb_, kZ80PrefixDdCb)
  TZ_Z80_X256(TZ_Z80_PAGE, fdcb_, kZ80PrefixFdCb)
halt:
  halted = true;
done:
  state = s;
  slotOut = slot;
  // A stopping instruction's record is opened but its step not counted.
  budgetOut = (last - slot) / sizeof(Z80UndoRecord) + (halted ? 1 : 0);
  return halted;
}

#undef TZ_Z80_X16
#undef TZ_Z80_X256
#undef TZ_Z80_LABEL
#undef TZ_Z80_AT
#undef TZ_Z80_NEXT
#undef TZ_Z80_STEP
#undef TZ_Z80_FIRST
#undef TZ_Z80_PAGE

// The free run without a breakpoint, the count and the single step test
// nothing after a step; the runs with breakpoints test the map.
template bool Engine::RunBudget<NoStopTest>(Z80State&, uint8_t*, uintptr_t&, uint64_t&,
                                            NoStopTest);
template bool Engine::RunBudget<BreakpointStopTest>(Z80State&, uint8_t*, uintptr_t&, uint64_t&,
                                                    BreakpointStopTest);

}  // namespace tz::z80
