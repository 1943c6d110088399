// Reading the terms of an operand: numbers in the bases a processor's
// assembler accepts, character constants, and symbol names. The assemblers,
// the check files and the batch command line's options read their numbers
// here, each with its own conventions.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/letters.h"

namespace tz {

struct Core;
struct ReservedWordTable;

// How numbers are written.
struct NumberSyntax {
  bool dollarHex = false;      // $1F
  bool percentBinary = false;  // %101
  // A base letter after the digits: 1FH (16), 17O or 17Q (8), 101B (2). With
  // any of them the digits may be every hexadecimal digit, a digit the base
  // does not have is error 30, and a number begins with 0-9.
  bool hexSuffix = false;
  bool octalSuffix = false;
  bool binarySuffix = false;
  bool letterAfterIsError = false;  // 12X: error 31
  char quote = 0;                   // "A" is the character's code (0: none)
  int plainBase = 10;               // the base of digits with no prefix or base letter
};

inline constexpr uint64_t kNumberTooWide = UINT64_MAX;

struct ScannedNumber {
  bool present = false;  // a number begins here: a digit, a base prefix or a quote
  int digits = 0;        // the digits read; none after a lone prefix ("$")
  int end = 0;           // the position after the number and its base letter
  uint16_t value = 0;    // cut to 16 bits, as an operand term holds it
  uint64_t wide = 0;     // the whole value; kNumberTooWide past 64 bits
  int error = 0;         // kErrDigitNotInBase, kErrBadNumber or 0
};

// The number at t[pos], reading no further than t[end - 1]. Not present: end
// is pos and nothing was read.
ScannedNumber ScanNumber(const LetterTable& letters, const uint8_t* t, int pos, int end,
                         const NumberSyntax& syntax);

// A whole word as one number (no letter table: letterAfterIsError must be
// off); true when the word is a number and nothing else, without an error.
bool ScanWholeNumber(std::string_view word, const NumberSyntax& syntax, ScannedNumber& number);

inline bool IsNameStart(const LetterTable& letters, uint8_t c) {
  return IsLetter(letters, c) || c == '_';
}
inline bool IsNameChar(const LetterTable& letters, uint8_t c) {
  return IsLetterOrDigit(letters, c) || c == '_';
}

struct SymbolTerm {
  bool present = false;   // a name begins here
  bool reserved = false;  // a word of the reserved table: not looked up
  int end = 0;            // the position after the name
  uint16_t value = 0;     // the symbol's value when it is known
  bool missing = false;   // no such symbol (yet)
  bool tooLong = false;   // longer than a name can be
};

// The name at t[pos] looked up in the symbol table, unless it is one of the
// reserved words given (a processor whose registers stand in its operands).
SymbolTerm ScanSymbolTerm(Core& core, const uint8_t* t, int pos, int end,
                          const ReservedWordTable* reserved = nullptr);

}  // namespace tz
