#include "targets/example/example_exec.h"

#include <array>
#include <cstring>

#include "core/core.h"
#include "core/run_control.h"
#include "text/texts.h"
#include "core/breakpoints.h"
#include "core/undo.h"

namespace tz {

namespace {

// This processor shows the running window once a run has passed 100 steps.
constexpr uint64_t kExampleRunningWindowSteps = 100;

// Undo record layout (see example_exec.h).
constexpr int kRecA = 0, kRecB = 1, kRecC = 2, kRecD = 3, kRecDk = 4, kRecSk = 5, kRecYg = 7,
              kRecPs = 9, kRecWrites = 11, kRecAddress1 = 12, kRecAddress2 = 14, kRecOld1 = 16,
              kRecOld2 = 17;

void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t Get16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

void Message(Core& core, const char* text) {
  if (core.hooks != nullptr) core.hooks->Message(text);
}

// Every step writes a record of this processor's size; a history opened for
// another processor is reopened first.
void EnsureExampleHistory(Core& core) {
  if (core.undo.ring.recordSize != kExampleUndoRecordBytes) {
    OpenUndoHistory(core.undo, kExampleUndoRecordBytes);
  }
}

[[gnu::always_inline]] inline void OpenRecord(Core& core, const ExampleRegisters& r) {
  uint8_t* rec = core.undo.ring.Open();
  rec[kRecA] = r.A();
  rec[kRecB] = r.B();
  rec[kRecC] = r.C();
  rec[kRecD] = r.D();
  rec[kRecDk] = r.dk;
  Put16(rec + kRecSk, r.sk);
  Put16(rec + kRecYg, r.yg);
  Put16(rec + kRecPs, r.ps);
  rec[kRecWrites] = 0;
}

constexpr bool Has(uint8_t dk, uint8_t flag) {
  return (dk & flag) != 0;
}

constexpr bool ConditionRule(ExampleCond cond, uint8_t dk) {
  const bool s = Has(dk, kExampleFlagS);
  const bool e = Has(dk, kExampleFlagE);
  const bool t = Has(dk, kExampleFlagT);
  const bool y = Has(dk, kExampleFlagY);
  const bool n = Has(dk, kExampleFlagN);
  switch (cond) {
    case ExampleCond::kDee: return s;
    case ExampleCond::kDed: return !s;
    case ExampleCond::kDev: return e;
    case ExampleCond::kDey: return !e;
    case ExampleCond::kDtv: return t;
    case ExampleCond::kDty: return !t;
    case ExampleCond::kDyv: return y;
    case ExampleCond::kDyy: return !y;
    case ExampleCond::kDen: return n;
    case ExampleCond::kDep: return !n;
    case ExampleCond::kDek: return n != t;
    case ExampleCond::kDbe: return n == t;
    case ExampleCond::kDke: return s || n != t;
    case ExampleCond::kDeb: return !s && n == t;
    case ExampleCond::kDeu: return e && !s;
    case ExampleCond::kDie: return !e || s;
    case ExampleCond::kDue: return e || s;
    case ExampleCond::kDei: return !e && !s;
    case ExampleCond::kNone: return false;
  }
  return false;
}

// The conditions test only the five low flags: for each condition, bit n
// tells whether it holds when those flags are n.
constexpr int kConditionCount = static_cast<int>(ExampleCond::kDei) + 1;
constexpr std::array<uint32_t, kConditionCount> kConditionTable = [] {
  std::array<uint32_t, kConditionCount> t{};
  for (int c = 0; c < kConditionCount; ++c) {
    for (uint32_t flags = 0; flags < 32; ++flags) {
      if (ConditionRule(static_cast<ExampleCond>(c), static_cast<uint8_t>(flags))) {
        t[c] |= uint32_t{1} << flags;
      }
    }
  }
  return t;
}();
static_assert((kExampleFlagE | kExampleFlagY | kExampleFlagS | kExampleFlagN | kExampleFlagT) ==
              0x1F);

bool ConditionHolds(ExampleCond cond, uint8_t dk) {
  return kConditionTable[static_cast<int>(cond)] >> (dk & 0x1F) & 1;
}

[[gnu::noinline]] void StopLeavingSource(Core& core) {
  Message(core, text::kExLeftSource);
  core.abortState = kAbortStopInstruction;
  DropUndoRecord(core.undo);
}

// One step's view of the machine: the operands, the width of the operation
// and the flag arithmetic at that width.
class LineExecutor {
 public:
  LineExecutor(Core& core, ExampleRegisters& regs, const ExampleLine& line)
      : core_(core),
        r_(regs),
        memory_(core.Memory()),
        d_(line.first),
        s_(line.second),
        word_(line.word),
        mask_(line.mask),
        top_(line.top) {}

