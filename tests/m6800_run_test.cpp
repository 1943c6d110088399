#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "targets/m6800/m6800_exec.h"
#include "tests/m6800_test_support.h"
#include "core/breakpoints.h"
#include "core/ring_run.h"
#include "core/run_control.h"
#include "core/run.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_engine.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_undo.h"

namespace tz {
namespace {

class CountingObserver : public RunObserver {
 public:
  void ShowRunning(uint64_t steps) override { shown.push_back(steps); }
  bool StopRequested() override { return ++polls >= stopAfterPolls; }
  std::vector<uint64_t> shown;
  int polls = 0;
  int stopAfterPolls = 1 << 30;
};

std::vector<uint16_t> UserEntries(const BreakpointList& list) {
  return {list.addresses.begin(), list.addresses.begin() + list.count};
}

TEST(Breakpoints, ToggleKeepsOrderAndRefusesTheHundredAndFirst) {
  M6800Machine m;
  BreakpointList& list = m.core.breakpoints;
  EXPECT_EQ(ToggleBreakpoint(m.core, 0x4010), ToggleResult::kAdded);
  ToggleBreakpoint(m.core, 0x4000);
  ToggleBreakpoint(m.core, 0x4020);
  EXPECT_EQ(ToggleBreakpoint(m.core, 0x4000), ToggleResult::kRemoved);
  EXPECT_EQ(UserEntries(list), (std::vector<uint16_t>{0x4010, 0x4020}));
  EXPECT_TRUE(list.Contains(0x4010));
  EXPECT_FALSE(list.Contains(0x4000));

  ClearBreakpoints(list);
  for (int i = 0; i < kMaxBreakpoints; ++i) ToggleBreakpoint(m.core, static_cast<uint16_t>(i * 7));
  EXPECT_EQ(ToggleBreakpoint(m.core, 0xFFFF), ToggleResult::kListFull);
  EXPECT_EQ(list.count, kMaxBreakpoints);
  EXPECT_FALSE(list.Contains(0xFFFF));
  ASSERT_EQ(m.hooks.messages.size(), 1u);
  EXPECT_EQ(m.hooks.messages[0], "Daha fazla duraksama noktası koyamıyorum!");
  // Removing one still works on a full list.
  EXPECT_EQ(ToggleBreakpoint(m.core, 7), ToggleResult::kRemoved);
  EXPECT_FALSE(list.Contains(7));
}

TEST(Breakpoints, TemporaryEntryLeavesAUserEntryOnTheSameAddress) {
  BreakpointList list;
  ToggleBreakpoint(list, 0x4002);
  SetTemporaryBreakpoint(list, 0x4002);
  ClearTemporaryBreakpoint(list);
  EXPECT_TRUE(list.Contains(0x4002));
  SetTemporaryBreakpoint(list, 0x5000);
  EXPECT_TRUE(list.Contains(0x5000));
  ClearTemporaryBreakpoint(list);
  EXPECT_FALSE(list.Contains(0x5000));
  EXPECT_EQ(list.count, 1);
}

// 4000 LDAA #0 ; 4002 INCA ; 4003 CMPA #5 ; 4005 BNE 4002 ; 4007 SWI
void PlaceCountingLoop(M6800Machine& m) {
  m.Place(0x4000, {0x86, 0x00, 0x4C, 0x81, 0x05, 0x26, 0xFB, 0x3F});
  M6800Of(m.core).pc = 0x4000;
  M6800Of(m.core).sp = 0x5FFF;
}

TEST(RunProgram, RunsToTheStoppingInstruction) {
  M6800Machine m;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  PlaceCountingLoop(m);
  const RunResult result = RunProgramM6800(m.core, nullptr);
  EXPECT_EQ(result.end, RunEnd::kStopInstruction);
  EXPECT_EQ(result.steps, 1u + 5 * 3);
  EXPECT_EQ(M6800Of(m.core).acca, 5);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4007);
  EXPECT_EQ(m.core.abortState, 1);
  EXPECT_EQ(m.hooks.messages, (std::vector<std::string>{"Program SWI komutu ile durdu"}));
  // Running again stops at once with the same message.
  EXPECT_EQ(RunProgramM6800(m.core, nullptr).steps, 0u);
  EXPECT_EQ(m.hooks.messages.size(), 2u);
}

TEST(RunProgram, StopsAtABreakpointAndRunsOnFromIt) {
  M6800Machine m;
  PlaceCountingLoop(m);
  ToggleBreakpoint(m.core, 0x4005);
  RunResult result = RunProgramM6800(m.core, nullptr);
  EXPECT_EQ(result.end, RunEnd::kBreakpoint);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4005);
  EXPECT_EQ(M6800Of(m.core).acca, 1);
  result = RunProgramM6800(m.core, nullptr);
  EXPECT_EQ(result.end, RunEnd::kBreakpoint);
  EXPECT_EQ(result.steps, 3u);
  EXPECT_EQ(M6800Of(m.core).acca, 2);
}

