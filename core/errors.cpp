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
    {1, 3, &text::kErr1},     {3, 3, &text::kErr3},   {4, 2, &text::kErr4},
    {5, 3, &text::kErr5},     {6, 0, &text::kErr6},   {7, 0, &text::kErr7},
    {8, 0, &text::kErr8},     {9, 1, &text::kErr9},   {10, 1, &text::kErr10},
    {11, 1, &text::kErr11},   {12, 1, &text::kErr12}, {13, 1, &text::kErr13},
    {14, 1, &text::kErr14},   {21, 3, &text::kErr21}, {22, 3, &text::kErr22},
    {23, 3, &text::kErr23},   {24, 3, &text::kErr24}, {30, 3, &text::kErr30},
    {31, 3, &text::kErr31},   {32, 3, &text::kErr32}, {33, 3, &text::kErr33},
    {35, 3, &text::kErr35},   {36, 3, &text::kErr36}, {37, 1, &text::kErr37},
    {40, 1, &text::kErr40Pc},  {41, 3, &text::kErr41}, {42, 3, &text::kErr42},
    {43, 3, &text::kErr43M6800}, {44, 3, &text::kErr44}, {45, 3, &text::kErr45},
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
  if (code == kErrDisplacementRange && targetCpu == kCpuZ80) return text::kErr43Z80;
  const MessageEntry* m = FindMessage(code);
  return m != nullptr ? *m->text : text::kErrUnknown;
}

int ErrorClass(int code) {
  const MessageEntry* m = FindMessage(code);
  return m != nullptr ? m->cls : 0;
}

}  // namespace tz
