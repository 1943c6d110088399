#include "targets/example/example_exec.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/core.h"
#include "core/ring_run.h"
#include "core/run_control.h"
#include "text/texts.h"
#include "core/breakpoints.h"
#include "core/undo.h"

namespace tz {

namespace {

// This processor shows the running window once a run has passed 100 steps.
constexpr uint64_t kExampleRunningWindowSteps = 100;

// The undo record (see example_exec.h).
struct Record {
  uint16_t regs[5];  // AB, CD, SK, YG, PS
  uint8_t dk;
  uint8_t writes;  // bytes noted, 0-2
  uint16_t address[2];
  uint8_t old[2];
};
static_assert(sizeof(Record) == kExampleUndoRecordBytes);

// The registers as the executor holds them (see ExampleRegisterSlot).
using Words = uint16_t[kExampleWords];

[[gnu::always_inline]] inline void LoadWords(Words& w, const ExampleRegisters& r) {
  w[kExampleWordAb] = r.ab;
  w[kExampleWordCd] = r.cd;
  w[kExampleWordSk] = r.sk;
  w[kExampleWordYg] = r.yg;
  w[kExampleWordPs] = r.ps;
  w[kExampleWordDk] = r.dk;
}
[[gnu::always_inline]] inline void StoreWords(ExampleRegisters& r, const Words& w) {
  r.ab = w[kExampleWordAb];
  r.cd = w[kExampleWordCd];
  r.sk = w[kExampleWordSk];
  r.yg = w[kExampleWordYg];
  r.ps = w[kExampleWordPs];
  r.dk = static_cast<uint8_t>(w[kExampleWordDk]);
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

[[gnu::always_inline]] inline void FillRecord(Record& rec, const Words& w) {
  std::memcpy(rec.regs, w, sizeof rec.regs);
  rec.dk = static_cast<uint8_t>(w[kExampleWordDk]);
  rec.writes = 0;
}

// Stores a byte, noting its address and old value in the step's record.
[[gnu::always_inline]] inline void WriteNoted(uint8_t* memory, Record& rec, uint16_t address,
                                              uint8_t byte) {
  const uint8_t noted = rec.writes;
  if (noted < 2) {
    rec.address[noted] = address;
    rec.old[noted] = memory[address];
    rec.writes = static_cast<uint8_t>(noted + 1);
  }
  memory[address] = byte;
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
}

// One step's view of the machine: the operands, the width of the operation
// and the flag arithmetic at that width.
class LineExecutor {
 public:
  LineExecutor(Core& core, Words& w, const ExampleLine& line, uint8_t* memory, Record& rec)
      : core_(core),
        w_(w),
        memory_(memory),
        rec_(rec),
        line_(line),
        d_(line.first),
        s_(line.second),
        word_(line.word),
        mask_(line.mask),
        top_(line.top) {}

  // Runs the instruction; returns false for DUR and SON.
  [[gnu::always_inline]] bool Run() {
    const uint16_t x = ReadFirst();
    const uint16_t y = ReadSecond();
    switch (line_.op) {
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
        const uint16_t carry = line_.op == ExampleOp::kTope && Has(Dk(), kExampleFlagE) ? 1 : 0;
        const uint16_t res = Cut(x + (y & mask_) + carry);
        StoreFirst(res);
        Arithmetic(x, y, res, Signed(x) + Signed(y) + carry, CarryOut(x, y, res));
        break;
      }
      case ExampleOp::kCik:
      case ExampleOp::kCike: {
        const uint16_t borrow = line_.op == ExampleOp::kCike && Has(Dk(), kExampleFlagE) ? 1 : 0;
        const uint16_t res = Cut(x - (y & mask_) - borrow);
        StoreFirst(res);
        Arithmetic(x, y, res, Signed(x) - Signed(y) - borrow, BorrowOut(x, y, res));
        break;
      }
      case ExampleOp::kKar: {
        const uint16_t res = Cut(x - (y & mask_));
        SetFlags(kExampleFlagS | kExampleFlagN | kExampleFlagE,
                 ZeroNegative(res) | (BorrowOut(x, y, res) ? kExampleFlagE : 0));
        break;
      }
      case ExampleOp::kVe:
      case ExampleOp::kVeya:
      case ExampleOp::kYada: {
        const uint16_t res = Cut(line_.op == ExampleOp::kVe     ? x & y
                                 : line_.op == ExampleOp::kVeya ? x | y
                                                              : x ^ y);
        StoreFirst(res);
        SetZeroNegative(res);
        break;
      }
      case ExampleOp::kTum:
      case ExampleOp::kEks: {
        const uint16_t res = Cut(line_.op == ExampleOp::kTum ? ~x : 0 - x);
        StoreFirst(res);
        SetZeroNegative(res);
        break;
      }
      case ExampleOp::kArt:
      case ExampleOp::kAzt: {
        const bool up = line_.op == ExampleOp::kArt;
        const uint16_t res = Cut(up ? x + 1 : x - 1);
        StoreFirst(res);
        // Overflow: up from the top positive value, down from the top
        // negative one.
        const uint16_t before = Cut(x);
        const bool overflow = up ? before == top_ - 1 : before == top_;
        const bool carry = up ? res == 0 : x == 0;
        SetFlags(kExampleFlagT | kExampleFlagS | kExampleFlagN | kExampleFlagE,
                 (overflow ? kExampleFlagT : 0) | ZeroNegative(res) |
                     (carry ? kExampleFlagE : 0));
        break;
      }
      case ExampleOp::kSil:
        if (d_.loc == ExampleLoc::kFlag) {
          SetFlag(d_.flag, false);
        } else {
          StoreFirst(0);
          SetFlags(kExampleFlagE | kExampleFlagY | kExampleFlagS | kExampleFlagN | kExampleFlagT,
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
        if (line_.op == ExampleOp::kSagi) res |= x & top_;
        if (line_.op == ExampleOp::kSagd && (x & 1) != 0) res |= top_;
        StoreFirst(res);
        SetFlag(kExampleFlagE, (x & 1) != 0);
        break;
      }
      case ExampleOp::kSol:
      case ExampleOp::kSold: {
        uint16_t res = Cut(x << 1);
        if (line_.op == ExampleOp::kSold && (x & top_) != 0) res |= 1;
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
        if (Has(Dk(), d_.flag)) JumpTo(y);
        break;
      case ExampleOp::kCall:
        Call(x);
        break;
      case ExampleOp::kCallIfFlag:
        if (Has(Dk(), d_.flag)) Call(y);
        break;
      case ExampleOp::kDon:
      case ExampleOp::kDonk: {
        const uint16_t high = Pull();
        const auto line = static_cast<uint16_t>(high << 8 | Pull());
        w_[kExampleWordPs] = line_.op == ExampleOp::kDon ? line : static_cast<uint16_t>(line - 1);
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
        SetFlag(kExampleFlagK, line_.op == ExampleOp::kVer);
        break;
      case ExampleOp::kBranch:
        if (ConditionHolds(line_.cond, Dk())) JumpTo(x);
        break;
    }
    return true;
  }

 private:
  static bool IsMemory(const ExampleOperand& op) {
    return op.loc == ExampleLoc::kMemory || op.loc == ExampleLoc::kMemoryIndexed;
  }

  uint8_t Dk() const { return static_cast<uint8_t>(w_[kExampleWordDk]); }
  uint16_t Address(const ExampleOperand& op) const {
    return op.loc == ExampleLoc::kMemoryIndexed
               ? static_cast<uint16_t>(op.value + w_[kExampleWordSk])
               : op.value;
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

  // The flags in `which` take their bits from `values`; the others stay.
  void SetFlags(unsigned which, unsigned values) {
    w_[kExampleWordDk] = static_cast<uint16_t>((w_[kExampleWordDk] & ~which) | values);
  }
  void SetFlag(uint8_t flag, bool on) { SetFlags(flag, on ? flag : 0); }
  // S and N of a result.
  unsigned ZeroNegative(uint16_t v) const {
    return (Cut(v) == 0 ? kExampleFlagS : 0) | ((v & top_) != 0 ? kExampleFlagN : 0);
  }
  void SetZeroNegative(uint16_t v) { SetFlags(kExampleFlagS | kExampleFlagN, ZeroNegative(v)); }
  // T, S, N, Y and E of an addition or subtraction; the half carry uses the
  // addition's rule for both.
  void Arithmetic(uint16_t x, uint16_t y, uint16_t res, int exact, bool carry) {
    SetFlags(kExampleFlagT | kExampleFlagS | kExampleFlagN | kExampleFlagY | kExampleFlagE,
             (OutOfRange(exact) ? kExampleFlagT : 0) | ZeroNegative(res) |
                 ((((x & y) | (y & ~res) | (x & ~res)) & 0x08) != 0 ? kExampleFlagY : 0) |
                 (carry ? kExampleFlagE : 0));
  }

  void DecimalAdjust() {
    uint16_t res = static_cast<uint8_t>(w_[kExampleWordAb] >> 8);
    const bool halfCarry = Has(Dk(), kExampleFlagY);
    SetFlag(kExampleFlagY, false);
    if ((res & 0x0F) > 9 || halfCarry) {
      res = static_cast<uint16_t>(res + 6);
      SetFlag(kExampleFlagY, true);
    }
    if ((res & 0xF0) > 0x90 || Has(Dk(), kExampleFlagE)) res = static_cast<uint16_t>(res + 0x60);
    SetFlag(kExampleFlagE, (res & 0x100) != 0);
    w_[kExampleWordAb] = static_cast<uint16_t>((res & 0xFF) << 8 | (w_[kExampleWordAb] & 0xFF));
    SetFlag(kExampleFlagS, (res & 0xFF) == 0);
    SetFlag(kExampleFlagN, (res & 0x80) != 0);
  }

  uint16_t ReadRegister(ExampleRegisterSlot slot) const {
    return static_cast<uint16_t>(w_[slot.index] >> slot.shift & slot.mask);
  }
  // An 8-bit register takes the low byte of the value.
  void WriteRegister(ExampleRegisterSlot slot, uint16_t v) {
    uint16_t& word = w_[slot.index];
    word = static_cast<uint16_t>((word & ~(slot.mask << slot.shift)) |
                                 (v & slot.mask) << slot.shift);
  }

  // Tested in the order of how often a line has them (a chain of tests is
  // cheaper than a jump table for so few cases).
  uint16_t ReadFirst() const {
    if (d_.loc == ExampleLoc::kRegister) return ReadRegister(line_.firstSlot);
    if (d_.loc == ExampleLoc::kValue) return d_.value;
    if (IsMemory(d_)) return memory_[Address(d_)];
    return 0;
  }
  uint16_t ReadSecond() const {
    if (s_.loc == ExampleLoc::kRegister) return ReadRegister(line_.secondSlot);
    if (s_.loc == ExampleLoc::kValue) return s_.value;
    if (IsMemory(s_)) {
      const uint16_t address = Address(s_);
      return word_ ? ReadWordExample(memory_, address) : memory_[address];
    }
    return 0;
  }

  void WriteAt(uint16_t address, uint16_t v) {
    if (word_) {
      WriteNoted(memory_, rec_, address, static_cast<uint8_t>(v >> 8));
      WriteNoted(memory_, rec_, static_cast<uint16_t>(address + 1), static_cast<uint8_t>(v));
    } else {
      WriteNoted(memory_, rec_, address, static_cast<uint8_t>(v));
    }
  }
  void StoreFirst(uint16_t v) {
    if (d_.loc == ExampleLoc::kRegister) {
      WriteRegister(line_.firstSlot, v);
    } else if (IsMemory(d_)) {
      WriteAt(Address(d_), v);
    }
  }
  // The second operand of an exchange or a store: a register, memory, or a
  // symbol whose value is the address.
  void StoreSecond(uint16_t v) {
    if (s_.loc == ExampleLoc::kRegister) {
      WriteRegister(line_.secondSlot, v);
    } else if (s_.loc != ExampleLoc::kNone && s_.loc != ExampleLoc::kFlag) {
      WriteAt(Address(s_), v);
    }
  }

  void Push(uint8_t v) {
    const auto yg = static_cast<uint16_t>(w_[kExampleWordYg] - 1);
    w_[kExampleWordYg] = yg;
    WriteNoted(memory_, rec_, yg, v);
  }
  uint8_t Pull() {
    const uint16_t yg = w_[kExampleWordYg];
    w_[kExampleWordYg] = static_cast<uint16_t>(yg + 1);
    return memory_[yg];
  }

  // The step then adds one, landing on the target line.
  void JumpTo(uint16_t line) { w_[kExampleWordPs] = static_cast<uint16_t>(line - 1); }
  void Call(uint16_t line) {
    const uint16_t ps = w_[kExampleWordPs];
    Push(static_cast<uint8_t>(ps));
    Push(static_cast<uint8_t>(ps >> 8));
    JumpTo(line);
  }

  Core& core_;
  Words& w_;
  uint8_t* const memory_;
  Record& rec_;
  const ExampleLine& line_;
  const ExampleOperand& d_;
  const ExampleOperand& s_;
  const bool word_;
  const uint16_t mask_;
  const uint16_t top_;
};

// Leaving the text: the instruction's changes stay, its record goes (the
// caller drops it); PS stays on the last line.
[[gnu::always_inline]] inline void LeaveSource(Core& core, Words& w) {
  w[kExampleWordPs] = static_cast<uint16_t>(core.text.lineCount - 1);
  StopLeavingSource(core);
}

// Where a step on `line` goes on, PS being `after` once the instruction ran
// (`before` when it left PS alone): the next line with an instruction from
// the one after PS, as the compile counted them, or as the text shows now.
struct CompiledNextLine {
  const uint16_t* skip;
  uint16_t operator()(const Core&, const ExampleLine& line, uint16_t before, uint16_t after,
                      int lineCount) const {
    if (after == before) return line.next;
    const auto ps = static_cast<uint16_t>(after + 1);
    return ps < lineCount ? static_cast<uint16_t>(ps + skip[ps]) : ps;
  }
};
struct ScannedNextLine {
  uint16_t operator()(const Core& core, const ExampleLine&, uint16_t, uint16_t after,
                      int lineCount) const {
    auto ps = static_cast<uint16_t>(after + 1);
    while (ps < lineCount && !HasInstruction(core, ps)) ++ps;
    return ps;
  }
};

// The line a step at PS executes; past the lines a compile can decode, none.
constexpr ExampleLine kNoLine{};
inline const ExampleLine& LineAt(const ExampleState& state, uint16_t ps) {
  return ps < kMaxLines ? state.lines[ps] : kNoLine;
}

// One line, the registers' old values already in rec, lineCount the text's.
// Returns false when the step stops the run (DUR, SON, leaving the text):
// abortState is set and the record is to be dropped. kPsInText: the caller
// knows PS is on a line of the text.
template <bool kPsInText, class NextLine>
[[gnu::always_inline]] inline bool StepLine(Core& core, Words& w, const ExampleLine& line,
                                            int lineCount, NextLine nextLine, uint8_t* memory,
                                            Record& rec) {
  const uint16_t ps = w[kExampleWordPs];
  if (!kPsInText && ps >= lineCount) {
    LeaveSource(core, w);
    return false;
  }
  // A comment or an unknown mnemonic (only reachable by setting PS by hand)
  // is passed over like a line with a label only.
  if (line.row <= 0) {
    w[kExampleWordPs] = static_cast<uint16_t>(ps + 1);
    return true;
  }
  LineExecutor executor(core, w, line, memory, rec);
  if (!executor.Run()) {
    // DUR and SON: PS stays on the line, the run ends, the step is not kept.
    core.abortState = kAbortStopInstruction;
    return false;
  }
  const uint16_t next = nextLine(core, line, ps, w[kExampleWordPs], lineCount);
  w[kExampleWordPs] = next;
  if (next >= lineCount) {
    LeaveSource(core, w);
    return false;
  }
  return true;
}

// A single step outside a run, through the ring's own bookkeeping.
template <class NextLine>
void StepOnce(Core& core, ExampleState& state, const ExampleLine& line, NextLine nextLine) {
  EnsureExampleHistory(core);
  Record& rec = *reinterpret_cast<Record*>(core.undo.ring.Open());
  Words w;
  LoadWords(w, state.regs);
  FillRecord(rec, w);
  const bool kept =
      StepLine<false>(core, w, line, core.text.lineCount, nextLine, core.Memory(), rec);
  StoreWords(state.regs, w);
  if (!kept) DropUndoRecord(core.undo);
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
// As in their loop (core/ring_run.h), the registers, the newest undo position
// and a step budget live in locals; the ring's other bookkeeping is brought up
// to date when the budget ends or the run does.
template <class Control>
RunResult RunLinesWith(Core& core, ExampleState& state, Control& control) {
  const int lineCount = core.text.lineCount;
  const CompiledNextLine nextLine{state.skip.data()};
  // PS past the text: the first step leaves it. From then on every step
  // leaves PS on a line of the text or stops the run.
  if (state.regs.ps >= lineCount) {
    StepOnce(core, state, kNoLine, nextLine);
    return {RunEnd::kStopInstruction, 0};
  }
  constexpr uint32_t kSize = kExampleUndoRecordBytes;
  UndoHistory& history = core.undo;
  uint8_t* const block = history.ring.block;
  const uint32_t limit = history.ring.limit;
  const uint32_t maxHeld = limit / kSize - 1;
  uint32_t newest = history.ring.newest;
  uint64_t held = history.Count();

  const auto stopsAt = control.StopTest();
  const ExampleLine* const lines = state.lines.data();
  uint8_t* const memory = core.Memory();
  Words w;
  LoadWords(w, state.regs);
  uint64_t done = 0;  // steps completed before the current budget
  uint64_t controlLeft = control.FirstBudget();
  uint64_t granted = NextRingBudget<kSize>(newest, limit, controlLeft);
  uint64_t budget = granted;
  bool stopped = false;
  // The newest record's address; it may stand one record before the block
  // when the next opening wraps (see NextRingBudget).
  uintptr_t slot = reinterpret_cast<uintptr_t>(block) + static_cast<int32_t>(newest);
  for (;;) {
    slot += kSize;
    Record& rec = *reinterpret_cast<Record*>(slot);
    FillRecord(rec, w);
    if (!StepLine<true>(core, w, lines[w[kExampleWordPs]], lineCount, nextLine, memory, rec))
        [[unlikely]] {
      // The stopping step's record was opened and is dropped again; a record
      // that opening it pushed out of a full ring stays lost.
      done += granted - budget;
      held = std::min<uint64_t>(held + (granted - budget) + 1, maxHeld);
      if (held > 0) --held;
      newest = static_cast<uint32_t>(slot - reinterpret_cast<uintptr_t>(block));
      newest = (newest == 0 ? limit : newest) - kSize;
      stopped = true;
      break;
    }
    if (--budget != 0 && !stopsAt(w[kExampleWordPs])) [[likely]]
      continue;
    {
      const uint64_t steps = granted - budget;
      done += steps;
      controlLeft -= steps;
      held = std::min<uint64_t>(held + steps, maxHeld);
      if (controlLeft == 0 || stopsAt(w[kExampleWordPs])) {
        StoreWords(state.regs, w);
        controlLeft = AskControl(control, w[kExampleWordPs], done);
        if (controlLeft == 0) break;
      }
      newest = static_cast<uint32_t>(slot - reinterpret_cast<uintptr_t>(block));
      granted = budget = NextRingBudget<kSize>(newest, limit, controlLeft);
      slot = reinterpret_cast<uintptr_t>(block) + static_cast<int32_t>(newest);
    }
  }
  if (!stopped) newest = static_cast<uint32_t>(slot - reinterpret_cast<uintptr_t>(block));
  StoreWords(state.regs, w);
  history.ring.newest = newest;
  history.ring.oldest = static_cast<uint32_t>((newest + limit - held * kSize) % limit);
  if (stopped) return {RunEnd::kStopInstruction, done};
  return {control.end(), done};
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
  StepOnce(core, state, LineAt(state, state.regs.ps), CompiledNextLine{state.skip.data()});
}

void ExampleStepFromText(Core& core, ExampleState& state) {
  const uint16_t ps = state.regs.ps;
  StepOnce(core, state,
           ps < core.text.lineCount ? DecodeExampleLine(core, state, ps) : ExampleLine{},
           ScannedNextLine{});
}

void ExampleMemWrite(Core& core, uint16_t address, uint8_t byte) {
  WriteNoted(core.Memory(), *reinterpret_cast<Record*>(core.undo.ring.Newest()), address, byte);
}

void ExampleUndo(Core& core, ExampleState& state) {
  UndoHistory& history = core.undo;
  if (history.Empty() || history.ring.recordSize != kExampleUndoRecordBytes) return;
  Record& rec = *reinterpret_cast<Record*>(history.ring.Newest());
  ExampleRegisters& r = state.regs;
  r.ab = rec.regs[kExampleWordAb];
  r.cd = rec.regs[kExampleWordCd];
  r.sk = rec.regs[kExampleWordSk];
  r.yg = rec.regs[kExampleWordYg];
  r.ps = rec.regs[kExampleWordPs];
  r.dk = rec.dk;
  uint8_t* memory = core.Memory();
  if (rec.writes >= 2) memory[rec.address[1]] = rec.old[1];
  if (rec.writes >= 1) memory[rec.address[0]] = rec.old[0];
  rec.writes = 0;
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
