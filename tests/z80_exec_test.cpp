// Z80 execution through the step, the run control and stepping back: the
// instruction groups whose rules the single-instruction cases do not reach
// (undefined codes, HALT, ports, repeats as steps, the index exchange), the
// documented flags that replace simpler rules, and the undo ring.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/breakpoints.h"
#include "core/undo.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_exec.h"
#include "targets/z80/z80_processor.h"
#include "targets/z80/z80_run.h"
#include "targets/z80/z80_undo.h"
#include "tests/m6800_test_support.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

struct Z80Machine {
  Z80Machine() {
    core.targetCpu = kCpuZ80;
    core.hooks = &hooks;
    OpenUndoHistory(core.undo, kZ80UndoRecordBytes);
    s.SetPc(0x4000);
    s.SetSp(0x5FFF);
  }
  void Place(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) core.Memory()[address++] = b;
  }
  uint8_t& At(uint16_t address) { return core.Memory()[address]; }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) StepZ80(core);
  }
  void Back(int n = 1) {
    for (int i = 0; i < n; ++i) StepBackZ80(core);
  }
  bool Flag(uint8_t mask) const { return (s.f() & mask) != 0; }

  Core core;
  RecordingHooks hooks;
  Z80State& s = Z80Of(core);
};

TEST(Z80Exec, IndexedLoadTakesASignedDisplacement) {
  Z80Machine m;
  m.s.SetIx(0x1000);
  m.At(0x0FFE) = 0x5A;
  m.Place(0x4000, {0xDD, 0x7E, 0xFE});  // LD A,(IX-2)
  m.Step();
  EXPECT_EQ(m.s.a(), 0x5A);
  EXPECT_EQ(m.s.pc(), 0x4003);
}

TEST(Z80Exec, RepeatedBlockInstructionsTakeOneStepPerIteration) {
  {
    // CPIR finds the byte third in a block of ten.
    Z80Machine m;
    for (int i = 0; i < 10; ++i) m.At(static_cast<uint16_t>(0x2000 + i)) = static_cast<uint8_t>(i);
    m.s.SetA(2);
    m.s.SetHl(0x2000);
    m.s.SetBc(10);
    m.s.SetF(kZ80FlagC);
    m.Place(0x4000, {0xED, 0xB1});
    m.Step(2);
    EXPECT_EQ(m.s.pc(), 0x4000);
    m.Step();
    EXPECT_EQ(m.s.pc(), 0x4002);
    EXPECT_TRUE(m.Flag(kZ80FlagZ));
    EXPECT_TRUE(m.Flag(kZ80FlagC)) << "CPIR leaves C alone";
    EXPECT_EQ(m.s.bc(), 7);
    EXPECT_EQ(m.s.hl(), 0x2003);
  }
  {
    // OTIR with B = 2: two steps, HL two on, nothing written.
    Z80Machine m;
    m.s.SetB(2);
    m.s.SetHl(0x3000);
    m.Place(0x4000, {0xED, 0xB3, 0x00});
    m.Step();
    EXPECT_EQ(m.s.pc(), 0x4000);
    m.Step();
    EXPECT_EQ(m.s.pc(), 0x4002);
    EXPECT_EQ(m.s.hl(), 0x3002);
    EXPECT_TRUE(m.Flag(kZ80FlagZ));
  }
}

TEST(Z80Exec, LdirSteppedAndSteppedBack) {
  Z80Machine m;
  m.Place(0x2000, {0x11, 0x22, 0x33});
  m.Place(0x3000, {0xA1, 0xA2, 0xA3});
  m.s.SetHl(0x2000);
  m.s.SetDe(0x3000);
  m.s.SetBc(3);
  m.Place(0x4000, {0xED, 0xB0});
  const Z80State before = m.s;
  m.Step(3);
  EXPECT_EQ(m.s.pc(), 0x4002);
  EXPECT_EQ(m.s.bc(), 0);
  EXPECT_FALSE(m.Flag(kZ80FlagPV));
  EXPECT_EQ(m.At(0x3000), 0x11);
  EXPECT_EQ(m.At(0x3002), 0x33);
  EXPECT_EQ(m.core.undo.Count(), 3);
  m.Back();
  EXPECT_EQ(m.At(0x3002), 0xA3);
  EXPECT_EQ(m.At(0x3001), 0x22);
  EXPECT_EQ(m.s.pc(), 0x4000);
  EXPECT_EQ(m.s.bc(), 1);
  m.Back(2);
  EXPECT_EQ(m.s, before);
  EXPECT_EQ(m.At(0x3000), 0xA1);
  EXPECT_EQ(m.At(0x3001), 0xA2);
  EXPECT_TRUE(m.core.undo.Empty());
  m.Back();  // an empty history: nothing happens
  EXPECT_EQ(m.s, before);
}