  // Runs the instruction; returns false for DUR and SON.
  [[gnu::always_inline]] bool Run(const ExampleMnemonic& row) {
    const uint16_t x = ReadFirst();
    const uint16_t y = ReadSecond();
    switch (row.op) {
      case ExampleOp::kBlank:
      case ExampleOp::kGec:
      case ExampleOp::kEst:
        break;
      case ExampleOp::kAkt:
      case ExampleOp::kYuk:
        StoreFirst(y);
        SetZeroNegative(y);
        break;
      case ExampleOp::kYaz:
        StoreSecond(x);
        break;
      case ExampleOp::kTks:
        StoreSecond(x);
        StoreFirst(y);
        break;
      case ExampleOp::kTop:
      case ExampleOp::kTope: {
        const uint16_t carry = row.op == ExampleOp::kTope && Has(r_.dk, kExampleFlagE) ? 1 : 0;
        const uint16_t res = Cut(x + (y & mask_) + carry);
        StoreFirst(res);
        Arithmetic(x, y, res, Signed(x) + Signed(y) + carry, CarryOut(x, y, res));
        break;
      }
      case ExampleOp::kCik:
      case ExampleOp::kCike: {
        const uint16_t borrow = row.op == ExampleOp::kCike && Has(r_.dk, kExampleFlagE) ? 1 : 0;
        const uint16_t res = Cut(x - (y & mask_) - borrow);
        StoreFirst(res);
        Arithmetic(x, y, res, Signed(x) - Signed(y) - borrow, BorrowOut(x, y, res));
        break;
      }
      case ExampleOp::kKar: {
        const uint16_t res = Cut(x - (y & mask_));
        SetZeroNegative(res);
        SetFlag(kExampleFlagE, BorrowOut(x, y, res));
        break;
      }
      case ExampleOp::kVe:
      case ExampleOp::kVeya:
      case ExampleOp::kYada: {
        const uint16_t res = Cut(row.op == ExampleOp::kVe     ? x & y
                                 : row.op == ExampleOp::kVeya ? x | y
                                                              : x ^ y);
        StoreFirst(res);
        SetZeroNegative(res);
        break;
      }
      case ExampleOp::kTum:
      case ExampleOp::kEks: {
        const uint16_t res = Cut(row.op == ExampleOp::kTum ? ~x : 0 - x);
        StoreFirst(res);
        SetZeroNegative(res);
        break;
      }
      case ExampleOp::kArt:
      case ExampleOp::kAzt: {
        const bool up = row.op == ExampleOp::kArt;
        const uint16_t res = Cut(up ? x + 1 : x - 1);
        StoreFirst(res);
        SetFlag(kExampleFlagT, OutOfRange(Signed(x) + (up ? 1 : -1)));
        SetZeroNegative(res);
        SetFlag(kExampleFlagE, up ? res == 0 : x == 0);
        break;
      }
      case ExampleOp::kSil:
        if (d_.loc == ExampleLoc::kFlag) {
          SetFlag(d_.flag, false);
        } else {
          StoreFirst(0);
          r_.dk = static_cast<uint8_t>((r_.dk & ~(kExampleFlagE | kExampleFlagY | kExampleFlagN |
                                                  kExampleFlagT)) |
                                       kExampleFlagS);
        }
        break;
      case ExampleOp::kKur:
        SetFlag(d_.flag, true);
        break;
      case ExampleOp::kSag:
      case ExampleOp::kSagi:
      case ExampleOp::kSagd: {
        uint16_t res = static_cast<uint16_t>(x >> 1);
        if (row.op == ExampleOp::kSagi) res |= x & top_;
        if (row.op == ExampleOp::kSagd && (x & 1) != 0) res |= top_;
        StoreFirst(res);
        SetFlag(kExampleFlagE, (x & 1) != 0);
        break;
      }
      case ExampleOp::kSol:
      case ExampleOp::kSold: {
        uint16_t res = Cut(x << 1);
        if (row.op == ExampleOp::kSold && (x & top_) != 0) res |= 1;
        StoreFirst(res);
        SetFlag(kExampleFlagE, (x & top_) != 0);
        break;
      }
      case ExampleOp::kOna:
        DecimalAdjust();
        break;
      case ExampleOp::kYig:
        if (word_) {
          Push(static_cast<uint8_t>(x));
          Push(static_cast<uint8_t>(x >> 8));
        } else {
          Push(static_cast<uint8_t>(x));
        }
        break;
      case ExampleOp::kCek: {
        uint16_t v = Pull();
        if (word_) v = static_cast<uint16_t>(v << 8 | Pull());
        StoreFirst(v);
        SetZeroNegative(v);
        break;
      }
      case ExampleOp::kJump:
        JumpTo(x);
        break;
      case ExampleOp::kJumpIfFlag:
        if (Has(r_.dk, d_.flag)) JumpTo(y);
        break;
      case ExampleOp::kCall:
        Call(x);
        break;
      case ExampleOp::kCallIfFlag:
        if (Has(r_.dk, d_.flag)) Call(y);
        break;
      case ExampleOp::kDon:
      case ExampleOp::kDonk: {
        const uint16_t high = Pull();
        const auto line = static_cast<uint16_t>(high << 8 | Pull());
        r_.ps = row.op == ExampleOp::kDon ? line : static_cast<uint16_t>(line - 1);
        break;
      }
      case ExampleOp::kDur:
        Message(core_, text::kExStopDur);
        return false;
      case ExampleOp::kSon:
        Message(core_, text::kExStopSon);
        return false;
      case ExampleOp::kBek:
        Message(core_, text::kExWaitUndefined);
        break;
      case ExampleOp::kVer:
      case ExampleOp::kKesk:
        SetFlag(kExampleFlagK, row.op == ExampleOp::kVer);
        break;
      case ExampleOp::kBranch:
        if (ConditionHolds(row.cond, r_.dk)) JumpTo(x);
        break;
    }
    return true;
  }

