#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "targets/m6800/m6800_exec.h"
#include "tests/m6800_test_support.h"
#include "core/run.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_processor.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_undo.h"

namespace tz {
namespace {

using Memory = std::array<uint8_t, kMemorySize>;

// Memory full of random bytes that are all defined, non-stopping opcodes, so
// that a random walk through it runs for a while; random registers.
void FillRandomMachine(M6800Machine& m, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> usable;
  for (int op = 0; op < 256; ++op) {
    if (kM6800ExecTable.rows[op].mnemonic[0] != 0 && op != 0x3F && op != 0x3E) usable.push_back(op);
  }
  for (int a = 0; a < kMemorySize; ++a)
    m.At(static_cast<uint16_t>(a)) = usable[random() % usable.size()];
  M6800State& s = M6800Of(m.core);
  s.acca = static_cast<uint8_t>(random());
  s.accb = static_cast<uint8_t>(random());
  s.ccr = static_cast<uint8_t>(random());
  s.ix = static_cast<uint16_t>(random());
  s.sp = static_cast<uint16_t>(random());
  s.pc = static_cast<uint16_t>(random());
}

// Steps forward n times (one by one, or as one run), then back as often as
// there are records, and expects the exact starting registers and memory.
TEST(M6800Undo, RandomProgramsStepBackToTheExactStart) {
  uint64_t allExecuted = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
    FillRandomMachine(m, seed);
    const M6800State startState = M6800Of(m.core);
    const Memory startMemory = *m.core.memory;
    const int n = 200 + static_cast<int>(seed * 37 % 3000);
    uint64_t executed = 0;
    if (seed % 2 == 0) {
      executed = RunProgramM6800(m.core, nullptr, n).steps;
    } else {
      for (int i = 0; i < n && m.core.abortState == 0; ++i) {
        StepM6800(m.core);
        if (m.core.abortState == 0) ++executed;
      }
    }
    ASSERT_EQ(m.core.undo.Count(), executed) << "seed " << seed;
    allExecuted += executed;
    for (uint64_t i = 0; i < executed; ++i) StepBackM6800(m.core);
    EXPECT_TRUE(m.core.undo.Empty()) << "seed " << seed;
    EXPECT_EQ(M6800Of(m.core), startState) << "seed " << seed;
    EXPECT_TRUE(*m.core.memory == startMemory) << "seed " << seed;
  }
  // The walks must have gone somewhere for the test to mean anything.
  EXPECT_GT(allExecuted, 40u * 100u);
}

// One run of n steps and n single steps leave the same machine and the same
// history, record for record, whatever the ring's size and wherever the run
// crosses its wrap or ends on a stopping instruction.
TEST(M6800Undo, RunAndSingleStepsLeaveTheSameHistory) {
  for (uint32_t seed = 200; seed < 260; ++seed) {
    const size_t ringBytes = size_t{16} * (2 + seed % 7 * 13);
    M6800Machine run, steps;
    for (M6800Machine* m : {&run, &steps}) {
      OpenUndoHistory(m->core.undo, sizeof(M6800UndoRecord), ringBytes);
      FillRandomMachine(*m, seed);
      // Stopping codes here and there, so that some runs end on one.
      if (seed % 3 == 0) {
        for (int a = 0; a < kMemorySize; a += 97) m->At(static_cast<uint16_t>(a)) = 0x3F;
      }
      // Some history from before, so that the run starts inside the ring.
      for (int i = 0; i < static_cast<int>(seed % 11); ++i) m->core.undo.ring.Open();
    }
    const int n = 50 + static_cast<int>(seed * 53 % 700);
    const RunResult result = RunProgramM6800(run.core, nullptr, n);
    uint64_t executed = 0;
    for (int i = 0; i < n; ++i) {
      StepM6800(steps.core);
      if (steps.core.abortState != 0) break;
      ++executed;
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(result.steps, executed);
    ASSERT_EQ(M6800Of(run.core), M6800Of(steps.core));
    ASSERT_TRUE(*run.core.memory == *steps.core.memory);
    ASSERT_EQ(run.core.undo.Count(), steps.core.undo.Count());
    // The records opened before the run hold nothing worth restoring.
    const uint64_t back = std::min<uint64_t>(executed, steps.core.undo.Count());
    for (uint64_t i = 0; i < back; ++i) {
      StepBackM6800(run.core);
      StepBackM6800(steps.core);
      ASSERT_EQ(M6800Of(run.core), M6800Of(steps.core));
      ASSERT_TRUE(*run.core.memory == *steps.core.memory);
    }
    EXPECT_EQ(run.core.undo.Count(), steps.core.undo.Count());
  }
}

// A run longer than the ring keeps exactly the newest capacity − 1 steps.
TEST(M6800Undo, LongRunKeepsTheNewestRecords) {
  for (uint32_t seed = 100; seed < 110; ++seed) {
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord), 16 * 300);
    ASSERT_EQ(m.core.undo.Capacity(), 300);
    FillRandomMachine(m, seed);
    if (RunProgramM6800(m.core, nullptr, 701).steps != 701) continue;
    const M6800State midState = M6800Of(m.core);
    const Memory midMemory = *m.core.memory;
    if (RunProgramM6800(m.core, nullptr, 299).steps != 299) continue;
    EXPECT_EQ(m.core.undo.Count(), 299);
    for (int i = 0; i < 299; ++i) StepBackM6800(m.core);
    EXPECT_EQ(M6800Of(m.core), midState) << "seed " << seed;
    EXPECT_TRUE(*m.core.memory == midMemory) << "seed " << seed;
    StepBackM6800(m.core);
    EXPECT_EQ(M6800Of(m.core), midState) << "an empty history changes nothing";
  }
}