// Flags the documented chip gives where a simpler rule would differ.
TEST(Z80Exec, DocumentedFlags) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;
    uint16_t af, bc, de, hl;
    uint16_t wantAf;  // after the instruction
    uint16_t wantHl;
  } cases[] = {
      // ADD HL,DE: H is the carry out of bit 11; S, Z and P/V stay.
      {"ADD HL,DE 0800+0800", {0x19}, 0x00C4, 0, 0x0800, 0x0800, 0x00D4, 0x1000},
      {"ADD HL,DE 0008+0008", {0x19}, 0x0000, 0, 0x0008, 0x0008, 0x0000, 0x0010},
      // SBC HL,DE borrows from bit 12 into H.
      {"SBC HL,DE 1000-0001", {0xED, 0x52}, 0x0000, 0, 0x0001, 0x1000, 0x0012, 0x0FFF},
      // ADC A,B with C = 1 adds one more than ADD.
      {"ADC A,B", {0x88}, 0x1001, 0x2000, 0, 0, 0x3100, 0},
      {"ADD A,B", {0x80}, 0x1001, 0x2000, 0, 0, 0x3000, 0},
      // DEC B from 01: Z and N. INC A from 7F: V and S, H.
      {"DEC B", {0x05}, 0x0000, 0x0100, 0, 0, 0x0042, 0},
      {"INC A", {0x3C}, 0x7F00, 0, 0, 0, 0x8094, 0},
      // CCF: H takes the old C.
      {"CCF", {0x3F}, 0x0001, 0, 0, 0, 0x0010, 0},
      // DAA after 15 + 27 = 3C gives 42 with H (low digit above 9).
      {"DAA add", {0x27}, 0x3C00, 0, 0, 0, 0x4214, 0},
      // DAA after 42 - 15 = 2D (H set, N set) gives 27, H clear (2D's low digit is not below 6).
      {"DAA sub", {0x27}, 0x2D12, 0, 0, 0, 0x2706, 0},
      // NEG of 80 overflows.
      {"NEG 80", {0xED, 0x44}, 0x8000, 0, 0, 0, 0x8087, 0},
      // IN B,(C): the port reads FF; S and P from it, H and N clear, C stays.
      {"IN B,(C)", {0xED, 0x40}, 0x0013, 0x0010, 0, 0, 0x0085, 0},
      // IN A,(5) sets A to FF and leaves every flag.
      {"IN A,(5)", {0xDB, 0x05}, 0x0013, 0, 0, 0, 0xFF13, 0},
  };
  for (const Case& c : cases) {
    Z80Machine m;
    m.Place(0x4000, c.code);
    m.s.SetAf(c.af);
    m.s.SetBc(c.bc);
    m.s.SetDe(c.de);
    m.s.SetHl(c.hl);
    m.Step();
    EXPECT_EQ(m.s.af(), c.wantAf) << c.what << std::hex << " got " << m.s.af();
    if (c.wantHl != 0) {
      EXPECT_EQ(m.s.hl(), c.wantHl) << c.what;
    }
  }
}

TEST(Z80Exec, ToggledNDecidesWhetherDaaAddsOrSubtracts) {
  for (const bool subtract : {false, true}) {
    Z80Machine m;
    m.Place(0x4000, {0x27});
    m.s.SetAf(static_cast<uint16_t>(0x0A00 | (subtract ? kZ80FlagN : 0)));
    m.Step();
    EXPECT_EQ(m.s.a(), subtract ? 0x04 : 0x10);
  }
}

TEST(Z80Exec, ConditionsPAndPoTestDifferentFlags) {
  // JP P,n jumps on S = 0 whatever the parity; JP PO,n on P/V = 0.
  struct Case {
    uint8_t opcode;
    uint8_t f;
    bool jumps;
  } cases[] = {
      {0xF2, 0x00, true},  {0xF2, kZ80FlagPV, true}, {0xF2, kZ80FlagS, false},
      {0xE2, 0x00, true},  {0xE2, kZ80FlagS, true},  {0xE2, kZ80FlagPV, false},
      {0xDA, kZ80FlagC, true}, {0xDA, 0x00, false},  // JP C,n reads C as the condition
  };
  for (const Case& c : cases) {
    Z80Machine m;
    m.Place(0x4000, {c.opcode, 0x34, 0x12});
    m.s.SetF(c.f);
    m.Step();
    EXPECT_EQ(m.s.pc(), c.jumps ? 0x1234 : 0x4003) << std::hex << int(c.opcode) << " " << int(c.f);
  }
}

