/*
 * Assembles source for the example processor, where an address is a text line number, and decodes
 * it into the line records that execution reads. AssembleExample drives the work:
 * AssembleLineExample checks each line and defines its label, lines with unknown symbols are
 * assembled again from the forward reference list, and DecodeExampleLine then parses the lines
 * once more without reporting errors. Both line routines share the sorted mnemonic table,
 * SplitExampleOperands and ParseOperandExample. The parser takes its line number from
 * state.regs.ps, so that register must be set before each call.
 */
#include "targets/example/example_asm.h"

#include <algorithm>
#include <cstring>

#include "core/core.h"
#include "core/errors.h"
#include "core/sorted_search.h"
#include "core/symbols.h"
#include "core/term_scan.h"
#include "targets/example/example_exec.h"
#include "targets/example/example_reserved_words.h"
#include "text/texts.h"

namespace tz {

namespace {

// Used as an exclusive bound, whereas kOperandLast below is inclusive and gets 1 added wherever a
// bound is needed.
constexpr int kLabelEnd = kMnemonicColumn - 1;  // the label field is columns 0-7
constexpr int kOperandLast = kCommentColumn - 1;  // the operand field ends at column 35

// $1F, %101 and 31.
constexpr NumberSyntax kExampleNumbers{.dollarHex = true, .percentBinary = true};

// The instruction set as data: the spelling comes from the text set, so the
// order is known only once the texts are linked.
struct MnemonicSource {
  // The address of the text pointer is a constant even though the spelling is not, which lets the
  // table be constexpr.
  const char* const* text;
  ExampleOp op;
  ExampleCond cond;
  uint8_t mask1;
  uint8_t mask2;
};

using Op = ExampleOp;
using Cond = ExampleCond;
constexpr MnemonicSource kMnemonicSources[] = {
    {&text::kExMnBlank, Op::kBlank, Cond::kNone, 0x00, 0x00},  // operands not examined
    {&text::kExMnAkt, Op::kAkt, Cond::kNone, 0xF0, 0xA0},      // register, same width
    {&text::kExMnAlt, Op::kCall, Cond::kNone, 0x04, 0x00},     // label
    {&text::kExMnAltk, Op::kCallIfFlag, Cond::kNone, 0x02, 0x04},  // flag, label
    {&text::kExMnArt, Op::kArt, Cond::kNone, 0xF8, 0x00},     // register or memory
    {&text::kExMnAzt, Op::kAzt, Cond::kNone, 0xF8, 0x00},
    {&text::kExMnBag, Op::kJump, Cond::kNone, 0x04, 0x00},
    {&text::kExMnBagk, Op::kJumpIfFlag, Cond::kNone, 0x02, 0x04},
    {&text::kExMnBek, Op::kBek, Cond::kNone, 0x00, 0x00},
    {&text::kExMnDbe, Op::kBranch, Cond::kDbe, 0x04, 0x00},
    {&text::kExMnDeb, Op::kBranch, Cond::kDeb, 0x04, 0x00},
    {&text::kExMnDed, Op::kBranch, Cond::kDed, 0x04, 0x00},
    {&text::kExMnDee, Op::kBranch, Cond::kDee, 0x04, 0x00},
    {&text::kExMnDek, Op::kBranch, Cond::kDek, 0x04, 0x00},
    {&text::kExMnDen, Op::kBranch, Cond::kDen, 0x04, 0x00},
    {&text::kExMnDep, Op::kBranch, Cond::kDep, 0x04, 0x00},
    {&text::kExMnDeu, Op::kBranch, Cond::kDeu, 0x04, 0x00},
    {&text::kExMnDev, Op::kBranch, Cond::kDev, 0x04, 0x00},
    {&text::kExMnDey, Op::kBranch, Cond::kDey, 0x04, 0x00},
    {&text::kExMnDei, Op::kBranch, Cond::kDei, 0x04, 0x00},
    {&text::kExMnDhz, Op::kJump, Cond::kNone, 0x04, 0x00},
    {&text::kExMnDke, Op::kBranch, Cond::kDke, 0x04, 0x00},
    {&text::kExMnDtv, Op::kBranch, Cond::kDtv, 0x04, 0x00},
    {&text::kExMnDty, Op::kBranch, Cond::kDty, 0x04, 0x00},
    {&text::kExMnDue, Op::kBranch, Cond::kDue, 0x04, 0x00},
    {&text::kExMnDur, Op::kDur, Cond::kNone, 0x00, 0x00},
    {&text::kExMnDyv, Op::kBranch, Cond::kDyv, 0x04, 0x00},
    {&text::kExMnDyy, Op::kBranch, Cond::kDyy, 0x04, 0x00},
    {&text::kExMnDie, Op::kBranch, Cond::kDie, 0x04, 0x00},
    {&text::kExMnDon, Op::kDon, Cond::kNone, 0x00, 0x00},
    {&text::kExMnDonk, Op::kDonk, Cond::kNone, 0x00, 0x00},
    {&text::kExMnEks, Op::kEks, Cond::kNone, 0xC8, 0x00},  // 8-bit register or memory
    {&text::kExMnEst, Op::kEst, Cond::kNone, 0xFF, 0x00},  // checked by the equate rule
    {&text::kExMnGec, Op::kGec, Cond::kNone, 0x00, 0x00},
    {&text::kExMnKar, Op::kKar, Cond::kNone, 0xF0, 0xF8},  // register; same width, number, memory
    {&text::kExMnKesk, Op::kKesk, Cond::kNone, 0x00, 0x00},
    {&text::kExMnKur, Op::kKur, Cond::kNone, 0x02, 0x00},  // flag
    {&text::kExMnOna, Op::kOna, Cond::kNone, 0x40, 0x00},  // A
    {&text::kExMnSag, Op::kSag, Cond::kNone, 0xC8, 0x00},
    {&text::kExMnSagd, Op::kSagd, Cond::kNone, 0xC8, 0x00},
    {&text::kExMnSagi, Op::kSagi, Cond::kNone, 0xC8, 0x00},
    {&text::kExMnSol, Op::kSol, Cond::kNone, 0xC8, 0x00},
    {&text::kExMnSold, Op::kSold, Cond::kNone, 0xC8, 0x00},
    {&text::kExMnSon, Op::kSon, Cond::kNone, 0x00, 0x00},
    {&text::kExMnSil, Op::kSil, Cond::kNone, 0xCA, 0x00},  // 8-bit register, memory or flag
    {&text::kExMnTks, Op::kTks, Cond::kNone, 0xF0, 0xA0},
    {&text::kExMnTop, Op::kTop, Cond::kNone, 0x50, 0xF8},  // A or AB; same width, number, memory
    {&text::kExMnTope, Op::kTope, Cond::kNone, 0x50, 0xF8},
    {&text::kExMnTum, Op::kTum, Cond::kNone, 0xC8, 0x00},
    {&text::kExMnVe, Op::kVe, Cond::kNone, 0x40, 0xC8},  // A; 8-bit register, number, memory
    {&text::kExMnVer, Op::kVer, Cond::kNone, 0x00, 0x00},
    {&text::kExMnVeya, Op::kVeya, Cond::kNone, 0x40, 0xC8},
    {&text::kExMnYada, Op::kYada, Cond::kNone, 0x40, 0xC8},
    {&text::kExMnYaz, Op::kYaz, Cond::kNone, 0xF0, 0x0C},  // register; memory or symbol
    {&text::kExMnYig, Op::kYig, Cond::kNone, 0xF0, 0x00},  // register
    {&text::kExMnYuk, Op::kYuk, Cond::kNone, 0xF0, 0x58},  // register; number or memory
    {&text::kExMnCek, Op::kCek, Cond::kNone, 0xF0, 0x00},
    {&text::kExMnCik, Op::kCik, Cond::kNone, 0x50, 0xF8},
    {&text::kExMnCike, Op::kCike, Cond::kNone, 0x50, 0xF8},
};
// The table builder and both searches run to kExampleMnemonicCount, so a row added without raising
// the count must stop the build.
static_assert(std::size(kMnemonicSources) == kExampleMnemonicCount);

// Compares the full fixed width, as the names have no terminator. Bytes are taken as unsigned, so
// letters above 127 sort after the ASCII ones whatever the sign of char; sorting and searching
// must share this order.
int CompareMnemonic(const char* a, const char* b) {
  for (int i = 0; i < kExampleMnemonicWidth; ++i) {
    const auto x = static_cast<uint8_t>(a[i]);
    const auto y = static_cast<uint8_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Names are padded with spaces to match the blank-padded source field and cut at the fixed width.
// The rows are sorted because FindExampleMnemonic searches by halving, and the index after sorting
// is the one a decoded line stores.
ExampleMnemonicTable BuildMnemonicTable() {
  ExampleMnemonicTable t{};
  for (int i = 0; i < kExampleMnemonicCount; ++i) {
    const MnemonicSource& s = kMnemonicSources[i];
    ExampleMnemonic& row = t.rows[i];
    std::memset(row.name, ' ', kExampleMnemonicWidth);
    const char* name = *s.text;
    for (int j = 0; j < kExampleMnemonicWidth && name[j] != '\0'; ++j) row.name[j] = name[j];
    row.op = s.op;
    row.cond = s.cond;
    row.mask1 = s.mask1;
    row.mask2 = s.mask2;
  }
  std::sort(t.rows.begin(), t.rows.end(), [](const ExampleMnemonic& a, const ExampleMnemonic& b) {
    return CompareMnemonic(a.name, b.name) < 0;
  });
  return t;
}

// The register or flag that a one- or two-character operand names, folded.
struct NamedOperand {
  const char* name;
  ExampleLoc loc;
  ExampleReg reg;
  uint8_t flag;
  uint8_t kind1;
  uint8_t kind2;
};
// kind1 applies to a first operand and kind2 to a second. A and AB have kinds of their own only as
// first operand, so a mask of 0x50 can demand the accumulator there, while as second operand they
// count as plain 8-bit and 16-bit registers. In the flag rows reg is a filler; loc tells whether
// reg or flag counts.
constexpr NamedOperand kNamedOperands[] = {
    {"A", ExampleLoc::kRegister, ExampleReg::kA, 0, kExKindRegA, kExKindReg8},
    {"B", ExampleLoc::kRegister, ExampleReg::kB, 0, kExKindReg8, kExKindReg8},
    {"C", ExampleLoc::kRegister, ExampleReg::kC, 0, kExKindReg8, kExKindReg8},
    {"D", ExampleLoc::kRegister, ExampleReg::kD, 0, kExKindReg8, kExKindReg8},
    {"E", ExampleLoc::kFlag, ExampleReg::kA, kExampleFlagE, kExKindFlag, kExKindFlag},
    {"N", ExampleLoc::kFlag, ExampleReg::kA, kExampleFlagN, kExKindFlag, kExKindFlag},
    {"S", ExampleLoc::kFlag, ExampleReg::kA, kExampleFlagS, kExKindFlag, kExKindFlag},
    {"T", ExampleLoc::kFlag, ExampleReg::kA, kExampleFlagT, kExKindFlag, kExKindFlag},
    {"DK", ExampleLoc::kRegister, ExampleReg::kDk, 0, kExKindReg8, kExKindReg8},
    {"AB", ExampleLoc::kRegister, ExampleReg::kAb, 0, kExKindRegAb, kExKindReg16},
    {"CD", ExampleLoc::kRegister, ExampleReg::kCd, 0, kExKindReg16, kExKindReg16},
    {"SK", ExampleLoc::kRegister, ExampleReg::kSk, 0, kExKindReg16, kExKindReg16},
    {"YG", ExampleLoc::kRegister, ExampleReg::kYg, 0, kExKindReg16, kExKindReg16},
    {"PS", ExampleLoc::kRegister, ExampleReg::kPs, 0, kExKindReg16, kExKindReg16},
};

// Only the source text is folded, since the table names are capitals already. The length test
// keeps A from matching the start of AB.
const NamedOperand* FindNamedOperand(const LetterTable& letters, const char* text, int length) {
  for (const NamedOperand& n : kNamedOperands) {
    if (static_cast<int>(std::strlen(n.name)) != length) continue;
    bool same = true;
    for (int i = 0; i < length && same; ++i) {
      same = ToUpperTr(letters, static_cast<uint8_t>(text[i])) == static_cast<uint8_t>(n.name[i]);
    }
    if (same) return &n;
  }
  return nullptr;
}

// The range excludes to, and an empty range counts as blank.
bool IsBlank(const char* from, const char* to) {
  for (; from < to; ++from) {
    if (*from != ' ') return false;
  }
  return true;
}

// Every mnemonic in plain letters, sorted, with its row: no two mnemonics
// share a plain spelling.
struct PlainMnemonic {
  char name[kExampleMnemonicWidth];
  // Index into ExampleMnemonics; the int8_t holds it as long as the table has no more than 128
  // rows.
  int8_t row;
};
using PlainMnemonicIndex = std::array<PlainMnemonic, kExampleMnemonicCount>;

const PlainMnemonicIndex& PlainMnemonics();

}  // namespace

// Built on the first call and never moved afterwards, so references to its rows stay valid.
const ExampleMnemonicTable& ExampleMnemonics() {
  // A table derived from constant data, the same for the whole run.
  static const ExampleMnemonicTable table = BuildMnemonicTable();
  return table;
}

namespace {

const PlainMnemonicIndex& PlainMnemonics() {
  static const PlainMnemonicIndex index = [] {
    PlainMnemonicIndex out{};
    const ExampleMnemonicTable& t = ExampleMnemonics();
    for (int i = 0; i < kExampleMnemonicCount; ++i) {
      for (int j = 0; j < kExampleMnemonicWidth; ++j) {
        out[i].name[j] = static_cast<char>(PlainLetter(static_cast<uint8_t>(t.rows[i].name[j])));
      }
      out[i].row = static_cast<int8_t>(i);
    }
    // Plain letters change the order: Ü is a byte above 127 but turns into U, so the sequence of
    // the main table cannot be reused for halving.
    std::sort(out.begin(), out.end(), [](const PlainMnemonic& a, const PlainMnemonic& b) {
      return CompareMnemonic(a.name, b.name) < 0;
    });
    return out;
  }();
  return index;
}

}  // namespace

// Looks for the exact spelling first and tries plain letters only when that fails. field must have
// kExampleMnemonicWidth readable characters; the result is a row of ExampleMnemonics in both
// cases, or -1.
int FindExampleMnemonic(const LetterTable& letters, const char* field) {
  char folded[kExampleMnemonicWidth];
  for (int i = 0; i < kExampleMnemonicWidth; ++i) {
    folded[i] = static_cast<char>(ToUpperTr(letters, static_cast<uint8_t>(field[i])));
  }
  const ExampleMnemonicTable& t = ExampleMnemonics();
  const int row = FindByHalving(kExampleMnemonicCount, [&](int mid) {
    return CompareMnemonic(folded, t.rows[mid].name);
  });
  if (row >= 0) return row;
  // The same mnemonic in plain letters: YUK for YÜK, SIL for SİL.
  for (char& c : folded) c = static_cast<char>(PlainLetter(static_cast<uint8_t>(c)));
  const PlainMnemonicIndex& plain = PlainMnemonics();
  const int at = FindByHalving(kExampleMnemonicCount, [&](int mid) {
    return CompareMnemonic(folded, plain[mid].name);
  });
  // The position in the plain index means nothing to callers, so it is translated to the row of
  // the main table.
  return at < 0 ? -1 : plain[at].row;
}

// Returns trimmed half-open ranges that point into the line, so they last only as long as its
// text. The first comma splits: "A , <SK+4>" gives "A" and "<SK+4>", and a further comma stays in
// the second operand.
ExampleOperandText SplitExampleOperands(const char* line) {
  const char* field = line + kOperandColumn;
  const char* fieldEnd = line + kOperandLast + 1;
  const char* comma = static_cast<const char*>(std::memchr(field, ',', fieldEnd - field));
  ExampleOperandText t{};
  // A comma in column 35 ends the first operand and leaves the second empty.
  t.first1 = field;
  t.end1 = comma != nullptr ? comma : fieldEnd;
  while (t.first1 < t.end1 && *t.first1 == ' ') ++t.first1;
  while (t.end1 > t.first1 && t.end1[-1] == ' ') --t.end1;
  if (comma == nullptr) {
    // Without a comma the second operand is an empty range, which the parser turns into a default
    // operand.
    t.first2 = t.end2 = fieldEnd;
    return t;
  }
  t.first2 = comma + 1;
  t.end2 = fieldEnd;
  while (t.first2 < t.end2 && *t.first2 == ' ') ++t.first2;
  while (t.end2 > t.first2 && t.end2[-1] == ' ') --t.end2;
  return t;
}

// Reads one operand from first up to, not including, end. Both modes take the same path, but only
// kCheck records errors and forward references; after an error the operand comes back as far as it
// was filled. wide, if given, receives the signed value before it is cut to 16 bits.
ExampleOperand ParseOperandExample(Core& core, ExampleState& state, const char* first,
                                   const char* end, int which, ExampleParse mode, long* wide) {
  const LetterTable& letters = core.letters;
  const bool check = mode == ExampleParse::kCheck;
  const int line = state.regs.ps;
  // at marks the column of the error; without it the column is given as -1.
  const auto fail = [&](int code, const char* at = nullptr) {
    if (check) AddErrorAt(core, line, code, at != nullptr ? static_cast<int>(at - core.text.Line(line)) : -1);
  };

  ExampleOperand op;
  const int length = static_cast<int>(end - first);
  // wide is left untouched here, so callers set it to 0 beforehand.
  if (length <= 0) return op;
  // A bare number gets a kind of its own only as second operand. As first operand it stays
  // kExKindNone, which the equate rule in AssembleLineExample relies on.
  op.kind = which == 2 ? kExKindNumber2 : kExKindNone;
  op.loc = ExampleLoc::kValue;
  if (length <= 2) {
    // Names are tried before numbers and symbols, so a bare A or SK means the register even if a
    // label is spelled alike.
    if (const NamedOperand* named = FindNamedOperand(letters, first, length)) {
      op.kind = which == 2 ? named->kind2 : named->kind1;
      op.loc = named->loc;
      op.reg = named->reg;
      op.flag = named->flag;
      return op;
    }
  }

  const char* p = first;
  // Past the end this yields 0, which equals none of the characters tested below, so looking ahead
  // needs no extra bounds check.
  const auto at = [&](const char* q) { return q < end ? static_cast<uint8_t>(*q) : uint8_t{0}; };
  bool opened = false;
  bool closed = false;
  bool indexed = false;
  if (*p == '<') {
    opened = true;
    ++p;
    while (p < end && *p == ' ') ++p;
    // The end of the operand counts as the space after SK.
    const uint8_t third = p + 2 < end ? at(p + 2) : ' ';
    // The character after SK decides: <SK+4> is indexed with offset 4, while <SKOR> remains an
    // ordinary symbol that merely begins with SK.
    if (p + 1 < end && ToUpperTr(letters, at(p)) == 'S' && ToUpperTr(letters, at(p + 1)) == 'K' &&
        (third == '+' || third == ' ' || third == '>')) {
      indexed = true;
      p += 2;
      if (p < end && *p == '+') ++p;
    }
  }
  bool negate = false;
  // The sign is read after the index register, so <SK+-4> is an offset of -4, stored as 0xFFFC.
  if (at(p) == '-') {
    negate = true;
    ++p;
  }

  // The term: a number, a symbol, or ">" closing an empty memory operand.
  uint16_t term = 0;
  long wideTerm = 0;
  const auto* u = reinterpret_cast<const uint8_t*>(first);
  const int from = static_cast<int>(p - first);
  if (const ScannedNumber number = ScanNumber(letters, u, from, length, kExampleNumbers);
      number.present) {
    if (number.digits == 0) {  // "$" or "%" alone
      fail(kErrNumberMissing, p);
      return op;
    }
    term = number.value;
    // The cap of 16777216 is far beyond 16 bits, so an oversized number still fails the width
    // check, and its negative still fits a long.
    wideTerm = number.wide < (1u << 24) ? static_cast<long>(number.wide) : 1L << 24;
    p = first + number.end;
  } else if (negate && (p == end || *p == ' ' || *p == '>')) {
    // p has already passed the minus sign, so p - 1 puts the error on it.
    fail(kErrNumberMissing, p - 1);  // a minus sign with nothing after it
    return op;
  } else if (p < end && at(p) == '>') {
    if (!opened) {
      fail(kErrNotOpened);
      return op;
    }
    // No term was given: <SK> keeps an offset of 0.
    closed = true;
    ++p;
  } else if (const SymbolTerm symbol = ScanSymbolTerm(core, u, from, length); symbol.present) {
    p = first + symbol.end;
    op.kind = kExKindSymbol;
    if (symbol.tooLong) {
      fail(kErrNameTooLong, first + from);
    } else if (symbol.missing) {
      // Left at 0 until the fix-up pass knows the symbol.
      if (check && core.firstPass) {
        // In the first pass the symbol may still be defined further down, so the line is queued,
        // not reported. When AssembleExample assembles it again firstPass is false, and a symbol
        // still missing becomes an error.
        AddForwardRef(core, line, 0);
      } else {
        fail(kErrUndefinedSymbol, first + from);
      }
    } else {
      term = symbol.value;
      wideTerm = symbol.value;
    }
  }
  // A negative term wraps: -1 is added as 0xFFFF, while wide keeps -1 for the width check.
  op.value = static_cast<uint16_t>(op.value + (negate ? -term : term));
  if (wide != nullptr) *wide = negate ? -wideTerm : wideTerm;

  while (p < end && *p == ' ') ++p;
  if (p < end && *p == '>' && !closed) {
    if (!opened) {
      fail(kErrNotOpened);
      return op;
    }
    closed = true;
    ++p;
    // Blanks after the bracket count as text too, but SplitExampleOperands has trimmed the end, so
    // whatever remains here is a real leftover.
    if (p < end) {
      fail(kErrAfterClose);
      return op;
    }
  }
  if (p < end) {
    // A stray character ends the operand; an open bracket is not reported too.
    fail(kErrBadCharacter);
    return op;
  }
  if (opened && !closed) {
    fail(kErrNotClosed);
  } else if (opened) {
    // Replaces the number or symbol kind found inside the brackets: the masks judge the operand as
    // memory, whatever its address is made of.
    op.kind = kExKindMemory;
    op.loc = indexed ? ExampleLoc::kMemoryIndexed : ExampleLoc::kMemory;
  }
  return op;
}

// Checks the line named by state.regs.ps and defines its label. An unknown mnemonic ends the line
// at once, but after an operand error the label is still defined unless assembly was aborted, so
// that lines using it do not fail as well.
void AssembleLineExample(Core& core, ExampleState& state) {
  const int line = state.regs.ps;
  core.currentLine = static_cast<int16_t>(line);
  const char* t = core.text.Line(line);
  // An asterisk in column 0 makes the whole line a comment.
  if (t[0] == '*') return;

  const int rowIndex = FindExampleMnemonic(core.letters, t + kMnemonicColumn);
  if (rowIndex < 0) {
    AddError(core, line, kErrNoSuchInstruction);
    return;
  }
  const ExampleMnemonic& row = ExampleMnemonics().rows[rowIndex];

  ExampleOperand first;
  ExampleOperand second;
  long firstWide = 0;
  long secondWide = 0;
  if (row.op == ExampleOp::kBlank && !IsBlank(t + kOperandColumn, t + kOperandLast + 1)) {
    // The mnemonic was typed one field too far to the right.
    AddError(core, line, kErrWrongColumn);
  }
  if (row.op != ExampleOp::kBlank) {
    const ExampleOperandText ops = SplitExampleOperands(t);
    // Remembered so that the width check below runs only when parsing and the mode check found
    // nothing wrong.
    const int errorsBefore = core.errors.count;
    first = ParseOperandExample(core, state, ops.first1, ops.end1, 1, ExampleParse::kCheck, &firstWide);
    second = ParseOperandExample(core, state, ops.first2, ops.end2, 2, ExampleParse::kCheck, &secondWide);
    if (row.mask1 != kExMaskUnchecked) {
      // A mask of 0 admits only kind 0; the AND test alone would refuse everything.
      const auto admits = [](uint8_t kind, uint8_t mask) {
        return mask == 0 ? kind == 0 : (kind & mask) != 0;
      };
      // Each mask sees one operand, so mixed widths need a test of their own: B with CD passes
      // both masks of the kKar row, yet is refused here.
      const bool byteFromWord = (first.kind & 0xC0) != 0 && (second.kind & 0x20) != 0;
      const bool wordFromByte = (first.kind & 0x30) != 0 && (second.kind & 0x80) != 0;
      if (!admits(first.kind, row.mask1) || !admits(second.kind, row.mask2) || byteFromWord ||
          wordFromByte) {
        AddError(core, line, kErrWrongMode);
      }
    }
    if (core.errors.count == errorsBefore) {
      // A number takes the width of the register it goes with; an address is 16 bits.
      const bool wordRegister = (first.kind & 0x30) != 0;
      for (const auto& [operand, value] : {std::pair{&first, firstWide}, std::pair{&second, secondWide}}) {
        int bits = 0;
        if (operand->kind == kExKindMemory) {
          bits = 16;
        } else if (operand == &second && operand->kind == kExKindNumber2) {
          // The first operand sets the width: 300 is accepted with AB but refused with A. Without
          // a 16-bit register as first operand the limit is 8 bits.
          bits = wordRegister ? 16 : 8;
        }
        if (bits != 0 && !FitsBits(value, bits)) {
          AddError(core, line, bits == 8 ? kErrValueNot8Bit : kErrValueNot16Bit);
        }
      }
    }
    // An abort ends the line before its label can enter the symbol table.
    if (core.abortState != kAbortNone) return;
  }

  if (IsBlank(t, t + kLabelEnd)) return;
  // The blank test above guarantees a character for the loop to stop at.
  const char* labelStart = t;
  while (*labelStart == ' ') ++labelStart;
  char field[kNameWidth];
  // The copy covers at most the label field, so the rest of the name must already be spaces.
  std::memset(field, ' ', kNameWidth);
  std::memcpy(field, labelStart, t + kLabelEnd - labelStart);
  const int nameError = CheckSymbolName(core.letters, field, kExampleReservedWords);
  if (nameError != 0) {
    AddError(core, line, nameError);
    return;
  }
  if (row.op == ExampleOp::kEst) {
    // The bits of 0xFA stand for registers, flags and memory, which leaves a number or a symbol as
    // the value of an equate.
    if ((first.kind & 0xFA) != 0 || second.kind != 0) {
      AddError(core, line, kErrWrongMode);
    } else if (first.kind == kExKindNone && !FitsBits(firstWide, 16)) {
      // The general width check passes over a number in first place, because its kind is
      // kExKindNone, so its range is tested here.
      AddError(core, line, kErrValueNot16Bit);
    } else {
      DefineSymbol(core, field, first.value);
    }
    return;
  }
  // Any other label stands for its own line number, the address that jumps use.
  DefineSymbol(core, field, static_cast<uint16_t>(line));
}

// Builds the record execution uses. A comment line or an unknown mnemonic gives the default
// record, and a blank mnemonic gives one without operands.
ExampleLine DecodeExampleLine(Core& core, ExampleState& state, int line) {
  ExampleLine decoded;
  const char* t = core.text.Line(line);
  if (t[0] == '*') return decoded;
  const int rowIndex = FindExampleMnemonic(core.letters, t + kMnemonicColumn);
  if (rowIndex < 0) return decoded;
  decoded.row = static_cast<int8_t>(rowIndex);
  decoded.op = ExampleMnemonics().rows[rowIndex].op;
  decoded.cond = ExampleMnemonics().rows[rowIndex].cond;
  if (decoded.op == ExampleOp::kBlank) return decoded;
  const ExampleOperandText ops = SplitExampleOperands(t);
  // regs.ps is borrowed to tell the parser its line and is put back afterwards, so decoding leaves
  // the register as it was.
  const uint16_t ps = state.regs.ps;
  state.regs.ps = static_cast<uint16_t>(line);
  decoded.first = ParseOperandExample(core, state, ops.first1, ops.end1, 1, ExampleParse::kDecode);
  decoded.second = ParseOperandExample(core, state, ops.first2, ops.end2, 2, ExampleParse::kDecode);
  state.regs.ps = ps;
  const ExampleOperand& d = decoded.first;
  const auto isMemory = [](const ExampleOperand& op) {
    return op.loc == ExampleLoc::kMemory || op.loc == ExampleLoc::kMemoryIndexed;
  };
  // A register as first operand sets the width by itself. For memory the second operand decides:
  // <100>,CD works on a word, while <100> alone works on a byte, with mask 0xFF and top bit 0x80.
  decoded.word = d.loc == ExampleLoc::kRegister
                     ? IsWordRegister(d.reg)
                     : isMemory(d) && decoded.second.loc == ExampleLoc::kRegister &&
                           IsWordRegister(decoded.second.reg);
  decoded.mask = decoded.word ? 0xFFFF : 0xFF;
  decoded.top = decoded.word ? 0x8000 : 0x80;
  if (d.loc == ExampleLoc::kRegister) decoded.firstSlot = ExampleSlotOf(d.reg);
  if (decoded.second.loc == ExampleLoc::kRegister) {
    decoded.secondSlot = ExampleSlotOf(decoded.second.reg);
  }
  return decoded;
}

// The order of the steps matters: all lines, then the queued ones, then decoding, since a line
// decoded earlier could hold 0 for a symbol defined below it. An abort ends the first two loops,
// but the line records are still rebuilt.
void AssembleExample(Core& core, ExampleState& state) {
  ResetCompileTables(core);
  core.firstPass = true;
  for (int line = 0; line < core.text.lineCount; ++line) {
    state.regs.ps = static_cast<uint16_t>(line);
    AssembleLineExample(core, state);
    if (core.abortState != kAbortNone) break;
    // The compile window counts this processor's lines from 1.
    if (core.hooks != nullptr) core.hooks->CompileProgress(line + 1);
  }
  // From here on a missing symbol is reported, not queued, which also keeps the loop below from
  // extending the list it walks.
  core.firstPass = false;
  for (int i = 0; i < core.forwardRefs.count && core.abortState == kAbortNone; ++i) {
    state.regs.ps = static_cast<uint16_t>(core.forwardRefs.records[i].line);
    AssembleLineExample(core, state);
  }
  // Execution reads each line as decoded here: the symbols are final now.
  const uint16_t ps = state.regs.ps;
  // Runs to kMaxLines, not lineCount, so that records left by a longer earlier text are cleared.
  for (int line = 0; line < kMaxLines; ++line) {
    state.lines[line] = line < core.text.lineCount ? DecodeExampleLine(core, state, line)
                                                   : ExampleLine{};
    core.lineCode.lines[line] = {static_cast<uint16_t>(line), 0, false};
  }
  // Counted from the end: a run of lines without an instruction at the end
  // of the text leads past it.
  uint16_t skip = 0;
  for (int line = core.text.lineCount - 1; line >= 0; --line) {
    skip = HasInstruction(core, line) ? 0 : static_cast<uint16_t>(skip + 1);
    state.skip[line] = skip;
    state.lines[line].next = static_cast<uint16_t>(line + 1 + (line + 1 < core.text.lineCount
                                                                   ? state.skip[line + 1]
                                                                   : 0));
  }
  state.regs.ps = ps;
}

}  // namespace tz