TEST(RunProgram, StepLimit) {
  M6800Machine m;
  PlaceCountingLoop(m);
  const RunResult result = RunProgramM6800(m.core, nullptr, 4);
  EXPECT_EQ(result.end, RunEnd::kStepLimit);
  EXPECT_EQ(result.steps, 4u);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4002);
}

// The running window is asked for only when a run lasts more than 100
// instructions.
TEST(RunProgram, RunningWindowAfterTheHundredthInstruction) {
  for (int nops : {100, 101, 5000}) {
    M6800Machine m;
    for (int i = 0; i < nops; ++i) m.At(static_cast<uint16_t>(0x1000 + i)) = 0x01;
    m.At(static_cast<uint16_t>(0x1000 + nops)) = 0x3F;
    M6800Of(m.core).pc = 0x1000;
    CountingObserver observer;
    const RunResult result = RunProgramM6800(m.core, &observer);
    EXPECT_EQ(result.steps, static_cast<uint64_t>(nops));
    if (nops == 100) {
      EXPECT_TRUE(observer.shown.empty());
    } else {
      ASSERT_FALSE(observer.shown.empty()) << nops;
      EXPECT_EQ(observer.shown[0], 101u);
    }
  }
}

TEST(RunProgram, ObserverStopsAnEndlessLoop) {
  M6800Machine m;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  m.Place(0x4000, {0x08, 0x20, 0xFD});  // INX ; BRA 4000
  M6800Of(m.core).pc = 0x4000;
  CountingObserver observer;
  observer.stopAfterPolls = 3;
  const RunResult result = RunProgramM6800(m.core, &observer);
  EXPECT_EQ(result.end, RunEnd::kUserStop);
  EXPECT_EQ(observer.polls, 3);
  EXPECT_GT(result.steps, 100u);
  // Every executed instruction is in the history (up to its capacity).
  EXPECT_EQ(m.core.undo.Count(), std::min<uint64_t>(result.steps, m.core.undo.Capacity() - 1));
  EXPECT_EQ(M6800Of(m.core).ix, static_cast<uint16_t>((result.steps + 1) / 2));
}

// 4000 JSR $4100 ; 4003 NOP     4100 INCA ; 4101 RTS
void PlaceSubroutine(M6800Machine& m) {
  m.Place(0x4000, {0xBD, 0x41, 0x00, 0x01});
  m.Place(0x4100, {0x4C, 0x39});
  M6800Of(m.core).pc = 0x4000;
  M6800Of(m.core).sp = 0x5FFF;
}

TEST(StepOver, RunsACallToItsReturn) {
  M6800Machine m;
  PlaceSubroutine(m);
  const RunResult result = StepOverM6800(m.core, nullptr);
  EXPECT_EQ(result.end, RunEnd::kBreakpoint);
  EXPECT_EQ(result.steps, 3u);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4003);
  EXPECT_EQ(M6800Of(m.core).acca, 1);
  EXPECT_FALSE(m.core.breakpoints.Contains(0x4003)) << "the temporary entry is gone";
  // A plain instruction is one step.
  EXPECT_EQ(StepOverM6800(m.core, nullptr).steps, 1u);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4004);
}

TEST(StepOver, StopsAtABreakpointInsideTheSubroutine) {
  M6800Machine m;
  PlaceSubroutine(m);
  ToggleBreakpoint(m.core, 0x4101);
  StepOverM6800(m.core, nullptr);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4101);
  // RTS under step-over is one instruction.
  StepOverM6800(m.core, nullptr);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4003);
}

