// M6800 instruction execution: the decode table derived from the assembler's
// opcode table, and the single step that the trace screen and batch runs call.
// The runs (m6800_run.h) execute through the same engine (m6800_engine.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "targets/m6800/m6800_opcodes.h"

namespace tz {

struct Core;

// The routine an opcode runs. Routines of one kind differ only in their
// parameter (the accumulator, the operation, the branch condition …).
enum class M6800Kind : uint8_t {
  kUndefined,  // the undefined codes: stop with a message
  kSwi,        // stops with a message
  kWai,        // stops with a message
  kAlu,        // 8-bit arithmetic and logic on an accumulator
  kAluAB,      // ABA, SBA, CBA
  kStore,      // STAA, STAB
  kRmwMemory,  // CLR … ROR on memory
  kRmwAcc,     // CLRA … RORB
  kDaa,
  kLoad16,   // LDX, LDS
  kStore16,  // STX, STS
  kCpx,
  kIndexStep,  // INX, DEX
  kStackStep,  // INS, DES
  kTsx,
  kTxs,
  kTransfer,  // TAB, TBA
  kTap,
  kTpa,
  kFlag,  // CLC … SEI
  kNop,
  kBranch,
  kBsr,
  kJsr,
  kJmp,
  kRts,
  kRti,
  kPush,
  kPull,
};

// Parameters of the 8-bit operations, branch conditions.
enum class M6800Alu : uint8_t { kAdd, kAdc, kSub, kSbc, kCmp, kAnd, kBit, kEor, kOra, kLda };
enum class M6800Rmw : uint8_t { kClr, kCom, kNeg, kInc, kDec, kTst, kAsl, kAsr, kLsr, kRol, kRor };
enum class M6800Cond : uint8_t {
  kAlways,
  kHi,
  kLs,
  kCc,
  kCs,
  kNe,
  kEq,
  kVc,
  kVs,
  kPl,
  kMi,
  kGe,
  kLt,
  kGt,
  kLe
};

// One routine by mnemonic. `op` is an M6800Alu, M6800Rmw or M6800Cond, the
// flag mask of CLC … SEI, or the step of INX/DEX/INS/DES (1 or −1 as 0xFF);
// `second` picks ACCB (or SP, or "set" for the flag instructions, or TAB).
struct M6800RoutineInfo {
  std::string_view mnemonic;
  M6800Kind kind;
  uint8_t op = 0;
  bool second = false;
};

inline constexpr M6800RoutineInfo kM6800Routines[] = {
    {"", M6800Kind::kUndefined},
    {"SWI", M6800Kind::kSwi},
    {"WAI", M6800Kind::kWai},
    {"ADDA", M6800Kind::kAlu, uint8_t(M6800Alu::kAdd), false},
    {"ADDB", M6800Kind::kAlu, uint8_t(M6800Alu::kAdd), true},
    {"ADCA", M6800Kind::kAlu, uint8_t(M6800Alu::kAdc), false},
    {"ADCB", M6800Kind::kAlu, uint8_t(M6800Alu::kAdc), true},
    {"SUBA", M6800Kind::kAlu, uint8_t(M6800Alu::kSub), false},
    {"SUBB", M6800Kind::kAlu, uint8_t(M6800Alu::kSub), true},
    {"SBCA", M6800Kind::kAlu, uint8_t(M6800Alu::kSbc), false},
    {"SBCB", M6800Kind::kAlu, uint8_t(M6800Alu::kSbc), true},
    {"CMPA", M6800Kind::kAlu, uint8_t(M6800Alu::kCmp), false},
    {"CMPB", M6800Kind::kAlu, uint8_t(M6800Alu::kCmp), true},
    {"ANDA", M6800Kind::kAlu, uint8_t(M6800Alu::kAnd), false},
    {"ANDB", M6800Kind::kAlu, uint8_t(M6800Alu::kAnd), true},
    {"BITA", M6800Kind::kAlu, uint8_t(M6800Alu::kBit), false},
    {"BITB", M6800Kind::kAlu, uint8_t(M6800Alu::kBit), true},
    {"EORA", M6800Kind::kAlu, uint8_t(M6800Alu::kEor), false},
    {"EORB", M6800Kind::kAlu, uint8_t(M6800Alu::kEor), true},
    {"ORAA", M6800Kind::kAlu, uint8_t(M6800Alu::kOra), false},
    {"ORAB", M6800Kind::kAlu, uint8_t(M6800Alu::kOra), true},
    {"LDAA", M6800Kind::kAlu, uint8_t(M6800Alu::kLda), false},
    {"LDAB", M6800Kind::kAlu, uint8_t(M6800Alu::kLda), true},
    {"STAA", M6800Kind::kStore, 0, false},
    {"STAB", M6800Kind::kStore, 0, true},
    {"ABA", M6800Kind::kAluAB, uint8_t(M6800Alu::kAdd)},
    {"SBA", M6800Kind::kAluAB, uint8_t(M6800Alu::kSub)},
    {"CBA", M6800Kind::kAluAB, uint8_t(M6800Alu::kCmp)},
#define TZ_M6800_RMW(name, op)                                        \
  {name, M6800Kind::kRmwMemory, uint8_t(M6800Rmw::op)},               \
      {name "A", M6800Kind::kRmwAcc, uint8_t(M6800Rmw::op), false}, { \
    name "B", M6800Kind::kRmwAcc, uint8_t(M6800Rmw::op), true         \
  }
    TZ_M6800_RMW("CLR", kClr),
    TZ_M6800_RMW("COM", kCom),
    TZ_M6800_RMW("NEG", kNeg),
    TZ_M6800_RMW("INC", kInc),
    TZ_M6800_RMW("DEC", kDec),
    TZ_M6800_RMW("TST", kTst),
    TZ_M6800_RMW("ASL", kAsl),
    TZ_M6800_RMW("ASR", kAsr),
    TZ_M6800_RMW("LSR", kLsr),
    TZ_M6800_RMW("ROL", kRol),
    TZ_M6800_RMW("ROR", kRor),
#undef TZ_M6800_RMW
    {"DAA", M6800Kind::kDaa},
    {"LDX", M6800Kind::kLoad16, 0, false},
    {"LDS", M6800Kind::kLoad16, 0, true},
    {"STX", M6800Kind::kStore16, 0, false},
    {"STS", M6800Kind::kStore16, 0, true},
    {"CPX", M6800Kind::kCpx},
    {"INX", M6800Kind::kIndexStep, 1},
    {"DEX", M6800Kind::kIndexStep, 0xFF},
    {"INS", M6800Kind::kStackStep, 1},
    {"DES", M6800Kind::kStackStep, 0xFF},
    {"TSX", M6800Kind::kTsx},
    {"TXS", M6800Kind::kTxs},
    {"TAB", M6800Kind::kTransfer, 0, true},
    {"TBA", M6800Kind::kTransfer, 0, false},
    {"TAP", M6800Kind::kTap},
    {"TPA", M6800Kind::kTpa},
    {"CLC", M6800Kind::kFlag, 0x01, false},
    {"SEC", M6800Kind::kFlag, 0x01, true},
    {"CLV", M6800Kind::kFlag, 0x02, false},
    {"SEV", M6800Kind::kFlag, 0x02, true},
    {"CLI", M6800Kind::kFlag, 0x10, false},
    {"SEI", M6800Kind::kFlag, 0x10, true},
    {"NOP", M6800Kind::kNop},
    {"BRA", M6800Kind::kBranch, uint8_t(M6800Cond::kAlways)},
    {"BHI", M6800Kind::kBranch, uint8_t(M6800Cond::kHi)},
    {"BLS", M6800Kind::kBranch, uint8_t(M6800Cond::kLs)},
    {"BCC", M6800Kind::kBranch, uint8_t(M6800Cond::kCc)},
    {"BCS", M6800Kind::kBranch, uint8_t(M6800Cond::kCs)},
    {"BNE", M6800Kind::kBranch, uint8_t(M6800Cond::kNe)},
    {"BEQ", M6800Kind::kBranch, uint8_t(M6800Cond::kEq)},
    {"BVC", M6800Kind::kBranch, uint8_t(M6800Cond::kVc)},
    {"BVS", M6800Kind::kBranch, uint8_t(M6800Cond::kVs)},
    {"BPL", M6800Kind::kBranch, uint8_t(M6800Cond::kPl)},
    {"BMI", M6800Kind::kBranch, uint8_t(M6800Cond::kMi)},
    {"BGE", M6800Kind::kBranch, uint8_t(M6800Cond::kGe)},
    {"BLT", M6800Kind::kBranch, uint8_t(M6800Cond::kLt)},
    {"BGT", M6800Kind::kBranch, uint8_t(M6800Cond::kGt)},
    {"BLE", M6800Kind::kBranch, uint8_t(M6800Cond::kLe)},
    {"BSR", M6800Kind::kBsr},
    {"JSR", M6800Kind::kJsr},
    {"JMP", M6800Kind::kJmp},
    {"RTS", M6800Kind::kRts},
    {"RTI", M6800Kind::kRti},
    {"PSHA", M6800Kind::kPush, 0, false},
    {"PSHB", M6800Kind::kPush, 0, true},
    {"PULA", M6800Kind::kPull, 0, false},
    {"PULB", M6800Kind::kPull, 0, true},
};

inline constexpr int kM6800RoutineCount = sizeof kM6800Routines / sizeof kM6800Routines[0];

// One row per opcode byte.
struct M6800ExecRow {
  uint8_t routine;   // index into kM6800Routines; 0 for an undefined opcode
  char mnemonic[5];  // empty for an undefined opcode
  uint8_t mode;      // M6800Form; 4 for an undefined opcode
  uint8_t length;    // bytes of the instruction, opcode included
};

struct M6800ExecTable {
  std::array<M6800ExecRow, 256> rows;
  // Defined opcodes whose mnemonic has no routine here (zero when the
  // executor and the assembler agree; checked at compile time).
  int unmatched;
};

constexpr int FindM6800Routine(std::string_view mnemonic) {
  for (int i = 1; i < kM6800RoutineCount; ++i) {
    if (kM6800Routines[i].mnemonic == mnemonic) return i;
  }
  return -1;
}

// Every opcode byte of kM6800OpcodeMap (itself derived from the assembler's
// M6800OpcodeTable) with its routine and length: by mode 2, 2, 2, 3, 1 bytes,
// and 3 for the 16-bit immediates of CPX, LDX and LDS.
constexpr M6800ExecTable MakeM6800ExecTable() {
  M6800ExecTable table{};
  for (int opcode = 0; opcode < 256; ++opcode) {
    const M6800OpcodeInfo& info = kM6800OpcodeMap[opcode];
    M6800ExecRow& row = table.rows[opcode];
    row = {0, {0, 0, 0, 0, 0}, kM6800Inherent, 1};
    if (!info.defined) continue;
    const int routine = FindM6800Routine(info.mnemonic);
    if (routine < 0) {
      ++table.unmatched;
      continue;
    }
    constexpr uint8_t kLengthByMode[kM6800FormCount] = {2, 2, 2, 3, 1};
    const bool wide = opcode == 0x8C || opcode == 0xCE || opcode == 0x8E;
    row.routine = static_cast<uint8_t>(routine);
    for (int i = 0; i < 5; ++i) row.mnemonic[i] = info.mnemonic[i];
    row.mode = info.mode;
    row.length = wide ? 3 : kLengthByMode[info.mode];
  }
  return table;
}

inline constexpr M6800ExecTable kM6800ExecTable = MakeM6800ExecTable();
static_assert(kM6800ExecTable.unmatched == 0, "every defined opcode needs a routine");

inline M6800Kind M6800KindOf(uint8_t opcode) {
  return kM6800Routines[kM6800ExecTable.rows[opcode].routine].kind;
}

// Executes the instruction at PC: opens an undo record, fetches, runs the
// routine. A stopping instruction (SWI, WAI, an undefined opcode) instead
// sends its message to core.hooks and sets core.abortState to 1; PC
// addresses it again and its undo record is dropped, so the machine is as it
// was. The step never clears abortState: the run loop does.
void StepM6800(Core& core);

// A logged write for code outside the engine (whose routines know which write
// is their first and log it directly): notes the address and the byte found
// there in the newest undo record (first write in the first slot, every later
// one in the second), then stores the value.
void M6800WriteLogged(Core& core, uint16_t address, uint8_t value);

// Bytes of the instruction at an address (1 for an undefined opcode).
inline uint8_t M6800InstructionLength(const uint8_t* memory, uint16_t address) {
  return kM6800ExecTable.rows[memory[address]].length;
}

}  // namespace tz