TEST(Z80Exec, IndexPrefixReadsHlAsTheIndexRegister) {
  Z80Machine m;
  m.s.SetIx(0x1234);
  m.s.SetDe(0xABCD);
  m.s.SetHl(0x5555);
  m.Place(0x4000, {0xDD, 0x29, 0xDD, 0xEB});  // ADD IX,IX ; EX DE,IX
  m.Step();
  EXPECT_EQ(m.s.ix(), 0x2468);
  m.Step();
  EXPECT_EQ(m.s.ix(), 0xABCD);
  EXPECT_EQ(m.s.de(), 0x2468);
  EXPECT_EQ(m.s.hl(), 0x5555);
}

// The undocumented forms run as on the chip, and step back like any other.
TEST(Z80Exec, UndocumentedFormsRunAsTheChipRunsThem) {
  {
    // LD IXH,55 then HALT: IX gets 5500, HL stays.
    Z80Machine m;
    m.Place(0x4000, {0xDD, 0x26, 0x55, 0x76});
    RunProgramZ80(m.core, nullptr, 100);
    EXPECT_EQ(m.s.ix(), 0x5500);
    EXPECT_EQ(m.s.hl(), 0x0000);
    EXPECT_EQ(m.s.pc(), 0x4003);
  }
  {
    // RLC (IX+1),B: memory and B both get the rotated byte; a step back
    // restores both.
    Z80Machine m;
    m.s.SetIx(0x5000);
    m.At(0x5001) = 0x81;
    m.Place(0x4000, {0xDD, 0xCB, 0x01, 0x00});
    m.Step();
    EXPECT_EQ(m.At(0x5001), 0x03);
    EXPECT_EQ(m.s.b(), 0x03);
    EXPECT_TRUE(m.Flag(kZ80FlagC));
    m.Back();
    EXPECT_EQ(m.At(0x5001), 0x81);
    EXPECT_EQ(m.s.b(), 0x00);
    EXPECT_EQ(m.s.pc(), 0x4000);
  }
  struct Case {
    std::initializer_list<uint8_t> code;
    uint16_t pc;  // after one step
  } cases[] = {
      {{0xED, 0x00}, 0x4002},        // an empty ED row: a two-byte NOP
      {{0xDD, 0x00}, 0x4002},        // DD passed over: the NOP runs in the same step
      {{0xDD, 0xDD, 0x00}, 0x4001},  // DD before another prefix: the first DD alone
      {{0xFD, 0x01, 0x34, 0x12}, 0x4004},  // LD BC,1234 with FD passed over
  };
  for (const Case& c : cases) {
    Z80Machine m;
    m.Place(0x4000, c.code);
    m.Step();
    EXPECT_EQ(m.s.pc(), c.pc);
    EXPECT_EQ(m.core.undo.Count(), 1);
  }
}

TEST(Z80Exec, HaltStopsARunAndLeavesNoRecord) {
  Z80Machine m;
  m.Place(0x4000, {0x3E, 0x07, 0x76});  // LD A,7 ; HALT
  const RunResult result = RunProgramZ80(m.core, nullptr);
  EXPECT_EQ(result.end, RunEnd::kStopInstruction);
  EXPECT_EQ(result.steps, 1u);
  EXPECT_EQ(m.s.pc(), 0x4002);
  EXPECT_EQ(m.core.abortState, kAbortStopInstruction);
  ASSERT_EQ(m.hooks.messages.size(), 1u);
  EXPECT_EQ(m.hooks.messages[0], "Program HALT komutu ile durdu");
  EXPECT_EQ(m.core.undo.Count(), 1);
  // Stepping back undoes the instruction before the HALT.
  m.Back();
  EXPECT_EQ(m.s.pc(), 0x4000);
  EXPECT_EQ(m.s.a(), 0);
  // A single step on the HALT changes nothing either.
  m.s.SetPc(0x4002);
  m.Step();
  EXPECT_EQ(m.s.pc(), 0x4002);
  EXPECT_TRUE(m.core.undo.Empty());
}

