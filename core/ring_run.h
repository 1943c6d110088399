// The run loop of every processor with machine code: open an undo record,
// execute one instruction, ask the control whether to go on. A processor
// gives only its engine's hooks; the loop is instantiated per processor and
// per control, so the hooks inline into it and a step costs what a loop
// written for the processor would.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

#include "core/core.h"
#include "core/undo.h"

namespace tz {

// An engine gives:
//   State, Record  the processor's registers and its undo record;
//   static State& StateOf(Core&);
//   static uint16_t Pc(const State&);
//   static void OpenRecord(Record&, const State&)  fill the record before
//     the instruction: the registers, no memory write yet (an engine whose
//     Step writes the whole record itself leaves this empty);
//   static bool Step(State&, uint8_t* memory, Record&)  one instruction,
//     always inlined; true for a stopping instruction, which changes nothing
//     but the registers;
//   static void Unstep(State&, const Record&)  back onto the stopping
//     instruction, so that PC stays on it;
//   static const char* StopMessage(const Core&, const State&)  the message
//     for the stopping instruction at PC.
// An engine whose steps want a loop of their own (one that dispatches from
// the end of every instruction's code, which a compiler will not build from
// Step) gives instead of OpenRecord and Step:
//   template <class StopTest>
//   static bool RunBudget(State&, uint8_t* memory, uintptr_t& slot,
//                         uint64_t& budget, StopTest)  what StepsOfBudget
//     below does, kept out of line: it is called once per budget.
//
// RingRun executes until the control says stop or a stopping instruction
// comes, and returns the number executed (the stopping one not counted).
//
// The registers, the newest undo position and one step budget live in locals
// for the whole loop, so a step costs: open a record (one add, the register
// copy), the instruction, the budget count and the stop test. The budget ends
// where the control wants a look or where the next record would wrap round
// the ring; the ring's other bookkeeping (the record count, from which the
// oldest position follows) is brought up to date only then.
//
// Control: one of core/run_control.h's.
// The control's look, every few thousand steps: kept out of the loop, so
// that what it needs does not take registers from the step.
template <class Control>
[[gnu::noinline, gnu::cold]] uint64_t AskControl(Control& control, uint16_t pc, uint64_t steps) {
  return control.SlowPath(pc, steps);
}

template <class Engine, class StopTest>
concept RunsOwnBudget = requires(typename Engine::State& s, uint8_t* memory, uintptr_t& slot,
                                 uint64_t& budget, StopTest stopsAt) {
  { Engine::RunBudget(s, memory, slot, budget, stopsAt) } -> std::same_as<bool>;
};

// The steps of one budget: each opens the next record and executes, until
// the budget is used up or the stop test says so after a step (false), or a
// stopping instruction comes (true, its record the one at `slot`, the budget
// not counting it). (A form may stop short of the budget's end and return
// false with steps left: the ring loop grants them again.)
template <class Engine, class StopTest>
[[gnu::always_inline]] inline bool StepsOfBudget(typename Engine::State& s, uint8_t* memory,
                                                 uintptr_t& slot, uint64_t& budget,
                                                 StopTest stopsAt) {
  using Record = typename Engine::Record;
  for (;;) {
    slot += sizeof(Record);
    Record& r = *reinterpret_cast<Record*>(slot);
    Engine::OpenRecord(r, s);
    if (Engine::Step(s, memory, r)) [[unlikely]] return true;
    if (--budget == 0 || stopsAt(Engine::Pc(s))) [[unlikely]] return false;
  }
}

// The web edition (kStepsApart) runs a budget's steps in a function of their
// own, on copies of the registers and the ring position. The ring loop's look
// at the control can suspend it while the page waits, so the compiler keeps
// all of that loop's values ready to be saved there; with the steps inside
// it, the browser's compiler gets one large function in which the step's own
// values (the budget, the flags) live in memory, and takes long to optimize it.
//
// The browser's code tests for an interrupt at every turn of a loop, and
// gives each of its variables one register at the loop's head: two steps a
// turn halve both costs, and give the second step's dispatch a jump of its
// own to predict. The budget is the address of its last record, tested once
// a turn, after the first step: a turn ends the budget only there, so an even
// budget runs one step short and leaves that step to the next (the ring loop
// grants budgets until its own count is used up).
//
// One step of the two: 0 to go on, 1 when the stop test says so, 2 for a
// stopping instruction.
template <class Engine, class StopTest>
[[gnu::always_inline]] inline int StepApart(typename Engine::State& s, uint8_t* memory,
                                            uintptr_t& slot, StopTest stopsAt) {
  using Record = typename Engine::Record;
  slot += sizeof(Record);
  // The record's address as a value of its own: the compiler would address
  // the second step's record from the turn's first, and keep both.
  asm("" : "+r"(slot));
  Record& r = *reinterpret_cast<Record*>(slot);
  Engine::OpenRecord(r, s);
  if (Engine::Step(s, memory, r)) [[unlikely]] return 2;
  if (stopsAt(Engine::Pc(s))) [[unlikely]] return 1;
  return 0;
}

template <class Engine, class StopTest>
[[gnu::noinline]] bool StepsOfBudgetApart(typename Engine::State& state, uint8_t* memory,
                                          uintptr_t& slotOut, uint64_t& budget,
                                          StopTest stopsAt) {
  using Record = typename Engine::Record;
  if (budget == 0) return false;
  auto s = state;
  uintptr_t slot = slotOut;
  const uintptr_t end = slot + budget * sizeof(Record);
  // The end is tested after a turn's first step, when an odd number of steps
  // has run: the last record with an odd count is where the budget ends.
  const uintptr_t last = budget % 2 != 0 ? end : end - sizeof(Record);
  int stop;
  for (;;) {
    if ((stop = StepApart<Engine>(s, memory, slot, stopsAt)) != 0) [[unlikely]] break;
    if (slot == last) [[unlikely]] break;
    if ((stop = StepApart<Engine>(s, memory, slot, stopsAt)) != 0) [[unlikely]] break;
  }
  state = s;
  slotOut = slot;
  // A stopping instruction's step is not counted.
  budget = (end - slot) / sizeof(Record) + (stop == 2 ? 1 : 0);
  return stop == 2;
}

#if defined(__EMSCRIPTEN__)
inline constexpr bool kStepsApart = true;
#else
inline constexpr bool kStepsApart = false;
#endif

template <class Engine, class StopTest>
[[gnu::always_inline]] inline bool RunSteps(typename Engine::State& s, uint8_t* memory,
                                            uintptr_t& slot, uint64_t& budget, StopTest stopsAt) {
  if constexpr (RunsOwnBudget<Engine, StopTest>) {
    return Engine::RunBudget(s, memory, slot, budget, stopsAt);
  } else if constexpr (kStepsApart) {
    return StepsOfBudgetApart<Engine>(s, memory, slot, budget, stopsAt);
  } else {
    return StepsOfBudget<Engine>(s, memory, slot, budget, stopsAt);
  }
}

template <class Engine, class Control>
inline uint64_t RingRun(Core& core, Control& control) {
  using Record = typename Engine::Record;
  constexpr uint32_t kSize = sizeof(Record);
  UndoHistory& history = core.undo;
  if (history.ring.recordSize != kSize) OpenUndoHistory(history, kSize, history.blockBytes);
  uint8_t* const block = history.ring.block;
  const uint32_t limit = history.ring.limit;
  const uint32_t maxHeld = limit / kSize - 1;
  uint32_t newest = history.ring.newest;
  uint64_t held = history.Count();

  auto& state = Engine::StateOf(core);
  auto s = state;
  uint8_t* const memory = core.Memory();
  const auto stopsAt = control.StopTest();
  uint64_t done = 0;  // steps executed before the current budget
  uint64_t controlLeft = control.FirstBudget();
  uint64_t granted = NextRingBudget<kSize>(newest, limit, controlLeft);
  uint64_t budget = granted;
  bool stoppedByInstruction = false;
  // The newest record's address; it may stand one record before the block
  // when the next opening wraps (see NextRingBudget).
  uintptr_t slot = reinterpret_cast<uintptr_t>(block) + static_cast<int32_t>(newest);
  for (;;) {
    if (RunSteps<Engine>(s, memory, slot, budget, stopsAt)) [[unlikely]] {
      // The stopping instruction's record was opened and is dropped again; a
      // record that opening it pushed out of a full ring stays lost.
      Engine::Unstep(s, *reinterpret_cast<const Record*>(slot));
      done += granted - budget;
      held = std::min<uint64_t>(held + (granted - budget) + 1, maxHeld);
      if (held > 0) --held;
      newest = static_cast<uint32_t>(slot - reinterpret_cast<uintptr_t>(block));
      newest = (newest == 0 ? limit : newest) - kSize;
      stoppedByInstruction = true;
      break;
    }
    {
      const uint64_t steps = granted - budget;
      done += steps;
      controlLeft -= steps;
      held = std::min<uint64_t>(held + steps, maxHeld);
      if (controlLeft == 0 || stopsAt(Engine::Pc(s))) {
        state = s;
        controlLeft = AskControl(control, Engine::Pc(s), done);
        if (controlLeft == 0) break;
      }
      newest = static_cast<uint32_t>(slot - reinterpret_cast<uintptr_t>(block));
      granted = budget = NextRingBudget<kSize>(newest, limit, controlLeft);
      slot = reinterpret_cast<uintptr_t>(block) + static_cast<int32_t>(newest);
    }
  }
  if (!stoppedByInstruction) {
    newest = static_cast<uint32_t>(slot - reinterpret_cast<uintptr_t>(block));
  }
  state = s;
  history.ring.newest = newest;
  history.ring.oldest = static_cast<uint32_t>((newest + limit - held * kSize) % limit);
  if (stoppedByInstruction) {
    core.abortState = kAbortStopInstruction;
    if (core.hooks != nullptr) core.hooks->Message(Engine::StopMessage(core, s));
  }
  return done;
}

// The loop in the shape the runs of core/run_control.h take
// (FreeRunWith<RingLoop<Engine>> and the others).
template <class Engine>
struct RingLoop {
  template <class Control>
  static uint64_t Run(Core& core, Control& control) {
    return RingRun<Engine>(core, control);
  }
};

}  // namespace tz
