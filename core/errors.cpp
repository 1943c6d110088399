#include "core/errors.h"

#include <algorithm>

#include "core/core.h"
#include "text/texts.h"

namespace tz {

void AddError(Core& core, int line, int code) {
  ErrorList& e = core.errors;
  for (int i = 0; i < e.count; ++i) {
    if (e.records[i].line == line && e.records[i].code == code) return;
  }
  if (e.count >= kMaxErrors) return;  // never more than 100 records
  e.records[e.count] = {static_cast<int16_t>(line), static_cast<uint8_t>(code)};
  ++e.count;
  if (e.count == kMaxErrors) core.abortState = kAbortErrorsFull;
  if (core.hooks != nullptr) core.hooks->CompileErrorCount(e.count);
}

void SortErrorsByLine(ErrorList& errors) {
  std::stable_sort(errors.records.begin(), errors.records.begin() + errors.count,
                   [](const ErrorRecord& a, const ErrorRecord& b) { return a.line < b.line; });
}

void SetSingleError(ErrorList& errors, int code) {
  errors.records[0] = {0, static_cast<uint8_t>(code)};
  errors.count = 1;
}

namespace {
struct MessageEntry {
  uint8_t code;
  uint8_t cls;
  const char* const* text;
};
// Code, cursor class, message.
constexpr MessageEntry kMessages[] = {
    {kErrBadCharacter, 3, &text::kErr1},
    {kErrWrongMode, 3, &text::kErr3},
    {kErrNoSuchInstruction, 2, &text::kErr4},
    {kErrUndefinedSymbol, 3, &text::kErr5},
    {kErrLineGone, 0, &text::kErr6},
    {kErrNotCompiled, 0, &text::kErr7},
    {kErrLinesMoved, 0, &text::kErr8},
    {kErrNameTooLong, 1, &text::kErr9},
    {kErrNameBadCharacter, 1, &text::kErr10},
    {kErrNameNotLetter, 1, &text::kErr11},
    {kErrNameReserved, 1, &text::kErr12},
    {kErrNameNotOneWord, 1, &text::kErr13},
    {kErrNameDefinedTwice, 1, &text::kErr14},
    {kErrNotClosed, 3, &text::kErr21},
    {kErrFirstOperandMissing, 3, &text::kErr22},
    {kErrNotOpened, 3, &text::kErr23},
    {kErrAfterClose, 3, &text::kErr24},
    {kErrDigitNotInBase, 3, &text::kErr30},
    {kErrBadNumber, 3, &text::kErr31},
    {kErrBitNumber, 3, &text::kErr32},
    {kErrBranchTooFar, 3, &text::kErr33},
    {kErrNoSuchOperands, 3, &text::kErr35},
    {kErrDirectiveOperand, 3, &text::kErr36},
    {kErrEquNeedsLabel, 1, &text::kErr37},
    {kErrNoStartLabel, 1, &text::kErr40Pc},
};

const MessageEntry* FindMessage(int code) {
  for (const auto& m : kMessages) {
    if (m.code == code) return &m;
  }
  return nullptr;
}
}  // namespace

const char* ErrorMessage(int code, int targetCpu) {
  if (code == kErrNoStartLabel) return targetCpu == kCpuExample ? text::kErr40Ps : text::kErr40Pc;
  const MessageEntry* m = FindMessage(code);
  return m != nullptr ? *m->text : text::kErrUnknown;
}

int ErrorClass(int code) {
  const MessageEntry* m = FindMessage(code);
  return m != nullptr ? m->cls : 0;
}

}  // namespace tz
