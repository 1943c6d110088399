#include "targets/z80/z80_asm.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/buffer.h"
#include "core/core.h"
#include "core/errors.h"
#include "core/symbols.h"
#include "core/term_scan.h"
#include "targets/z80/z80_opcodes.h"
#include "targets/z80/z80_reserved_words.h"

namespace tz {

namespace {

// Columns: label 0-7, mnemonic or directive 9-12, 13-14 blank, operands 15-34.
constexpr int kLabelEnd = kMnemonicColumn - 1;
constexpr int kMnemonicWidth = 4;
constexpr int kMnemonicEnd = kMnemonicColumn + kMnemonicWidth;
constexpr int kOperandEnd = kCommentColumn - 1;

// 31, 1FH, 17O or 17Q, 101B and "A"; the base letter ends the number, any
// other letter after it is an error.
constexpr NumberSyntax kZ80Numbers{.hexSuffix = true,
                                   .octalSuffix = true,
                                   .binarySuffix = true,
                                   .letterAfterIsError = true,
                                   .quote = '"'};

enum Z80Directive { kNoDirective = 0, kDefb = 1, kDefm, kDefs, kDefw, kEqu, kOrg };

// Sorted; the index is the directive number. Row 0 (blank) never selects one:
// a blank field is taken by the mnemonic table first.
constexpr char Z80DirectiveTable[][kMnemonicWidth] = {
    {' ', ' ', ' ', ' '}, {'D', 'E', 'F', 'B'}, {'D', 'E', 'F', 'M'}, {'D', 'E', 'F', 'S'},
    {'D', 'E', 'F', 'W'}, {'E', 'Q', 'U', ' '}, {'O', 'R', 'G', ' '},
};

// The mnemonic and the 4 blanks of a field fold the plain ASCII way (a
// lower-case "i" is "I" here, never the dotted capital).
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

int CompareField(const char* field, const char* row) {
  for (int i = 0; i < kMnemonicWidth; ++i) {
    const auto a = static_cast<uint8_t>(AsciiUpper(field[i]));
    const auto b = static_cast<uint8_t>(row[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

// The directive number of the 4-character field, or 0.
int FindZ80Directive(const char* field) {
  int low = 0;
  int high = static_cast<int>(sizeof Z80DirectiveTable / kMnemonicWidth) - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int cmp = CompareField(field, Z80DirectiveTable[mid]);
    if (cmp == 0) return mid;
    if (cmp < 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return kNoDirective;
}

// The mnemonic (4 characters), one blank, then the operand pattern; at most
// 27 characters with the terminating zero. The operand field is 20 characters
// and no scan rule appends more than it consumes; only the IM and RST rewrite
// of a long line could pass the limit, and Append cuts it there (such a
// pattern matches no row either way).
constexpr int kPatternSize = 27;
constexpr int kOperandPatternStart = kMnemonicWidth + 1;

struct InstructionPattern {
  char text[kPatternSize] = {};
  int length = 0;

  void Append(char c) {
    if (length < kPatternSize - 1) text[length++] = c;
    text[length] = 0;
  }
  void DropLast() { text[--length] = 0; }
  char Last() const { return text[length - 1]; }
  char BeforeLast() const { return length >= 2 ? text[length - 2] : 0; }
  const char* Operands() const { return text + kOperandPatternStart; }
  bool OperandsAre(const char* s) const { return std::strcmp(Operands(), s) == 0; }
  bool Begins(const char* s) const { return std::strncmp(text, s, std::strlen(s)) == 0; }
  // Replaces count characters at position at by the text s.
  void Replace(int at, int count, const char* s) {
    char rest[kPatternSize];
    std::strcpy(rest, text + at + count);
    text[at] = 0;
    length = at;
    for (const char* p = s; *p != 0; ++p) Append(*p);
    for (const char* p = rest; *p != 0; ++p) Append(*p);
  }
};

// What one line collects while it is scanned and encoded.
struct Z80Line {
  InstructionPattern pattern;
  int16_t operandValue = 0;
  int16_t firstOperandValue = 0;  // operandValue as it stood at the last comma
  // The same before they are cut to 16 bits, for the range checks.
  long operandWide = 0;
  long firstOperandWide = 0;
  int sign = 1;
  bool newOperand = false;
  bool bitInstruction = false;  // BIT, SET, RES: the bit number becomes a digit
  bool unresolved = false;      // a symbol of the line is not defined yet (first pass)
  bool undefined = false;       // a symbol of the line is defined nowhere (fix-up pass)
  uint8_t prefix = 0;           // 0, DD (IX) or FD (IY)
  bool needsDisplacement = false;
  // The index operand was written (IX+d): its d is the displacement. Written
  // (IX) it has none, and the displacement is 0 whatever the other operands hold.
  bool displacementWritten = false;
};

// A number, a symbol or a character constant: a sum of terms is one n.
void AddTermZ80(Z80Line& z, uint16_t value, long wide) {
  InstructionPattern& p = z.pattern;
  if (p.Last() == 'n') {
    // already a value
  } else if (p.Last() == '+' && p.BeforeLast() == 'n') {
    p.DropLast();
  } else {
    p.Append('n');
  }
  if (z.newOperand) {
    z.operandValue = 0;
    z.operandWide = 0;
    z.newOperand = false;
  }
  z.operandValue = static_cast<int16_t>(z.operandValue + z.sign * value);
  z.operandWide += z.sign * wide;
}

// Wider literals count as this wide: far past any field, and no overflow.
constexpr long kWideLimit = 1L << 24;

long WideOf(uint64_t wide) {
  return wide < static_cast<uint64_t>(kWideLimit) ? static_cast<long>(wide) : kWideLimit;
}

// A name at pos: a register or condition goes into the pattern, anything else
// is a symbol and a term. Returns an error code or 0.
int ScanNameZ80(Core& core, const uint8_t* t, int& pos, Z80Line& z) {
  const SymbolTerm symbol = ScanSymbolTerm(core, t, pos, kOperandEnd, &kZ80ReservedWords);
  if (symbol.reserved) {
    for (int i = pos; i < symbol.end; ++i) z.pattern.Append(AsciiUpper(static_cast<char>(t[i])));
    pos = symbol.end;
    return 0;
  }
  pos = symbol.end;
  if (symbol.tooLong) {
    AddTermZ80(z, 0, 0);
    return kErrNameTooLong;
  }
  if (symbol.missing) {
    // The term keeps its place in the pattern, so the line has the same shape
    // and size in both passes.
    AddTermZ80(z, 0, 0);
    if (!core.firstPass) {
      z.undefined = true;
      return kErrUndefinedSymbol;
    }
    if (!z.unresolved) {
      AddForwardRef(core, core.currentLine, core.lineCode.lines[core.currentLine].address);
      z.unresolved = true;
    }
    return 0;
  }
  AddTermZ80(z, symbol.value, symbol.value);
  return 0;
}

// Scans the operand field into the pattern and the values. The first error
// is recorded and ends the scan; so does a full table (AbortState).
void ScanOperandsZ80(Core& core, const uint8_t* t, Z80Line& z) {
  InstructionPattern& p = z.pattern;
  int pos = kOperandColumn;
  while (pos < kOperandEnd) {
    const uint8_t c = t[pos];
    const int start = pos;
    int error = 0;
    const ScannedNumber number = ScanNumber(core.letters, t, pos, kOperandEnd, kZ80Numbers);
    if (number.present) {
      error = number.error;
      AddTermZ80(z, number.value, WideOf(number.wide));
      pos = number.end;
    } else if (c == '"') {
      // A string: the rest of the field as it stands, for DEFM.
      int last = kOperandEnd - 1;
      while (last > pos && t[last] == ' ') --last;
      for (int i = pos; i <= last; ++i) p.Append(static_cast<char>(t[i]));
      break;
    } else if (c == '+' || c == '-') {
      // A minus is kept as a plus: the sign is in the value, and the table
      // writes every displacement as +n.
      if (p.Last() != ' ' && p.Last() != ',' && p.Last() != '(') p.Append('+');
      z.sign = c == '+' ? 1 : -1;
      ++pos;
    } else if (c == ' ') {
      ++pos;
    } else if (IsNameStart(core.letters, c)) {
      error = ScanNameZ80(core, t, pos, z);
    } else {
      if (c == ',') {
        if (z.bitInstruction && p.Last() == 'n') {
          if (z.operandWide < 0 || z.operandWide > 7) {
            error = kErrBitNumber;
          } else {
            p.text[p.length - 1] = static_cast<char>('0' + z.operandValue);
          }
        }
        z.firstOperandValue = z.operandValue;
        z.firstOperandWide = z.operandWide;
        z.newOperand = true;
        z.sign = 1;
      } else if (c != '(' && c != ')' && c != '\'') {
        error = kErrBadCharacter;
      }
      p.Append(static_cast<char>(c));
      ++pos;
    }
    if (error != 0) {
      const bool named = error == kErrNameTooLong || error == kErrUndefinedSymbol;
      AddErrorAt(core, core.currentLine, error, named ? start : -1);
      break;
    }
    if (core.abortState != kAbortNone) break;
  }
}

// IM takes its mode and RST its address as the digits the table writes.
void RewriteImAndRstZ80(Z80Line& z) {
  InstructionPattern& p = z.pattern;
  char digits[8];
  // A number too large for either has no row: it stays "n".
  if (z.operandWide < 0 || z.operandWide > 0xFF) return;
  if (p.Begins("IM   n")) {
    std::snprintf(digits, sizeof digits, "%u",
                  static_cast<unsigned>(static_cast<uint16_t>(z.operandValue)));
  } else if (p.Begins("RST  n")) {
    std::snprintf(digits, sizeof digits, "%02X",
                  static_cast<unsigned>(static_cast<uint16_t>(z.operandValue)));
  } else {
    return;
  }
  p.Replace(kOperandPatternStart, 1, digits);
}

// An index register takes the place of HL in an HL row, so a pattern that
// names HL as well, or both index registers, has no index form: rewritten, it
// would find the row of another instruction (ADD IX,HL as ADD IX,IX).
bool HasIndexFormZ80(const InstructionPattern& p) {
  const char* ops = p.Operands();
  const bool ix = std::strstr(ops, "IX") != nullptr;
  const bool iy = std::strstr(ops, "IY") != nullptr;
  return !(ix && iy) && !((ix || iy) && std::strstr(ops, "HL") != nullptr);
}

// (IX+n) and (IY+n) become (HL), any other IX or IY becomes HL; the table has
// only the HL forms, and the prefix says which index register is meant.
void RewriteIndexRegistersZ80(Z80Line& z) {
  InstructionPattern& p = z.pattern;
  for (int i = kOperandPatternStart; i + 6 <= p.length; ++i) {
    if (std::strncmp(p.text + i, "(IX+n)", 6) == 0 || std::strncmp(p.text + i, "(IY+n)", 6) == 0) {
      z.prefix = p.text[i + 2] == 'X' ? 0xDD : 0xFD;
      z.needsDisplacement = true;
      z.displacementWritten = true;
      p.Replace(i, 6, "(HL)");
    }
  }
  for (int i = kOperandPatternStart; i + 2 <= p.length; ++i) {
    if (p.text[i] == 'I' && (p.text[i + 1] == 'X' || p.text[i + 1] == 'Y')) {
      z.prefix = p.text[i + 1] == 'X' ? 0xDD : 0xFD;
      if (p.text[i - 1] == '(') z.needsDisplacement = true;
      p.text[i] = 'H';
      p.text[i + 1] = 'L';
    }
  }
}

struct Z80Row {
  int page = -1;  // -1: no row has the pattern
  int opcode = 0;
  int length = 0;
};

struct Z80RowRef {
  Z80Page page;
  uint8_t opcode;
};

// The rows of the three pages grouped by mnemonic, in page order within a
// group; rows without an instruction are left out. Derived from the table
// once, at compile time.
struct Z80RowsByMnemonic {
  std::array<uint16_t, kZ80MnemonicRows + 1> start{};  // group m: start[m] to start[m + 1]
  std::array<Z80RowRef, 3 * 256> rows{};
};

constexpr Z80RowsByMnemonic GroupRowsByMnemonic() {
  Z80RowsByMnemonic g;
  std::array<int, 3 * 256> mnemonic{};
  std::array<uint16_t, kZ80MnemonicRows + 1> next{};
  int i = 0;
  for (const Z80Page page : {kZ80MainPage, kZ80CbPage, kZ80EdPage}) {
    for (int opcode = 0; opcode < 256; ++opcode, ++i) {
      mnemonic[i] = FindMnemonic(OpcodeRow(page, static_cast<uint8_t>(opcode)).text);
      if (mnemonic[i] >= 0) ++g.start[mnemonic[i] + 1];
    }
  }
  for (int m = 0; m < kZ80MnemonicRows; ++m) g.start[m + 1] += g.start[m];
  next = g.start;
  i = 0;
  for (const Z80Page page : {kZ80MainPage, kZ80CbPage, kZ80EdPage}) {
    for (int opcode = 0; opcode < 256; ++opcode, ++i) {
      if (mnemonic[i] >= 0) g.rows[next[mnemonic[i]]++] = {page, static_cast<uint8_t>(opcode)};
    }
  }
  return g;
}
constexpr Z80RowsByMnemonic kZ80RowsByMnemonic = GroupRowsByMnemonic();

// The first row, in page order, whose text is the pattern; only the rows of
// the pattern's mnemonic can be equal to it.
Z80Row FindZ80Row(const InstructionPattern& p) {
  const int m = FindMnemonic(p.text);
  if (m < 0) return {};
  const std::string_view pattern(p.text, static_cast<std::size_t>(p.length));
  for (int i = kZ80RowsByMnemonic.start[m]; i < kZ80RowsByMnemonic.start[m + 1]; ++i) {
    const Z80RowRef r = kZ80RowsByMnemonic.rows[i];
    const Z80OpcodeRow& row = OpcodeRow(r.page, r.opcode);
    if (row.Text() == pattern) return {r.page, r.opcode, row.length};
  }
  return {};
}

void EmitByteZ80(Core& core, uint8_t byte) {
  core.Memory()[core.locationCounter] = byte;
  ++core.locationCounter;
  ++core.lineCode.lines[core.currentLine].count;
}

void EmitWordZ80(Core& core, uint16_t word) {
  EmitByteZ80(core, static_cast<uint8_t>(word & 0xFF));
  EmitByteZ80(core, static_cast<uint8_t>(word >> 8));
}

// The label field, from its first non-blank character, into an 8-character
// field; false when the field is blank.
bool TakeLabelZ80(const uint8_t* t, char (&field)[kNameWidth]) {
  int start = 0;
  while (start < kLabelEnd && t[start] == ' ') ++start;
  if (start == kLabelEnd) return false;
  std::memset(field, ' ', kNameWidth);
  std::memcpy(field, t + start, static_cast<std::size_t>(kLabelEnd - start));
  return true;
}

// Directives produce data or move the counter; every one but DEFM takes one
// expression.
void AssembleDirectiveZ80(Core& core, const Z80Line& z, int directive) {
  const int line = core.currentLine;
  const InstructionPattern& p = z.pattern;
  if (directive != kDefm && !p.OperandsAre("n")) {
    AddError(core, line, kErrDirectiveOperand);
    return;
  }
  const auto value = static_cast<uint16_t>(z.operandValue);
  LineCode& code = core.lineCode.lines[line];
  if (directive != kDefm && !z.unresolved && !z.undefined) {
    const int bits = directive == kDefb ? 8 : 16;
    if (!FitsBits(z.operandWide, bits)) {
      AddError(core, line, bits == 8 ? kErrValueNot8Bit : kErrValueNot16Bit);
    }
  }
  switch (directive) {
    case kDefb:
      EmitByteZ80(core, static_cast<uint8_t>(value & 0xFF));
      break;
    case kDefm: {
      const char* s = p.Operands();
      const int n = static_cast<int>(std::strlen(s));
      if (n < 2 || s[0] != '"' || s[n - 1] != '"') {
        AddError(core, line, kErrDirectiveOperand);
        return;
      }
      for (int i = 1; i < n - 1; ++i) EmitByteZ80(core, static_cast<uint8_t>(s[i]));
      break;
    }
    case kDefs:
    case kOrg:
      // The lines after it are laid out with this value in the first pass and
      // never moved again, so it must be known by then.
      if (z.unresolved) AddError(core, line, kErrDirectiveOperand);
      if (directive == kOrg) {
        core.locationCounter = value;
      } else {
        core.locationCounter = static_cast<uint16_t>(core.locationCounter + value);
        code.count = static_cast<uint8_t>(code.count + (value & 0xFF));
        code.reservesOnly = true;
      }
      break;
    case kDefw:
      EmitWordZ80(core, value);
      break;
    default:  // EQU: the label took the value
      // Lines before the fix-up pass would use the value of a half-known
      // chain, so its value must be known by then, as for ORG and DEFS.
      if (z.unresolved) AddError(core, line, kErrDirectiveOperand);
      break;
  }
}

void EmitInstructionZ80(Core& core, const Z80Line& z, const Z80Row& row) {
  const int line = core.currentLine;
  const int operandBytes = row.length - 1 - (row.page == kZ80MainPage ? 0 : 1);
  // A symbol not known yet has no value to check.
  const bool known = !z.unresolved && !z.undefined;
  uint8_t displacement = 0;
  if (z.displacementWritten) {
    const bool firstOperand = row.page == kZ80MainPage && operandBytes > 0;
    displacement =
        static_cast<uint8_t>((firstOperand ? z.firstOperandValue : z.operandValue) & 0xFF);
    const long wide = firstOperand ? z.firstOperandWide : z.operandWide;
    if (known && (wide < -128 || wide > 127)) AddError(core, line, kErrDisplacementRange);
  }
  if (z.prefix != 0) EmitByteZ80(core, z.prefix);
  if (row.page == kZ80CbPage) {
    EmitByteZ80(core, 0xCB);
    if (z.needsDisplacement) EmitByteZ80(core, displacement);
    EmitByteZ80(core, static_cast<uint8_t>(row.opcode));
  } else if (row.page == kZ80EdPage) {
    EmitByteZ80(core, 0xED);
    EmitByteZ80(core, static_cast<uint8_t>(row.opcode));
  } else {
    EmitByteZ80(core, static_cast<uint8_t>(row.opcode));
    if (z.needsDisplacement) EmitByteZ80(core, displacement);
  }
  auto value = static_cast<uint16_t>(z.operandValue);
  if (operandBytes == 1) {
    if (z.pattern.Begins("JR   ") || z.pattern.Begins("DJNZ ")) {
      value = static_cast<uint16_t>(value - (core.locationCounter + 1));
      const auto offset = static_cast<int16_t>(value);
      // An unknown target is only error 5: its distance means nothing.
      if (known && !FitsBits(z.operandWide, 16)) {
        AddError(core, line, kErrValueNot16Bit);
      } else if (known && (offset < -128 || offset > 127)) {
        AddError(core, line, kErrBranchTooFar);
      }
    } else if (known && !FitsBits(z.operandWide, 8)) {
      AddError(core, line, kErrValueNot8Bit);
    }
    EmitByteZ80(core, static_cast<uint8_t>(value & 0xFF));
  } else if (operandBytes == 2) {
    if (known && !FitsBits(z.operandWide, 16)) AddError(core, line, kErrValueNot16Bit);
    EmitWordZ80(core, value);
  }
}

}  // namespace

const int kZ80FieldNames = kZ80MnemonicRows - 1 + static_cast<int>(std::size(Z80DirectiveTable)) - 1;

std::string Z80FieldName(int index) {
  // Row 0 of either table is the blank field.
  if (index < kZ80MnemonicRows - 1) return TrimmedName(Z80MnemonicTable[index + 1].name);
  return TrimmedName(Z80DirectiveTable[index - (kZ80MnemonicRows - 1) + 1]);
}

void AssembleZ80(Core& core) {
  ResetCompileTables(core);
  RunAssemblerPasses(core, AssembleLineZ80);
}

void AssembleLineZ80(Core& core) {
  const int line = core.currentLine;
  const auto* t = reinterpret_cast<const uint8_t*>(core.text.Line(line));
  LineCode& code = core.lineCode.lines[line];
  code = {core.locationCounter, 0, false};
  if (t[0] == '*') return;

  const char* field = reinterpret_cast<const char*>(t) + kMnemonicColumn;
  const bool fieldEnds = t[kMnemonicEnd] == ' ' && t[kMnemonicEnd + 1] == ' ';
  const bool blank = std::memcmp(field, "    ", kMnemonicWidth) == 0;
  int directive = kNoDirective;
  if (!fieldEnds || (!blank && FindMnemonic(field) < 0)) {
    directive = fieldEnds ? FindZ80Directive(field) : kNoDirective;
    if (directive == kNoDirective) {
      AddError(core, line, kErrNoSuchInstruction);
      return;
    }
  }

  Z80Line z;
  for (int i = 0; i < kMnemonicWidth; ++i) z.pattern.Append(AsciiUpper(field[i]));
  z.pattern.Append(' ');
  z.bitInstruction =
      z.pattern.Begins("BIT  ") || z.pattern.Begins("SET  ") || z.pattern.Begins("RES  ");
  if (!blank) {
    ScanOperandsZ80(core, t, z);
    if (core.abortState != kAbortNone) return;
  } else if (!std::all_of(t + kOperandColumn, t + kOperandEnd, [](uint8_t c) { return c == ' '; })) {
    // The mnemonic was typed one field too far to the right.
    AddError(core, line, kErrWrongColumn);
  }
  RewriteImAndRstZ80(z);

  char label[kNameWidth];
  if (!TakeLabelZ80(t, label)) {
    if (directive == kEqu) AddError(core, line, kErrEquNeedsLabel);
  } else if (const int nameError = CheckSymbolName(core.letters, label, kZ80ReservedWords);
             nameError != 0) {
    AddError(core, line, nameError);
  } else {
    DefineSymbol(core, label,
                 directive == kEqu ? static_cast<uint16_t>(z.operandValue) : core.locationCounter);
  }
  if (directive != kNoDirective) {
    AssembleDirectiveZ80(core, z, directive);
    return;
  }
  if (blank) return;

  const bool indexForm = HasIndexFormZ80(z.pattern);
  RewriteIndexRegistersZ80(z);
  const Z80Row row = indexForm ? FindZ80Row(z.pattern) : Z80Row{};
  // The prefixes select IX or IY for unprefixed and CB rows only; before an
  // ED row the chip ignores them.
  if (row.page < 0 || (z.prefix != 0 && row.page == kZ80EdPage)) {
    AddError(core, line, kErrNoSuchOperands);
    return;
  }
  EmitInstructionZ80(core, z, row);
}

}  // namespace tz