// A small ring, and the trace screen's own: the largest block of 65535 bytes
// holds 4095 positions of 16 bytes.
TEST(M6800Undo, FullRingTakesBackCapacityMinusOneSteps) {
  for (const size_t blockBytes : {size_t{16 * 20}, kUndoBlockMaxBytes}) {
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord), blockBytes);
    const int capacity = m.core.undo.Capacity();
    ASSERT_EQ(capacity, blockBytes == kUndoBlockMaxBytes ? 4095 : 20);
    for (int i = 0; i < capacity + 50; ++i) m.At(static_cast<uint16_t>(0x4000 + i)) = 0x08;  // INX
    M6800Of(m.core).pc = 0x4000;
    for (int i = 0; i < capacity + 50; ++i) StepM6800(m.core);
    int back = 0;
    while (!m.core.undo.Empty()) {
      StepBackM6800(m.core);
      ++back;
    }
    EXPECT_EQ(back, capacity - 1);
    EXPECT_EQ(M6800Of(m.core).ix, 51);
    EXPECT_EQ(M6800Of(m.core).pc, 0x4000 + 51);
    StepBackM6800(m.core);
    EXPECT_EQ(M6800Of(m.core).pc, 0x4000 + 51);
  }
}

// Runs of NOPs ending on SWI, around the ring's wrap: the stop leaves no
// record, and what is held is the newest NOPs. Once the ring is full (9 of
// 10 positions), opening the SWI's record pushes out the oldest NOP, which
// dropping the SWI's record does not bring back.
TEST(M6800Undo, RunEndingOnStopAroundTheWrap) {
  for (int nops = 0; nops <= 40; ++nops) {
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord), 16 * 10);
    for (int i = 0; i < nops; ++i) m.At(static_cast<uint16_t>(0x4000 + i)) = 0x01;
    m.At(static_cast<uint16_t>(0x4000 + nops)) = 0x3F;
    M6800Of(m.core).pc = 0x4000;
    const RunResult result = RunProgramM6800(m.core, nullptr);
    EXPECT_EQ(result.end, RunEnd::kStopInstruction);
    EXPECT_EQ(result.steps, static_cast<uint64_t>(nops));
    const int held = nops < 9 ? nops : 8;
    ASSERT_EQ(m.core.undo.Count(), held) << nops << " NOPs";
    for (int i = 0; i < held; ++i) StepBackM6800(m.core);
    EXPECT_EQ(M6800Of(m.core).pc, 0x4000 + nops - held) << nops << " NOPs";
    // The ring still works after the run: one step, one record.
    m.At(static_cast<uint16_t>(0x4000 + nops)) = 0x01;
    StepM6800(m.core);
    EXPECT_EQ(m.core.undo.Count(), 1) << nops << " NOPs";
  }
}