 private:
  static bool IsMemory(const ExampleOperand& op) {
    return op.loc == ExampleLoc::kMemory || op.loc == ExampleLoc::kMemoryIndexed;
  }

  uint16_t Cut(int v) const { return static_cast<uint16_t>(v & mask_); }
  int Signed(uint16_t v) const {
    v = Cut(v);
    return (v & top_) != 0 ? v - (mask_ + 1) : v;
  }
  bool OutOfRange(int v) const { return word_ ? v < -32768 || v > 32767 : v < -128 || v > 127; }
  bool CarryOut(uint16_t x, uint16_t y, uint16_t r) const {
    return ((x & y) | (y & ~r) | (x & ~r)) & top_;
  }
  bool BorrowOut(uint16_t x, uint16_t y, uint16_t r) const {
    return ((~x & y) | (~x & r) | (y & r)) & top_;
  }

  void SetFlag(uint8_t flag, bool on) {
    r_.dk = static_cast<uint8_t>(on ? r_.dk | flag : r_.dk & ~flag);
  }
  void SetZeroNegative(uint16_t v) {
    SetFlag(kExampleFlagS, Cut(v) == 0);
    SetFlag(kExampleFlagN, (v & top_) != 0);
  }
  // T, S, N, Y and E of an addition or subtraction; the half carry uses the
  // addition's rule for both.
  void Arithmetic(uint16_t x, uint16_t y, uint16_t res, int exact, bool carry) {
    SetFlag(kExampleFlagT, OutOfRange(exact));
    SetZeroNegative(res);
    SetFlag(kExampleFlagY, ((x & y) | (y & ~res) | (x & ~res)) & 0x08);
    SetFlag(kExampleFlagE, carry);
  }