TEST(StepOver, BsrReturnsBehindItself) {
  M6800Machine m;
  m.Place(0x4000, {0x8D, 0x10});
  m.Place(0x4012, {0x39});
  M6800Of(m.core).pc = 0x4000;
  M6800Of(m.core).sp = 0x5FFF;
  StepOverM6800(m.core, nullptr);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4002);
  EXPECT_EQ(M6800Of(m.core).sp, 0x5FFF);
}

TEST(RunToAddress, WorksWithAFullBreakpointList) {
  M6800Machine m;
  PlaceCountingLoop(m);
  for (int i = 0; i < kMaxBreakpoints; ++i) {
    ToggleBreakpoint(m.core, static_cast<uint16_t>(0x8000 + i));
  }
  const RunResult result = RunToAddressM6800(m.core, 0x4007, nullptr);
  EXPECT_EQ(result.end, RunEnd::kBreakpoint);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4007);
  EXPECT_EQ(M6800Of(m.core).acca, 5);
  EXPECT_EQ(m.core.breakpoints.count, kMaxBreakpoints);
  EXPECT_FALSE(m.core.breakpoints.Contains(0x4007));
}

// The web edition's loop of a budget (two steps a turn, the budget counted by
// the record address and tested once a turn) against the other editions'
// one: the same registers, records, ring position and budget left, whichever
// step of a turn the budget's end, a breakpoint or the stopping instruction
// falls on.
TEST(RunLoop, StepsApartMatchTheStepsInline) {
  using Engine = m6800::Engine;
  // LDAA #5; DECA; BNE back to DECA; SWI: twelve steps, the last the SWI;
  // with a NOP before, thirteen.
  // A breakpoint on BNE is met after the second step (the third with the
  // NOP), one on SWI after the 11th (12th).
  for (const int breakpointCase : {0, 1, 2, 3, 4, 5}) {
    const bool nop = breakpointCase >= 3;
    const int breakpoint = std::array{-1, 0x0003, 0x0005}[breakpointCase % 3];
    std::vector<uint8_t> program = {0x86, 0x05, 0x4A, 0x26, 0xFD, 0x3F};
    if (nop) program.insert(program.begin(), 0x01);
    const int at = breakpoint < 0 ? -1 : breakpoint + (nop ? 1 : 0);
    std::vector<uint8_t> map(0x10000, 0);
    if (at >= 0) map[at] = 1;
    for (uint64_t budget = 1; budget <= 15; ++budget) {
      SCOPED_TRACE(testing::Message() << "NOP " << nop << ", breakpoint " << at << ", budget "
                                      << budget);
      struct Run {
        std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
        M6800State s;
        std::array<Engine::Record, 16> records{};
        uintptr_t slot = reinterpret_cast<uintptr_t>(records.data());
        uint64_t left = 0;
        bool stopped = false;
      } inline_, apart;
      for (Run* run : {&inline_, &apart}) {
        std::copy(program.begin(), program.end(), run->memory.begin());
        run->s.sp = 0x00FF;
        run->left = budget;
      }
      const BreakpointStopTest stopsAt{map.data()};
      inline_.stopped = StepsOfBudget<Engine>(inline_.s, inline_.memory.data(), inline_.slot,
                                              inline_.left, stopsAt);
      // The web form may leave a step of the budget to its next call, as the
      // ring loop makes it (on while neither the stop test nor a stopping
      // instruction ended the call).
      for (;;) {
        apart.stopped = StepsOfBudgetApart<Engine>(apart.s, apart.memory.data(), apart.slot,
                                                   apart.left, stopsAt);
        if (apart.stopped || apart.left == 0 || stopsAt(apart.s.pc)) break;
      }
      EXPECT_EQ(apart.stopped, inline_.stopped);
      EXPECT_EQ(apart.s, inline_.s);
      EXPECT_EQ(apart.left, inline_.left);
      EXPECT_EQ(apart.slot - reinterpret_cast<uintptr_t>(apart.records.data()),
                inline_.slot - reinterpret_cast<uintptr_t>(inline_.records.data()));
      EXPECT_EQ(std::memcmp(apart.records.data(), inline_.records.data(), sizeof apart.records), 0);
    }
  }
}

}  // namespace
}  // namespace tz