TEST(M6800Undo, StxRestoresBothBytesAndRegisters) {
  M6800Machine m;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  m.Place(0x4000, {0xFF, 0x60, 0x00});  // STX $6000
  m.Place(0x6000, {0xAA, 0xBB});
  M6800Of(m.core).pc = 0x4000;
  M6800Of(m.core).ix = 0x1234;
  M6800Of(m.core).ccr = 0xC2;
  const M6800State before = M6800Of(m.core);
  StepM6800(m.core);
  EXPECT_EQ(m.At(0x6000), 0x12);
  // An edit after the step is lost when the step is taken back.
  SetM6800Register<&M6800State::acca>(m.core, 0x99);
  StepBackM6800(m.core);
  EXPECT_EQ(m.At(0x6000), 0xAA);
  EXPECT_EQ(m.At(0x6001), 0xBB);
  EXPECT_EQ(M6800Of(m.core), before);
}

// Each opcode from random registers and memory, with the ring full of stale
// bytes (a record holds only what its instruction changes): one step and one
// step back give back every register and every byte.
TEST(M6800Undo, EveryOpcodeStepsBackToTheExactState) {
  std::mt19937 random(6800);
  M6800Machine m;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  for (int op = 0; op < 256; ++op) {
    if (kM6800ExecTable.rows[op].mnemonic[0] == 0 || op == 0x3F || op == 0x3E) continue;
    for (int a = 0; a < kMemorySize; ++a) m.At(static_cast<uint16_t>(a)) = uint8_t(random());
    for (int trial = 0; trial < 12; ++trial) {
      // The record opened next is the ring's second.
      UndoRing& ring = m.core.undo.ring;
      ClearUndoHistory(m.core.undo);
      for (uint32_t i = 0; i < 2 * sizeof(M6800UndoRecord); ++i) ring.block[i] = uint8_t(random());
      M6800State& s = M6800Of(m.core);
      s = {uint8_t(random()),  uint16_t(random()), uint16_t(random()),
           uint16_t(random()), uint8_t(random()),  uint8_t(random())};
      m.At(s.pc) = static_cast<uint8_t>(op);
      // Now and then the stack or the index points at the instruction.
      if (trial == 1) s.sp = static_cast<uint16_t>(s.pc + 1);
      if (trial == 2) s.ix = static_cast<uint16_t>(s.pc - m.At(uint16_t(s.pc + 1)));
      const M6800State before = s;
      const Memory memoryBefore = *m.core.memory;
      StepM6800(m.core);
      ASSERT_EQ(m.core.abortState, 0) << std::hex << op;
      ASSERT_EQ(m.core.undo.Count(), 1u);
      StepBackM6800(m.core);
      ASSERT_EQ(s, before) << "opcode " << std::hex << op << " trial " << trial;
      ASSERT_TRUE(*m.core.memory == memoryBefore) << "opcode " << std::hex << op;
      ASSERT_TRUE(m.core.undo.Empty());
    }
  }
}