  void DecimalAdjust() {
    uint16_t res = r_.A();
    const bool halfCarry = Has(r_.dk, kExampleFlagY);
    SetFlag(kExampleFlagY, false);
    if ((res & 0x0F) > 9 || halfCarry) {
      res = static_cast<uint16_t>(res + 6);
      SetFlag(kExampleFlagY, true);
    }
    if ((res & 0xF0) > 0x90 || Has(r_.dk, kExampleFlagE)) res = static_cast<uint16_t>(res + 0x60);
    SetFlag(kExampleFlagE, (res & 0x100) != 0);
    r_.SetA(static_cast<uint8_t>(res));
    SetFlag(kExampleFlagS, (res & 0xFF) == 0);
    SetFlag(kExampleFlagN, (res & 0x80) != 0);
  }

  uint16_t ReadFirst() const {
    switch (d_.loc) {
      case ExampleLoc::kRegister: return ReadExampleRegister(r_, d_.reg);
      case ExampleLoc::kValue: return d_.value;
      case ExampleLoc::kMemory:
      case ExampleLoc::kMemoryIndexed: return memory_[ExampleOperandAddress(d_, r_)];
      default: return 0;
    }
  }
  uint16_t ReadSecond() const {
    switch (s_.loc) {
      case ExampleLoc::kRegister: return ReadExampleRegister(r_, s_.reg);
      case ExampleLoc::kValue: return s_.value;
      case ExampleLoc::kMemory:
      case ExampleLoc::kMemoryIndexed: {
        const uint16_t address = ExampleOperandAddress(s_, r_);
        return word_ ? ReadWordExample(memory_, address) : memory_[address];
      }
      default: return 0;
    }
  }

  void WriteAt(uint16_t address, uint16_t v) {
    if (word_) {
      ExampleMemWrite(core_, address, static_cast<uint8_t>(v >> 8));
      ExampleMemWrite(core_, static_cast<uint16_t>(address + 1), static_cast<uint8_t>(v));
    } else {
      ExampleMemWrite(core_, address, static_cast<uint8_t>(v));
    }
  }
  void StoreFirst(uint16_t v) {
    if (d_.loc == ExampleLoc::kRegister) {
      WriteExampleRegister(r_, d_.reg, v);
    } else if (IsMemory(d_)) {
      WriteAt(ExampleOperandAddress(d_, r_), v);
    }
  }
  // The second operand of an exchange or a store: a register, memory, or a
  // symbol whose value is the address.
  void StoreSecond(uint16_t v) {
    if (s_.loc == ExampleLoc::kRegister) {
      WriteExampleRegister(r_, s_.reg, v);
    } else if (s_.loc != ExampleLoc::kNone && s_.loc != ExampleLoc::kFlag) {
      WriteAt(ExampleOperandAddress(s_, r_), v);
    }
  }

  void Push(uint8_t v) {
    --r_.yg;
    ExampleMemWrite(core_, r_.yg, v);
  }
  uint8_t Pull() { return memory_[r_.yg++]; }

  // The step then adds one, landing on the target line.
  void JumpTo(uint16_t line) { r_.ps = static_cast<uint16_t>(line - 1); }
  void Call(uint16_t line) {
    Push(static_cast<uint8_t>(r_.ps));
    Push(static_cast<uint8_t>(r_.ps >> 8));
    JumpTo(line);
  }

