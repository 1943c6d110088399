// Symbol table, reserved-word tables, forward-reference table and the two-pass
// structure shared by the three assemblers; the trace screen and the listing
// read the symbols afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/letters.h"

namespace tz {

struct Core;

inline constexpr int kMaxSymbols = 500;
inline constexpr int kMaxForwardRefs = 500;
inline constexpr int kNameWidth = 8;
inline constexpr uint16_t kNoSymbolValue = 0xFFFF;

// Names are 8 upper-cased, space-padded characters without terminator, kept
// in definition order.
struct SymbolTable {
  std::array<std::array<char, kNameWidth>, kMaxSymbols> names{};
  std::array<uint16_t, kMaxSymbols> values{};
  int16_t count = 0;
  // Written by LookupSymbol, read right after the call.
  bool symbolMissing = false;
  bool symbolTooLong = false;
};

struct ForwardRef {
  int16_t line;
  uint16_t location;
};

// Lines to assemble again after the first pass, in the order they were noted.
struct ForwardRefTable {
  std::array<ForwardRef, kMaxForwardRefs> records{};
  int16_t count = 0;
};

// Sorted (byte order) 8-character, space-padded, upper-case words.
struct ReservedWordTable {
  const char (*words)[kNameWidth];
  int16_t count;
};

// Byte-order comparison of two 8-character fields: negative, 0 or positive.
constexpr int CompareNameFields(const char* a, const char* b) {
  for (int i = 0; i < kNameWidth; ++i) {
    const auto x = static_cast<uint8_t>(a[i]);
    const auto y = static_cast<uint8_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// True when the words are in strictly increasing byte order (the tables are
// searched by halving).
template <std::size_t N>
constexpr bool IsSortedWordTable(const char (&words)[N][kNameWidth]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (CompareNameFields(words[i - 1], words[i]) >= 0) return false;
  }
  return true;
}

// Upper-cases the 8-character field in place (Turkish folding) and defines it.
// An existing name: in the first pass error 14 against core.currentLine (the
// old value stays); otherwise the value is replaced. The 500th entry sets
// AbortState to 3.
void DefineSymbol(Core& core, char* name, uint16_t value);

// Looks up length characters of text (folded); 0xFFFF when absent
// (symbolMissing) or longer than 8 (symbolTooLong, without searching).
uint16_t LookupSymbol(Core& core, const char* text, int length);

// Checks the label field as typed: 0 for a valid new name, else error 10, 11,
// 12 or 13.
int CheckSymbolName(const LetterTable& letters, const char* name, const ReservedWordTable& table);

// True when the first length (at most 8) characters, padded and upper-cased the
// plain ASCII way, are one of the table's words.
bool IsReservedWord(const char* text, int length, const ReservedWordTable& table);

// Notes a line to assemble again; the 500th record sets AbortState to 1, and
// no record beyond it is stored.
void AddForwardRef(Core& core, int line, uint16_t location);

// Clears the error, symbol and forward-reference tables and AbortState, sets
// the location counter to 0 and FirstPass.
void ResetCompileTables(Core& core);

// The two passes every assembler runs: each line once (progress through the
// core's hooks: the number of lines handled so far, so the window ends on the
// line count), then, with FirstPass
// clear, the noted lines again. assembleLine handles core.currentLine at
// core.locationCounter. The tables must have been reset before.
using AssembleLineFn = void (*)(Core& core);
void RunAssemblerPasses(Core& core, AssembleLineFn assembleLine);

}  // namespace tz
