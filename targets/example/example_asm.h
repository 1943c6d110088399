// The example processor's assembler: it checks the source line by line,
// defines labels (as line indexes) and equates, records errors, and decodes
// every line once for execution. It writes no machine code. The operand parser
// here is the one execution relies on; the trace screen and the batch modes
// call the compile through the compile driver.
#pragma once

#include <array>
#include <cstdint>

#include "core/buffer.h"
#include "targets/example/example_cpu.h"

namespace tz {

struct Core;
struct LetterTable;

// What an instruction line does; the conditional jumps share one routine and
// differ in their condition.
enum class ExampleOp : uint8_t {
  kBlank,  // a line with a label only, or nothing in the mnemonic field
  kAkt, kYuk, kYaz, kTks,
  kTop, kTope, kCik, kCike, kKar,
  kVe, kVeya, kYada, kTum, kEks, kArt, kAzt,
  kSil, kKur,
  kSag, kSagi, kSagd, kSol, kSold, kOna,
  kYig, kCek,
  kJump,        // BAĞ, DHZ
  kJumpIfFlag,  // BAĞK
  kCall,        // ALT
  kCallIfFlag,  // ALTK
  kDon, kDonk,
  kGec, kEst, kDur, kSon, kBek, kVer, kKesk,
  kBranch,  // DEE … DEİ, by ExampleCond
};

enum class ExampleCond : uint8_t {
  kNone,
  kDee, kDed, kDev, kDey, kDtv, kDty, kDyv, kDyy, kDen, kDep,
  kDek, kDbe, kDke, kDeb, kDeu, kDie, kDue, kDei,
};

// Operand kinds as the parser reports them, one bit each; the masks of the
// mnemonic table admit kinds by these bits.
inline constexpr uint8_t kExKindNone = 0x00;
inline constexpr uint8_t kExKindRegA = 0xC0;      // A as first operand
inline constexpr uint8_t kExKindReg8 = 0x80;      // B, C, D, DK; A as second
inline constexpr uint8_t kExKindRegAb = 0x30;     // AB as first operand
inline constexpr uint8_t kExKindReg16 = 0x20;     // CD, SK, YG, PS; AB as second
inline constexpr uint8_t kExKindFlag = 0x02;      // S, N, E, T
inline constexpr uint8_t kExKindNumber2 = 0x50;   // a number as second operand
inline constexpr uint8_t kExKindSymbol = 0x04;
inline constexpr uint8_t kExKindMemory = 0x08;
inline constexpr uint8_t kExMaskUnchecked = 0xFF;

inline constexpr int kExampleMnemonicCount = 59;
inline constexpr int kExampleMnemonicWidth = 4;

// One row: the mnemonic as four bytes of the text set (space padded), what it
// does, and the kinds it admits for each operand.
struct ExampleMnemonic {
  char name[kExampleMnemonicWidth];
  ExampleOp op;
  ExampleCond cond;
  uint8_t mask1;
  uint8_t mask2;
};

// The table in ascending byte order of the edition's spelling; row 0 is the
// blank mnemonic.
struct ExampleMnemonicTable {
  std::array<ExampleMnemonic, kExampleMnemonicCount> rows;
};

// Built once from the mnemonic texts of the linked text set.
const ExampleMnemonicTable& ExampleMnemonics();

// Halving search with the four characters folded by the letter table; the
// row index, or -1.
int FindExampleMnemonic(const LetterTable& letters, const char* field);

// Where an operand lives.
enum class ExampleLoc : uint8_t {
  kNone,
  kRegister,       // `reg`
  kFlag,           // `flag` (a DK bit)
  kValue,          // the value cell: a number or a symbol's value
  kMemory,         // MachineMemory at `value`
  kMemoryIndexed,  // MachineMemory at `value` + SK
};

struct ExampleOperand {
  uint8_t kind = kExKindNone;
  ExampleLoc loc = ExampleLoc::kNone;
  ExampleReg reg = ExampleReg::kA;
  uint8_t flag = 0;
  uint16_t value = 0;  // the value cell

  friend bool operator==(const ExampleOperand&, const ExampleOperand&) = default;
};

inline uint16_t ExampleOperandAddress(const ExampleOperand& op, const ExampleRegisters& r) {
  return op.loc == ExampleLoc::kMemoryIndexed ? static_cast<uint16_t>(op.value + r.sk) : op.value;
}

// A line as execution sees it: its table row (-1: a comment or a line whose
// mnemonic is unknown) and its two operands. Only SK-based addresses change
// between steps, and those are formed from `value` at each step.
struct ExampleLine {
  int8_t row = -1;
  // The row's operation and condition, copied from the table.
  ExampleOp op = ExampleOp::kBlank;
  ExampleCond cond = ExampleCond::kNone;
  ExampleOperand first;
  ExampleOperand second;
  // The width of the operation, worked out once from the operands: 16 bits
  // when the first operand is a word register, or memory with a word
  // register second; mask and top bit at that width.
  bool word = false;
  uint16_t mask = 0xFF;
  uint16_t top = 0x80;
  // The registers the operands name, when they name one.
  ExampleRegisterSlot firstSlot;
  ExampleRegisterSlot secondSlot;
  // The line a step goes on to when it leaves PS alone: the next one with an
  // instruction (the text's length past the last). Set by the compile; a line
  // decoded on its own has 0.
  uint16_t next = 0;

  friend bool operator==(const ExampleLine&, const ExampleLine&) = default;
};

// The processor's whole state: its registers, and the program as decoded by
// the last compile.
struct ExampleState {
  ExampleRegisters regs;
  std::array<ExampleLine, kMaxLines> lines{};
  // For each line, how many lines from it on hold no instruction (0 when it
  // holds one): where a step that lands there goes on.
  std::array<uint16_t, kMaxLines> skip{};
};

// The state in the core's slot of this processor (made on first use).
ExampleState& ExampleOf(const Core& core);

// Recording of errors and forward references while parsing an operand.
enum class ExampleParse : uint8_t {
  kCheck,   // a compile: errors and forward references against the line in PS
  kDecode,  // execution: nothing is recorded
};

// Parses the operand text [first, end) of the line in state.regs.ps as
// operand 1 or 2. *wide, when given, gets the value before it is cut to 16
// bits (for the range checks).
ExampleOperand ParseOperandExample(Core& core, ExampleState& state, const char* first,
                                   const char* end, int which, ExampleParse mode,
                                   long* wide = nullptr);

// Cuts the operand field (columns 15-35) of a line into its two operands,
// spaces around each removed; an absent operand is empty (first == end).
struct ExampleOperandText {
  const char* first1;
  const char* end1;
  const char* first2;
  const char* end2;
};
ExampleOperandText SplitExampleOperands(const char* line);

// Reads a line from its text with the symbols as they stand (what each step
// of execution would find by parsing it anew).
ExampleLine DecodeExampleLine(Core& core, ExampleState& state, int line);

// The compile: resets the tables, checks every line (the line in PS), then
// the lines with forward references again; afterwards decodes every line
// into state.lines and gives every line its index as its listing address.
void AssembleExample(Core& core, ExampleState& state);
inline void AssembleExample(Core& core) {
  AssembleExample(core, ExampleOf(core));
}
// Checks line state.regs.ps (both passes).
void AssembleLineExample(Core& core, ExampleState& state);

}  // namespace tz