  Core& core_;
  ExampleRegisters& r_;
  uint8_t* memory_;
  const ExampleOperand& d_;
  const ExampleOperand& s_;
  const bool word_;
  const uint16_t mask_;
  const uint16_t top_;
};

// Leaving the text: the instruction's changes stay, its record goes; PS
// stays on the last line.
[[gnu::always_inline]] inline void LeaveSource(Core& core, ExampleRegisters& r) {
  r.ps = static_cast<uint16_t>(core.text.lineCount - 1);
  StopLeavingSource(core);
}

// Where a step goes on from the line after its own (or its jump's target):
// the next line with an instruction, as the compile counted them, or as the
// text shows now.
struct CompiledNextLine {
  const ExampleLine* lines;
  uint16_t operator()(const Core&, uint16_t ps, int lineCount) const {
    return ps < lineCount ? static_cast<uint16_t>(ps + lines[ps].skip) : ps;
  }
};
struct ScannedNextLine {
  uint16_t operator()(const Core& core, uint16_t ps, int lineCount) const {
    while (ps < lineCount && !HasInstruction(core, ps)) ++ps;
    return ps;
  }
};

// One line; rows is the mnemonic table (looked up once by a run).
// The registers may be a run's own copy of them.
template <class NextLine>
[[gnu::always_inline]] inline void StepLine(Core& core, ExampleRegisters& r,
                                            const ExampleLine& line,
                                            const ExampleMnemonic* rows, NextLine nextLine) {
  const int lineCount = core.text.lineCount;
  OpenRecord(core, r);
  if (r.ps >= lineCount) {
    LeaveSource(core, r);
    return;
  }
  // A comment or an unknown mnemonic (only reachable by setting PS by hand)
  // is passed over like a line with a label only.
  if (line.row < 0 || line.row == 0) {
    ++r.ps;
    return;
  }
  const ExampleMnemonic& row = rows[line.row];
  LineExecutor executor(core, r, line);
  if (!executor.Run(row)) {
    // DUR and SON: PS stays on the line, the run ends, the step is not kept.
    core.abortState = kAbortStopInstruction;
    DropUndoRecord(core.undo);
    return;
  }
  r.ps = nextLine(core, static_cast<uint16_t>(r.ps + 1), lineCount);
  if (r.ps >= lineCount) LeaveSource(core, r);
}

bool IsCallLine(const Core& core, int line) {
  const char* t = core.text.Line(line) + kMnemonicColumn;
  const char* prefix = text::kExCallPrefix;
  for (int i = 0; prefix[i] != '\0'; ++i) {
    if (ToUpperTr(core.letters, static_cast<uint8_t>(t[i])) != static_cast<uint8_t>(prefix[i])) {
      return false;
    }
  }
  return true;
}

// The example processor's run loop, over the same controls as the machine-code
// processors' (core/run_control.h): a step is a line, PS plays the part of PC.
template <class Control>
RunResult RunLinesWith(Core& core, ExampleState& state, Control& control) {
  const auto stopsAt = control.StopTest();
  const ExampleMnemonic* const rows = ExampleMnemonics().rows.data();
  const CompiledNextLine nextLine{state.lines.data()};
  ExampleRegisters& regs = state.regs;
  uint64_t steps = 0;
  uint64_t budget = control.FirstBudget();
  for (;;) {
    const uint16_t ps = regs.ps;
    StepLine(core, regs, ps < kMaxLines ? state.lines[ps] : ExampleLine{}, rows, nextLine);
    if (core.abortState != kAbortNone) [[unlikely]] return {RunEnd::kStopInstruction, steps};
    ++steps;
    if (--budget == 0 || stopsAt(regs.ps)) [[unlikely]] {
      budget = control.SlowPath(regs.ps, steps);
      if (budget == 0) return {control.end(), steps};
    }
  }
}

// With breakpoints: the free run (the running window after the 100th step);
// without: a counted run of single steps.
RunResult RunLoop(Core& core, ExampleState& state, RunObserver* observer, uint64_t maxSteps,
                  bool breakpoints) {
  core.abortState = kAbortNone;
  EnsureExampleHistory(core);
  if (maxSteps == 0) return {RunEnd::kStepLimit, 0};
  if (breakpoints) {
    RunControl control(core.breakpoints, observer, maxSteps, kExampleRunningWindowSteps);
    return RunLinesWith(core, state, control);
  }
  CountControl control(maxSteps);
  return RunLinesWith(core, state, control);
}

}  // namespace

bool HasInstruction(const Core& core, int line) {
  const char* t = core.text.Line(line);
  if (t[0] == '*') return false;
  for (int c = kMnemonicColumn; c <= kMnemonicColumn + 4; ++c) {
    if (t[c] != ' ') return true;
  }
  return false;
}

bool IsEquateLine(const Core& core, int line) {
  const char* t = core.text.Line(line) + kMnemonicColumn;
  char expected[5];
  std::memset(expected, ' ', sizeof expected);
  const char* name = text::kExMnEst;
  for (int i = 0; i < 3 && name[i] != '\0'; ++i) expected[i] = name[i];
  for (int i = 0; i < 5; ++i) {
    if (ToUpperTr(core.letters, static_cast<uint8_t>(t[i])) != static_cast<uint8_t>(expected[i])) {
      return false;
    }
  }
  return true;
}

bool HasExecutableLine(const Core& core) {
  for (int line = 0; line < core.text.lineCount; ++line) {
    if (HasInstruction(core, line) && !IsEquateLine(core, line)) return true;
  }
  return false;
}

void ExampleStep(Core& core, ExampleState& state) {
  EnsureExampleHistory(core);
  const uint16_t ps = state.regs.ps;
  StepLine(core, state.regs, ps < kMaxLines ? state.lines[ps] : ExampleLine{},
           ExampleMnemonics().rows.data(), CompiledNextLine{state.lines.data()});
}

void ExampleStepFromText(Core& core, ExampleState& state) {
  EnsureExampleHistory(core);
  const uint16_t ps = state.regs.ps;
  StepLine(core, state.regs,
           ps < core.text.lineCount ? DecodeExampleLine(core, state, ps) : ExampleLine{},
           ExampleMnemonics().rows.data(), ScannedNextLine{});
}

void ExampleMemWrite(Core& core, uint16_t address, uint8_t byte) {
  uint8_t* memory = core.Memory();
  uint8_t* rec = core.undo.ring.Newest();
  const uint8_t noted = rec[kRecWrites];
  if (noted < 2) {
    Put16(rec + (noted == 0 ? kRecAddress1 : kRecAddress2), address);
    rec[noted == 0 ? kRecOld1 : kRecOld2] = memory[address];
    rec[kRecWrites] = static_cast<uint8_t>(noted + 1);
  }
  memory[address] = byte;
}

void ExampleUndo(Core& core, ExampleState& state) {
  UndoHistory& history = core.undo;
  if (history.Empty() || history.ring.recordSize != kExampleUndoRecordBytes) return;
  uint8_t* rec = history.ring.Newest();
  ExampleRegisters& r = state.regs;
  r.SetA(rec[kRecA]);
  r.SetB(rec[kRecB]);
  r.SetC(rec[kRecC]);
  r.SetD(rec[kRecD]);
  r.dk = rec[kRecDk];
  r.sk = Get16(rec + kRecSk);
  r.yg = Get16(rec + kRecYg);
  r.ps = Get16(rec + kRecPs);
  uint8_t* memory = core.Memory();
  if (rec[kRecWrites] >= 2) memory[Get16(rec + kRecAddress2)] = rec[kRecOld2];
  if (rec[kRecWrites] >= 1) memory[Get16(rec + kRecAddress1)] = rec[kRecOld1];
  rec[kRecWrites] = 0;
  DropUndoRecord(history);
}

bool ExampleSettlePs(Core& core, ExampleState& state) {
  ExampleRegisters& r = state.regs;
  const int lineCount = core.text.lineCount;
  while (r.ps < lineCount && (!HasInstruction(core, r.ps) || IsEquateLine(core, r.ps))) ++r.ps;
  if (r.ps < lineCount) return true;
  Message(core, text::kExLeftSource);
  r.ps = static_cast<uint16_t>(lineCount - 1);
  return false;
}

void ExampleResetPsYg(Core& core, ExampleState& state) {
  state.regs.ps = core.startAddress;
  state.regs.yg = core.stackInitAddress;
}

RunResult ExampleRun(Core& core, ExampleState& state, RunObserver* observer, uint64_t maxSteps) {
  return RunLoop(core, state, observer, maxSteps, true);
}

RunResult ExampleStepOver(Core& core, ExampleState& state, RunObserver* observer) {
  const int lineCount = core.text.lineCount;
  const uint16_t ps = state.regs.ps;
  if (ps >= lineCount || !IsCallLine(core, ps)) return RunLoop(core, state, nullptr, 1, false);
  int next = ps + 1;
  while (next < lineCount && !HasInstruction(core, next)) ++next;
  if (next >= lineCount) return ExampleRun(core, state, observer);
  return ExampleRunToLine(core, state, static_cast<uint16_t>(next), observer);
}

RunResult ExampleRunToLine(Core& core, ExampleState& state, uint16_t line, RunObserver* observer) {
  SetTemporaryBreakpoint(core.breakpoints, line);
  const RunResult result = ExampleRun(core, state, observer);
  ClearTemporaryBreakpoint(core.breakpoints);
  return result;
}

RunResult ExampleStepCount(Core& core, ExampleState& state, uint64_t maxSteps) {
  return RunLoop(core, state, nullptr, maxSteps, false);
}

}  // namespace tz