TEST(Z80Exec, RunStopsAtABreakpointAndTheStepLimit) {
  Z80Machine m;
  // 4000 LD B,5 ; 4002 DJNZ 4002 ; 4004 JR 4000
  m.Place(0x4000, {0x06, 0x05, 0x10, 0xFE, 0x18, 0xFA});
  ToggleBreakpoint(m.core.breakpoints, 0x4004);
  RunResult r = RunProgramZ80(m.core, nullptr);
  EXPECT_EQ(r.end, RunEnd::kBreakpoint);
  EXPECT_EQ(r.steps, 6u);
  EXPECT_EQ(m.s.pc(), 0x4004);
  r = RunProgramZ80(m.core, nullptr, 3);
  EXPECT_EQ(r.end, RunEnd::kStepLimit);
  EXPECT_EQ(r.steps, 3u);
  EXPECT_EQ(m.s.pc(), 0x4002);
  EXPECT_EQ(m.s.b(), 4);
  r = StepCountZ80(m.core, 4);
  EXPECT_EQ(r.steps, 4u);
  EXPECT_EQ(m.s.pc(), 0x4004) << "a counted run does not stop at breakpoints";
  m.s.SetPc(0x4002);
  r = StepCountZ80(m.core, 1000);
  EXPECT_EQ(r.steps, 1000u) << "the counted run goes past the breakpoint";
}

TEST(Z80Exec, StepOverRunsACallUntilItReturns) {
  Z80Machine m;
  for (int i = 0; i < kMaxBreakpoints; ++i)
    ToggleBreakpoint(m.core.breakpoints, static_cast<uint16_t>(0x8000 + i));
  // 4000 CALL 4100 ; 4003 NOP ... 4100 INC A ; RST 08 ; RET      0008 INC A ; RET
  m.Place(0x4000, {0xCD, 0x00, 0x41, 0x00});
  m.Place(0x4100, {0x3C, 0xCF, 0xC9});
  m.Place(0x0008, {0x3C, 0xC9});
  const RunResult r = StepOverZ80(m.core, nullptr);
  EXPECT_EQ(r.end, RunEnd::kBreakpoint);
  EXPECT_EQ(m.s.pc(), 0x4003);
  EXPECT_EQ(m.s.a(), 2);
  EXPECT_EQ(m.s.sp(), 0x5FFF);
  EXPECT_FALSE(m.core.breakpoints.hasTemporary);
  EXPECT_EQ(m.core.breakpoints.count, kMaxBreakpoints);
  // Any other instruction is one step.
  StepOverZ80(m.core, nullptr);
  EXPECT_EQ(m.s.pc(), 0x4004);
  // Seven steps back: NOP, RET, RET, INC A, RST, INC A, CALL.
  m.Back(7);
  EXPECT_EQ(m.s.pc(), 0x4000);
  EXPECT_EQ(m.s.a(), 0);
  EXPECT_EQ(m.At(0x5FFD), 0);
  EXPECT_EQ(m.At(0x5FFE), 0);
}

TEST(Z80Exec, StepBackRestoresEveryMemoryWriteOfItsInstruction) {
  // One instruction per kind of memory write; each stepped and stepped back.
  const std::initializer_list<uint8_t> programs[] = {
      {0x22, 0x00, 0x30},        // LD (3000),HL
      {0xE3},                    // EX (SP),HL
      {0xDD, 0x36, 0x02, 0x99},  // LD (IX+2),99
      {0xDD, 0xCB, 0xFF, 0xD6},  // SET 2,(IX-1)
      {0x34},                    // INC (HL)
      {0xED, 0x6F},              // RLD
      {0xED, 0xA2},              // INI
      {0xC5},                    // PUSH BC
      {0xED, 0x73, 0xFF, 0xFF},  // LD (FFFF),SP: the word wraps to 0000
  };
  for (const auto& program : programs) {
    Z80Machine m;
    for (int i = 0; i < 0x10000; ++i) m.At(static_cast<uint16_t>(i)) = static_cast<uint8_t>(i * 7);
    m.Place(0x4000, program);
    m.s.SetHl(0x3000);
    m.s.SetIx(0x3010);
    m.s.SetBc(0x1234);
    m.s.SetAf(0x5600);
    const Z80State before = m.s;
    const std::vector<uint8_t> memory(m.core.Memory(), m.core.Memory() + 0x10000);
    auto changedBytes = [&] {
      int n = 0;
      for (int i = 0; i < 0x10000; ++i) n += m.core.Memory()[i] != memory[i] ? 1 : 0;
      return n;
    };
    m.Step();
    EXPECT_GT(changedBytes(), 0) << std::hex << int(*program.begin()) << " wrote nothing";
    m.Back();
    EXPECT_EQ(m.s, before);
    EXPECT_EQ(changedBytes(), 0) << std::hex << int(*program.begin());
  }
}

