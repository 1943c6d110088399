// The error list of the last compile: (source line, code) pairs, at most 100,
// and the table that turns a code into its Turkish message. Assemblers add to
// it; the compile driver, the editor and the batch command line read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tz {

inline constexpr int kMaxErrors = 100;

// Every error number, for the assemblers, the symbol table, the editor and
// the compile window alike. The numbers are the ones students look up in the
// manual and the batch modes print, so they never change.
enum ErrorCode : uint8_t {
  kErrBadCharacter = 1,         // a character that means nothing where it stands
  kErrWrongMode = 3,            // the instruction has no such addressing mode
  kErrNoSuchInstruction = 4,
  kErrUndefinedSymbol = 5,
  kErrLineGone = 6,             // written by the error display
  kErrNotCompiled = 7,          // written by the editor: not compiled yet
  kErrLinesMoved = 8,           // written by the editor: lines moved
  kErrNameTooLong = 9,
  kErrNameBadCharacter = 10,    // a label with a character no name may hold
  kErrNameNotLetter = 11,       // a label that does not begin with a letter
  kErrNameReserved = 12,        // a label that is a register or another reserved word
  kErrNameNotOneWord = 13,
  kErrNameDefinedTwice = 14,
  kErrNotClosed = 21,           // "<" without its ">"
  kErrFirstOperandMissing = 22,
  kErrNotOpened = 23,           // ">" without its "<"
  kErrAfterClose = 24,          // characters after the closing ">"
  kErrDigitNotInBase = 30,
  kErrBadNumber = 31,           // a letter straight after a number
  kErrBitNumber = 32,           // a bit number outside 0-7
  kErrBranchTooFar = 33,
  kErrNoSuchOperands = 35,
  kErrDirectiveOperand = 36,
  kErrEquNeedsLabel = 37,
  kErrNoStartLabel = 40,
  // Values that do not fit their field, and operands once taken silently.
  kErrValueNot8Bit = 41,        // outside -128..255
  kErrValueNot16Bit = 42,       // outside -32768..65535
  kErrDisplacementRange = 43,   // an index displacement the processor cannot encode
  kErrNumberMissing = 44,       // "#", "$", "%" or a sign with no number after it
  kErrWrongColumn = 45,         // operand text under a blank mnemonic field
};

// True when value fits a field of that many bits (8: -128..255, 16: -32768..65535).
inline bool FitsBits(long value, int bits) {
  return bits == 8 ? value >= -128 && value <= 255 : value >= -32768 && value <= 65535;
}

struct ErrorRecord {
  int16_t line;
  uint8_t code;
  // Where the offending word starts (0-based), when the assembler knew it;
  // -1: the word is taken from the field the code belongs to.
  int8_t column = -1;
};

struct ErrorList {
  std::array<ErrorRecord, kMaxErrors> records{};
  int16_t count = 1;  // a new program is "not compiled yet"
  int16_t errorCursor = 0;
  ErrorList() { records[0] = {0, kErrNotCompiled}; }
};

struct Core;
struct ProcessorDescriptor;

// Records (line, code) once; the 100th record sets AbortState to 2. Tells the
// core's hooks the new count (the compile window shows it).
void AddError(Core& core, int line, int code);
// The same with the column of the offending word.
void AddErrorAt(Core& core, int line, int code, int column);

// Sorts the records by line, keeping the order of the records of one line
// (the order the error walk and the batch modes show them in).
void SortErrorsByLine(ErrorList& errors);

// Makes the list hold only (line 0, code): the editor's state records 7 and 8.
void SetSingleError(ErrorList& errors, int code);

// The message for a code (code page 857). Error 40 names the processor's start
// register (PC without a processor); unknown codes get the "not known" text.
std::string ErrorMessage(int code, const ProcessorDescriptor* processor);

// The column class of a code: 0 and 1 put the cursor at column 0, 2 at the
// mnemonic field, 3 at the operand field.
int ErrorClass(int code);

// A record as the user reads it: the message, then the offending word of the
// source line when there is one ("Böyle bir komut yok: STA"), and for an
// unknown mnemonic the nearest one of the current processor when it is a
// letter or two away (" (STAA mı?)"). Code page 857.
struct ErrorDescription {
  std::string text;
  int column = -1;  // 0-based column of the word; -1: no word
};
ErrorDescription DescribeError(const Core& core, const ErrorRecord& record);

// The nearest of the current processor's mnemonics and directives to word
// (folded), or empty when none is within reach.
std::string NearestMnemonic(const Core& core, std::string_view word);

}  // namespace tz
