#include "targets/m6800/m6800_asm.h"

#include <cstring>

#include "core/core.h"
#include "core/errors.h"
#include "core/buffer.h"
#include "core/symbols.h"
#include "core/term_scan.h"
#include "targets/m6800/m6800_opcodes.h"

namespace tz {

namespace {

constexpr char kM6800Words[][kNameWidth] = {
    {'X', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
};

// The label field ends at the separator before the mnemonic, the operand
// field at the separator before the comment.
constexpr int kLabelEnd = kMnemonicColumn - 1;
constexpr int kOperandEnd = kCommentColumn - 1;
// A mnemonic has at most four letters; the rest of its field stays blank.
constexpr int kMnemonicEnd = kMnemonicColumn + 4;

// $1F, %101 and 31.
constexpr NumberSyntax kM6800Numbers{.dollarHex = true, .percentBinary = true};

// Wider literals count as this wide: far past any field, and no overflow.
constexpr long kWideLimit = 1L << 24;

struct Operand {
  M6800Form form = kM6800Inherent;
  uint16_t value = 0;
  long wide = 0;  // the value before it is cut to 16 bits, for the range checks
  int errorColumn = -1;  // the name an error is about
  bool unresolved = false;  // stopped at a symbol not defined yet (first pass)
  int error = 0;
};

// Reads the operand field: its form, the signed sum of its terms, and the
// first error.
Operand ScanOperandM6800(Core& core, const uint8_t* t) {
  Operand op;
  int pos = kOperandColumn;
  while (pos < kOperandEnd && t[pos] == ' ') ++pos;
  if (pos >= kOperandEnd) return op;  // inherent
  if (t[pos] == '#') {
    op.form = kM6800Immediate;
    ++pos;
  } else {
    op.form = kM6800Extended;
  }
  int sign = 1;
  // After "#" or a sign a term must follow.
  bool termDue = op.form == kM6800Immediate;
  while (pos < kOperandEnd && op.error == 0 && core.abortState == kAbortNone) {
    const uint8_t c = t[pos];
    uint16_t term = 0;
    long wideTerm = 0;
    if (c == ' ') {
      ++pos;
      continue;
    }
    if (c == '+' || c == '-') {
      sign = c == '+' ? 1 : -1;
      termDue = true;
      ++pos;
      continue;
    }
    if (c == ',') {
      if (op.form != kM6800Extended) {
        op.error = kErrBadCharacter;
        break;
      }
      ++pos;
      if (pos >= kOperandEnd || ToUpperTr(core.letters, t[pos]) != 'X') {
        op.error = kErrBadCharacter;
        break;
      }
      for (++pos; pos < kOperandEnd; ++pos) {
        if (t[pos] != ' ') op.error = kErrBadCharacter;
      }
      op.form = kM6800Indexed;
      break;
    }
    if (const ScannedNumber n = ScanNumber(core.letters, t, pos, kOperandEnd, kM6800Numbers);
        n.present) {
      if (n.digits == 0) {  // "$" or "%" alone
        op.error = kErrNumberMissing;
        break;
      }
      term = n.value;
      wideTerm = n.wide < static_cast<uint64_t>(kWideLimit) ? static_cast<long>(n.wide) : kWideLimit;
      pos = n.end;
    } else if (const SymbolTerm name = ScanSymbolTerm(core, t, pos, kOperandEnd); name.present) {
      op.errorColumn = pos;
      term = name.value;
      wideTerm = name.value;
      pos = name.end;
      if (name.tooLong) {
        op.error = kErrNameTooLong;
        break;
      }
      if (name.missing) {
        if (core.firstPass) {
          AddForwardRef(core, core.currentLine, core.locationCounter);
          op.unresolved = true;
          // The line is sized now and keeps its size in the fix-up pass, so a
          // ",X" further on must already make it indexed (two bytes, not three).
          if (op.form == kM6800Extended &&
              std::memchr(t + pos, ',', kOperandEnd - pos) != nullptr) {
            op.form = kM6800Indexed;
          }
        } else {
          op.error = kErrUndefinedSymbol;
        }
        break;
      }
    } else {
      op.error = kErrBadCharacter;
      break;
    }
    op.value = static_cast<uint16_t>(op.value + sign * term);
    op.wide += sign * wideTerm;
    termDue = false;
    if (pos < kOperandEnd && t[pos] != ' ' && t[pos] != '+' && t[pos] != '-' && t[pos] != ',') {
      op.error = kErrBadCharacter;
    }
  }
  if (op.error == 0 && termDue && !op.unresolved) op.error = kErrNumberMissing;
  return op;
}

// The range check of a value bound for a field of the instruction: an index
// displacement 0..255, one byte -128..255, two bytes -32768..65535. A symbol
// not defined yet has no value to check.
int RangeErrorM6800(const Operand& op, int length) {
  if (op.unresolved) return 0;
  if (op.form == kM6800Indexed) return op.wide >= 0 && op.wide <= 255 ? 0 : kErrDisplacementRange;
  if (length == 2) return FitsBits(op.wide, 8) ? 0 : kErrValueNot8Bit;
  return FitsBits(op.wide, 16) ? 0 : kErrValueNot16Bit;
}

bool OperandFieldBlank(const uint8_t* t) {
  for (int i = kOperandColumn; i < kOperandEnd; ++i) {
    if (t[i] != ' ') return false;
  }
  return true;
}

void EmitByteM6800(Core& core, uint8_t byte) {
  core.Memory()[core.locationCounter] = byte;
  ++core.locationCounter;
  ++core.lineCode.lines[core.currentLine].count;
}

}  // namespace

const ReservedWordTable kM6800ReservedWords = {kM6800Words, 1};

void AssembleM6800(Core& core) {
  ResetCompileTables(core);
  RunAssemblerPasses(core, AssembleLineM6800);
}

void AssembleLineM6800(Core& core) {
  const int line = core.currentLine;
  const auto* t = reinterpret_cast<const uint8_t*>(core.text.Line(line));
  LineCode& code = core.lineCode.lines[line];
  code = {core.locationCounter, 0, false};
  if (t[0] == '*') return;

  const int rowIndex = FindM6800Opcode(reinterpret_cast<const char*>(t) + kMnemonicColumn);
  if (rowIndex < 0 || t[kMnemonicEnd] != ' ' || t[kOperandColumn - 1] != ' ') {
    AddError(core, line, kErrNoSuchInstruction);
    return;
  }
  const M6800OpcodeRow& row = M6800OpcodeTable[rowIndex];
  const bool isEqu = std::memcmp(row.mnemonic, "EQU ", 4) == 0;

  Operand op;
  if (rowIndex == 0 && !OperandFieldBlank(t)) {
    // The mnemonic was typed one field too far to the right.
    AddError(core, line, kErrWrongColumn);
  }
  if (rowIndex != 0) {
    op = ScanOperandM6800(core, t);
    if (op.error != 0) {
      const bool named = op.error == kErrNameTooLong || op.error == kErrUndefinedSymbol;
      AddErrorAt(core, line, op.error, named ? op.errorColumn : -1);
    }
    if (core.abortState != kAbortNone) return;
  }

  int labelStart = 0;
  while (labelStart < kLabelEnd && t[labelStart] == ' ') ++labelStart;
  const bool hasLabel = labelStart < kLabelEnd;
  if (hasLabel) {
    char field[kNameWidth];
    std::memset(field, ' ', kNameWidth);
    std::memcpy(field, t + labelStart, kLabelEnd - labelStart);
    const int nameError = CheckSymbolName(core.letters, field, kM6800ReservedWords);
    if (nameError != 0) {
      AddError(core, line, nameError);
      // An EQU whose name is refused defines nothing and never produces code.
      if (isEqu) return;
    } else if (isEqu) {
      if (op.form != kM6800Indexed && RangeErrorM6800(op, 3) != 0) {
        AddError(core, line, kErrValueNot16Bit);
      }
      // Lines before the fix-up pass would use the value of a half-known
      // chain, so its value must be known by then, as for ORG and RMB.
      if (op.unresolved) AddError(core, line, kErrDirectiveOperand);
      if (op.form == kM6800Indexed) {
        AddError(core, line, kErrBadCharacter);
      } else {
        DefineSymbol(core, field, op.value);
      }
      return;
    } else {
      DefineSymbol(core, field, core.locationCounter);
    }
  }
  if (rowIndex == 0) return;
  if (isEqu) {
    AddError(core, line, kErrEquNeedsLabel);
    return;
  }

  // The short form only in the first pass, so that a line keeps its size.
  if (op.form == kM6800Extended && op.wide >= 0 && op.wide < 256 && !op.unresolved &&
      core.firstPass) {
    op.form = kM6800Direct;
  }
  const M6800OpcodeEntry entry = row.forms[op.form];
  const bool movesCounter = !row.isInstruction && (entry.opcode == kM6800OrgDirective ||
                                                   entry.opcode == kM6800RmbDirective);
  // The lines after an ORG or RMB are laid out with its value in the first
  // pass and never moved again, so that value must be known by then.
  if (movesCounter && op.unresolved) AddError(core, line, kErrDirectiveOperand);
  if (movesCounter && op.form != kM6800Indexed && RangeErrorM6800(op, 3) != 0) {
    AddError(core, line, kErrValueNot16Bit);
  }
  if (!row.isInstruction && entry.opcode == kM6800OrgDirective) {
    core.locationCounter = op.value;
    code.address = op.value;
    return;
  }
  if (!row.isInstruction && entry.opcode == kM6800RmbDirective) {
    core.locationCounter = static_cast<uint16_t>(core.locationCounter + op.value);
    code.count = static_cast<uint8_t>(code.count + (op.value & 0xFF));
    code.reservesOnly = true;
    return;
  }
  if (entry.length == kM6800NotAllowed) {
    AddError(core, line, kErrWrongMode);
    return;
  }
  if (row.isInstruction) EmitByteM6800(core, entry.opcode);
  uint16_t value = op.value;
  int length = entry.length;
  if (length == 2 || length == 3) {
    if (const int rangeError = RangeErrorM6800(op, length); rangeError != 0) {
      AddError(core, line, rangeError);
    }
  }
  if (length == kM6800Branch) {
    const uint16_t next = static_cast<uint16_t>(core.locationCounter + 1);
    value = static_cast<uint16_t>(value - next);
    const auto displacement = static_cast<int16_t>(value);
    // An unknown target is only error 5: its distance means nothing.
    if (!op.unresolved && op.error != kErrUndefinedSymbol && !FitsBits(op.wide, 16)) {
      AddError(core, line, kErrValueNot16Bit);
    } else if (!op.unresolved && op.error != kErrUndefinedSymbol &&
               (displacement < -128 || displacement > 127)) {
      AddError(core, line, kErrBranchTooFar);
    }
    length = 2;
  }
  if (length == 3) EmitByteM6800(core, static_cast<uint8_t>(value >> 8));
  if (length >= 2) EmitByteM6800(core, static_cast<uint8_t>(value & 0xFF));
}

}  // namespace tz