// An edit of any register (through the trace screen's editor or the
// descriptor's table, as the flags and checks write them) after a step that
// changed no register is taken back with the step, and so is setting PC and
// SP from the start address.
TEST(M6800Undo, EditAfterAStepIsTakenBackWithIt) {
  const ProcessorDescriptor& p = kM6800Processor;
  const TraceCpuItems& items = kM6800TraceItems;
  std::vector<void (*)(Core&, uint16_t)> writers;
  for (int i = 0; i < p.registerCount; ++i) writers.push_back(p.registers[i].write);
  for (int i = 0; i < items.registerCount; ++i) writers.push_back(items.registers[i].write);
  ASSERT_EQ(writers.size(), 11u);
  for (uint8_t opcode : {0x01, 0x20}) {  // NOP, BRA
    for (size_t w = 0; w <= writers.size(); ++w) {
      M6800Machine m;
      OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
      m.Place(0x4000, {0x86, 0x11, opcode, 0x00});  // LDAA #$11, then NOP or BRA *+2
      M6800State& s = M6800Of(m.core);
      s = {0xC1, 0x1234, 0x5FF0, 0x4000, 0x22, 0x33};
      StepM6800(m.core);
      const M6800State before = s;
      StepM6800(m.core);
      if (w < writers.size()) {
        writers[w](m.core, 0xA5A5);
      } else {
        m.core.startAddress = 0x4100;
        m.core.stackInitAddress = 0x7000;
        p.resetPcSp(m.core);
      }
      ASSERT_NE(s, before) << w;
      StepBackM6800(m.core);
      EXPECT_EQ(s, before) << "writer " << w << " after opcode " << int(opcode);
      StepBackM6800(m.core);
      EXPECT_EQ(s.acca, 0x33);
    }
  }
}

// Setting the M6800's PC and SP (as the trace screen does for every
// processor after assembling) leaves another processor's history alone.
TEST(M6800Undo, ResetLeavesAnotherProcessorsHistoryAlone) {
  M6800Machine m;
  m.core.targetCpu = kCpuZ80;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  uint8_t* record = m.core.undo.ring.Open();
  for (int i = 0; i < 16; ++i) record[i] = static_cast<uint8_t>(0xE0 + i);
  M6800Of(m.core).acca = 0x11;
  kM6800Processor.resetPcSp(m.core);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(record[i], 0xE0 + i) << i;
}

TEST(M6800Undo, EmptyHistoryStepBackDoesNothing) {
  M6800Machine m;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  M6800Of(m.core).pc = 0x1234;
  StepBackM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).pc, 0x1234);
  EXPECT_TRUE(m.core.undo.Empty());
}

// Without a usable block (never opened, or too small for two records) steps
// still run, and stepping back finds nothing.
TEST(M6800Undo, NoBlockStillSteps) {
  for (size_t blockBytes : {size_t{0}, size_t{16}, size_t{31}}) {
    M6800Machine m;
    if (blockBytes != 0) OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord), blockBytes);
    m.Place(0x4000, {0x86, 0x11, 0x97, 0x80, 0x01});  // LDAA #$11, STAA $80, NOP
    M6800Of(m.core).pc = 0x4000;
    StepM6800(m.core);
    StepM6800(m.core);
    EXPECT_EQ(RunProgramM6800(m.core, nullptr, 1).steps, 1u);
    EXPECT_EQ(m.At(0x80), 0x11);
    EXPECT_TRUE(m.core.undo.Empty());
    StepBackM6800(m.core);
    EXPECT_EQ(M6800Of(m.core).pc, 0x4005);
  }
}

// The ring itself with another processor's record size.
TEST(UndoRing, SharedByOtherRecordSizes) {
  UndoHistory history;
  OpenUndoHistory(history, 18);
  EXPECT_EQ(history.Capacity(), 65535 / 18);
  for (int i = 0; i < 5; ++i) history.ring.Open()[0] = static_cast<uint8_t>(i);
  EXPECT_EQ(history.Count(), 5);
  EXPECT_EQ(history.ring.Newest()[0], 4);
  DropUndoRecord(history);
  EXPECT_EQ(history.ring.Newest()[0], 3);
  ClearUndoHistory(history);
  EXPECT_TRUE(history.Empty());
  DropUndoRecord(history);
  EXPECT_TRUE(history.Empty()) << "dropping from an empty ring changes nothing";
}

}  // namespace
}  // namespace tz