TEST(Z80Exec, AFullRingKeepsTheNewestRecords) {
  Z80Machine m;
  OpenUndoHistory(m.core.undo, kZ80UndoRecordBytes, 10 * kZ80UndoRecordBytes);
  m.Place(0x4000, {0x3C, 0x18, 0xFD});  // INC A ; JR 4000
  const RunResult r = RunProgramZ80(m.core, nullptr, 101);
  EXPECT_EQ(r.steps, 101u);
  EXPECT_EQ(m.s.a(), 51);
  EXPECT_EQ(m.core.undo.Count(), 9);
  m.Back(20);
  EXPECT_EQ(m.s.a(), 46) << "nine records: five INC A and four JR taken back";
}

TEST(Z80Exec, AHaltAfterTheRingWrapsCountsEveryStepBeforeIt) {
  // 4000 INC A ; DEC B ; JR NZ 4000 ; HALT: B rounds of three steps, then the
  // HALT, which is not counted. The run's budgets end where the ring of ten
  // records (nine held) wraps, so the HALT comes in the middle of one. The
  // HALT's record, opened and dropped, takes the place of the oldest one when
  // the ring is full.
  for (const int rounds : {1, 3, 4, 7, 12}) {
    Z80Machine m;
    OpenUndoHistory(m.core.undo, kZ80UndoRecordBytes, 10 * kZ80UndoRecordBytes);
    m.Place(0x4000, {0x3C, 0x05, 0x20, 0xFC, 0x76});
    m.s.SetB(static_cast<uint8_t>(rounds));
    const RunResult r = RunProgramZ80(m.core, nullptr);
    EXPECT_EQ(r.end, RunEnd::kStopInstruction) << rounds;
    EXPECT_EQ(r.steps, 3u * rounds) << rounds;
    EXPECT_EQ(m.s.pc(), 0x4004) << rounds;
    const bool full = 3 * rounds + 1 > 9;
    const int held = full ? 8 : 3 * rounds;
    EXPECT_EQ(m.core.undo.Count(), held) << rounds;
    m.Back(held);
    // Eight records back from the end take back the last two INC A.
    EXPECT_EQ(m.s.a(), full ? rounds - 2 : 0) << rounds;
  }
}

// A record holds only what its instruction changed; a register set by hand
// after it (the register editor, a check, PC and SP from the start address)
// is still taken back with the step, as every register stood before it.
TEST(Z80Exec, StepBackAfterAnEditRestoresEveryRegister) {
  Z80Machine m;
  AttachProcessors(m.core);
  m.core.targetCpu = kCpuZ80;
  m.Place(0x4000, {0x3E, 0x05, 0x00});  // LD A,5 ; NOP
  m.s.SetBc(0x1234);
  m.s.SetIx(0x2222);
  m.s.SetAltHl(0x7777);
  RunProgramZ80(m.core, nullptr, 1);  // the run loop's record
  const Z80State afterFirst = m.s;
  m.Step();  // the single step's record
  auto write = [&](const char* name, uint16_t value) {
    for (size_t i = 0; i < kZ80Processor.registerCount; ++i) {
      if (std::string_view(kZ80Processor.registers[i].name) == name)
        kZ80Processor.registers[i].write(m.core, value);
    }
  };
  write("BC", 0xBEEF);
  write("IX", 0x0101);
  write("F", 0xFF);
  m.core.startAddress = 0x4100;
  m.core.stackInitAddress = 0x4200;
  kZ80Processor.resetPcSp(m.core);
  write("HL'", 0x0202);
  m.Back();
  EXPECT_EQ(m.s, afterFirst) << "the NOP taken back, the edits with it";
  write("A", 0x99);
  m.Back();
  EXPECT_EQ(m.s.a(), 0);
  EXPECT_EQ(m.s.bc(), 0x1234);
  EXPECT_EQ(m.s.ix(), 0x2222);
  EXPECT_EQ(m.s.altHl(), 0x7777);
  EXPECT_EQ(m.s.pc(), 0x4000);
}

}  // namespace
}  // namespace tz
