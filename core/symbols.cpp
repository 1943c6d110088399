/*
 * Keeps the symbol and forward-reference tables of a compile and drives its two passes over the
 * text. The first pass assembles the lines in order, and the second goes back only to those
 * recorded as forward references. The passes share their state through Core: firstPass changes
 * what defining a known name means, and a table that fills up sets abortState, which stops both
 * loops. ResetCompileTables has to run before the passes, since they clear neither the tables nor
 * an old abortState.
 */
#include "core/symbols.h"

#include <cstring>
#include <iterator>

#include "core/core.h"
#include "core/errors.h"
#include "core/sorted_search.h"

namespace tz {

namespace {

// Index of an 8-character folded name, or -1.
int FindName(const SymbolTable& t, const char* name) {
  for (int i = 0; i < t.count; ++i) {
    if (std::memcmp(t.names[i].data(), name, kNameWidth) == 0) return i;
  }
  return -1;
}

}  // namespace

// Folds the name in the caller's own buffer, which must hold kNameWidth writable characters,
// padded with spaces to match what LookupSymbol builds.
void DefineSymbol(Core& core, char* name, uint16_t value) {
  for (int i = 0; i < kNameWidth; ++i) {
    name[i] = static_cast<char>(ToUpperTr(core.letters, static_cast<uint8_t>(name[i])));
  }
  SymbolTable& t = core.symbols;
  const int found = FindName(t, name);
  if (found >= 0) {
    // In the second pass a line is assembled again, so finding its name is normal and the value is
    // just replaced.
    if (core.firstPass) {
      AddError(core, core.currentLine, kErrNameDefinedTwice);
    } else {
      t.values[found] = value;
    }
    return;
  }
  if (t.count >= kMaxSymbols) return;  // never more than 500 entries
  std::memcpy(t.names[t.count].data(), name, kNameWidth);
  t.values[t.count] = value;
  ++t.count;
  // The entry that fills the table is still stored, but the compile stops there.
  if (t.count == kMaxSymbols) core.abortState = kAbortSymbolsFull;
}

uint16_t LookupSymbol(Core& core, const char* text, int length) {
  SymbolTable& t = core.symbols;
  // Both flags are cleared first, so they describe this lookup only.
  t.symbolMissing = false;
  t.symbolTooLong = false;
  if (length > kNameWidth) {
    t.symbolTooLong = true;
    return kNoSymbolValue;
  }
  char name[kNameWidth];
  std::memset(name, ' ', kNameWidth);
  for (int i = 0; i < length; ++i) {
    name[i] = static_cast<char>(ToUpperTr(core.letters, static_cast<uint8_t>(text[i])));
  }
  const int found = FindName(t, name);
  if (found < 0) {
    t.symbolMissing = true;
    return kNoSymbolValue;
  }
  return t.values[found];
}

int CheckSymbolName(const LetterTable& letters, const char* name, const ReservedWordTable& table) {
  const auto at = [name](int i) { return static_cast<uint8_t>(name[i]); };
  if (!IsLetter(letters, at(0)) && at(0) != '_') return kErrNameNotLetter;
  int i = 1;
  for (; i < kNameWidth && at(i) != ' '; ++i) {
    if (!IsLetterOrDigit(letters, at(i)) && at(i) != '_') return kErrNameBadCharacter;
  }
  // Only spaces may follow the first space: "AB C" stops the loop above at index 2, and the C at 3
  // is refused.
  for (; i < kNameWidth; ++i) {
    if (at(i) != ' ') return kErrNameNotOneWord;
  }
  if (IsReservedWord(name, kNameWidth, table)) return kErrNameReserved;
  return 0;
}

bool IsReservedWord(const char* text, int length, const ReservedWordTable& table) {
  char word[kNameWidth];
  std::memset(word, ' ', kNameWidth);
  // A longer word is compared by its first kNameWidth characters only.
  if (length > kNameWidth) length = kNameWidth;
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    word[i] = c;
  }
  // Halving needs table.words sorted in the order of CompareNameFields.
  return FindByHalving(table.count, [&](int mid) {
           return CompareNameFields(word, table.words[mid]);
         }) >= 0;
}

void AddForwardRef(Core& core, int line, uint16_t location) {
  ForwardRefTable& t = core.forwardRefs;
  if (t.count >= kMaxForwardRefs) return;
  t.records[t.count] = {static_cast<int16_t>(line), location};
  ++t.count;
  if (t.count == kMaxForwardRefs) core.abortState = kAbortForwardRefsFull;
}

void ResetCompileTables(Core& core) {
  // Zero counts are enough, as searches stop at count and old entries are overwritten.
  core.errors.count = 0;
  core.symbols.count = 0;
  core.forwardRefs.count = 0;
  core.abortState = kAbortNone;
  core.locationCounter = 0;
  core.firstPass = true;
}

void RunAssemblerPasses(Core& core, AssembleLineFn assembleLine) {
  core.firstPass = true;
  for (int line = 0; line < core.text.lineCount; ++line) {
    core.currentLine = static_cast<int16_t>(line);
    assembleLine(core);
    if (core.abortState != kAbortNone) break;
    // The number of lines handled so far, whichever way the assembler counts.
    if (core.hooks != nullptr) core.hooks->CompileProgress(line + 1);
  }
  core.firstPass = false;
  for (int i = 0; i < core.forwardRefs.count && core.abortState == kAbortNone; ++i) {
    const ForwardRef& r = core.forwardRefs.records[i];
    core.currentLine = r.line;
    // The line must be assembled at the address recorded for it, because the lines between are
    // skipped.
    core.locationCounter = r.location;
    assembleLine(core);
  }
}

}  // namespace tz
