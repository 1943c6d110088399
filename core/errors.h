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
inline constexpr int kErrNotCompiled = 7;  // written by the editor: not compiled yet
inline constexpr int kErrLinesMoved = 8;   // written by the editor: lines moved
inline constexpr int kErrLineGone = 6;     // written by the error display
inline constexpr int kErrNoStartLabel = 40;
// Values that do not fit their field, and operands the assemblers used to
// take silently.
inline constexpr int kErrValueNot8Bit = 41;       // outside -128..255
inline constexpr int kErrValueNot16Bit = 42;      // outside -32768..65535
inline constexpr int kErrDisplacementRange = 43;  // an index displacement the processor cannot encode
inline constexpr int kErrNumberMissing = 44;      // "#", "$", "%" or a sign with no number after it
inline constexpr int kErrWrongColumn = 45;        // operand text under a blank mnemonic field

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

// The message for a code (code page 857). Error 40 names PS for the example
// processor (targetCpu 1) and PC otherwise; unknown codes get the "not known"
// text.
const char* ErrorMessage(int code, int targetCpu);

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
