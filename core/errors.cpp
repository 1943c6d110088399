/*
 * Collects the errors of a compile in the Core's bounded list and turns a record into the text
 * shown to the user. Records are added through AddErrorAt, which drops repeats and stops the
 * compile when the list is full. DescribeError takes the message for the code, cuts the offending
 * word out of the source line by the stored column or else by the code's class, and may add a
 * similar mnemonic. The word is read from the text as it is at that moment, so it matches the
 * error only while the lines have not moved.
 */
#include "core/errors.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/buffer.h"
#include "core/core.h"
#include "core/processor.h"
#include "text/texts.h"

namespace tz {

void AddError(Core& core, int line, int code) {
  AddErrorAt(core, line, code, -1);
}

void AddErrorAt(Core& core, int line, int code, int column) {
  ErrorList& e = core.errors;
  // The column is not compared: a second error with the same line and code is dropped even at
  // another column, and the first column stays.
  for (int i = 0; i < e.count; ++i) {
    if (e.records[i].line == line && e.records[i].code == code) return;
  }
  if (e.count >= kMaxErrors) return;  // never more than 100 records
  // A column outside 0 to kLineWidth - 1 is stored as -1, so DescribeError can index the line with
  // any column of 0 or more.
  e.records[e.count] = {static_cast<int16_t>(line), static_cast<uint8_t>(code),
                        static_cast<int8_t>(column >= 0 && column < kLineWidth ? column : -1)};
  ++e.count;
  // Set while storing the last record, because later calls return above: the state is set once and
  // the hooks hear of no count past the limit.
  if (e.count == kMaxErrors) core.abortState = kAbortErrorsFull;
  if (core.hooks != nullptr) core.hooks->CompileErrorCount(e.count);
}

void SortErrorsByLine(ErrorList& errors) {
  // Only the first count entries are live; the rest of the array may hold old records and must
  // stay out of the sort.
  std::stable_sort(errors.records.begin(), errors.records.begin() + errors.count,
                   [](const ErrorRecord& a, const ErrorRecord& b) { return a.line < b.line; });
}

void SetSingleError(ErrorList& errors, int code) {
  // The column is left out and so takes its default of -1.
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
    {kErrNoStartLabel, 1, &text::kErr40},
    {kErrValueNot8Bit, 3, &text::kErr41},
    {kErrValueNot16Bit, 3, &text::kErr42},
    {kErrDisplacementRange, 3, &text::kErr43},
    {kErrNumberMissing, 3, &text::kErr44},
    {kErrWrongColumn, 3, &text::kErr45},
};

const MessageEntry* FindMessage(int code) {
  for (const auto& m : kMessages) {
    if (m.code == code) return &m;
  }
  return nullptr;
}
}  // namespace

// The order of the lookups matters: the start label message first, then the processor's own
// wording, which overrides the common table, and last the text for unknown codes.
std::string ErrorMessage(int code, const ProcessorDescriptor* processor) {
  if (code == kErrNoStartLabel) {
    // This text is a format with a place for the register name, so it must not be returned raw as
    // the other messages are.
    return FormatText(text::kErr40, processor != nullptr ? *processor->startRegister
                                                         : text::kStartRegisterFallback);
  }
  if (processor != nullptr) {
    for (int i = 0; i < processor->messageCount; ++i) {
      if (processor->messages[i].code == code) return *processor->messages[i].text;
    }
  }
  const MessageEntry* m = FindMessage(code);
  return m != nullptr ? *m->text : text::kErrUnknown;
}

// Looks only in the common table, so a code found just in a processor's own messages gets class 0,
// and DescribeError then names no word unless the record has a column.
int ErrorClass(int code) {
  const MessageEntry* m = FindMessage(code);
  return m != nullptr ? m->cls : 0;
}

namespace {

bool WordChar(uint8_t c) {
  // Bytes from 0x80 up count as word characters because the Turkish letters of code page 857 lie
  // there.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80 || c == '$' || c == '%' || c == '#' || c == '.';
}

// The word from column from: its first character, and the name or number
// characters after it.
std::string WordAt(const char* line, int from) {
  // The first character is taken whatever it is, so the word is never empty: at "+5," it gives
  // "+5", at a lone "," just ",".
  int end = from + 1;
  while (end < kLineWidth && WordChar(static_cast<uint8_t>(line[end]))) ++end;
  return std::string(line + from, static_cast<size_t>(end - from));
}

// The text of a field [first, last) without the blanks around it; column
// gets its start.
std::string FieldText(const char* line, int first, int last, int& column) {
  while (first < last && line[first] == ' ') ++first;
  while (last > first && line[last - 1] == ' ') --last;
  // A blank field gives -1 here and an empty string below.
  column = first < last ? first : -1;
  return std::string(line + first, static_cast<size_t>(last - first));
}

// Edit distance of two short words, an exchange of neighbours counting one.
int Distance(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  std::vector<int> d((n + 1) * (m + 1));
  // at(i, j) is the cost of turning the first i characters of a into the first j of b; row and
  // column 0 are pure deletions and insertions.
  const auto at = [&](size_t i, size_t j) -> int& { return d[i * (m + 1) + j]; };
  for (size_t i = 0; i <= n; ++i) at(i, 0) = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) at(0, j) = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      int best = std::min(at(i - 1, j) + 1, at(i, j - 1) + 1);
      best = std::min(best, at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1));
      // Two neighbours in swapped order cost 1 instead of two replacements: SAT and STA are at
      // distance 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, at(i - 2, j - 2) + 1);
      }
      at(i, j) = best;
    }
  }
  return at(n, m);
}

}  // namespace

std::string NearestMnemonic(const Core& core, std::string_view word) {
  const ProcessorDescriptor* p = CurrentProcessor(core);
  if (p == nullptr || p->mnemonicName == nullptr || word.empty() || word.size() > 8) return {};
  // Compared in plain letters, so that YUKK finds YÜK as well.
  const auto plain = [&](std::string_view s) {
    std::string out;
    for (char c : s) {
      out.push_back(static_cast<char>(PlainLetter(ToUpperTr(core.letters, static_cast<uint8_t>(c)))));
    }
    return out;
  };
  const std::string folded = plain(word);
  // One letter off for words of up to four, two for longer ones.
  int reach = folded.size() <= 4 ? 1 : 2;
  // The nearest; at the same distance one that the word begins or ends
  // (STA: STAA before SBA), then the first in the table.
  std::string best;
  // One more than the worst score that can pass, 2 * reach + 1, so the first candidate within
  // reach is taken.
  int bestScore = 2 * reach + 2;
  for (int i = 0; i < p->mnemonicCount; ++i) {
    const std::string name = p->mnemonicName(i);
    const std::string plainName = plain(name);
    const int d = Distance(folded, plainName);
    // An exact match ends the search at once, even if a near one was already found.
    if (d == 0) return {};  // the word is right; its column is not
    if (d > reach) continue;
    const bool prefix = plainName.starts_with(folded) || folded.starts_with(plainName);
    // Doubling the distance keeps the prefix bonus a mere tie-break. For STA, STAA scores 2 and
    // SBA 3; a prefix two letters off scores 4 and still loses to both.
    const int score = 2 * d + (prefix ? 0 : 1);
    // The strict comparison keeps the earlier table entry on equal scores.
    if (score < bestScore) {
      best = name;
      bestScore = score;
    }
  }
  return best;
}

ErrorDescription DescribeError(const Core& core, const ErrorRecord& record) {
  ErrorDescription out;
  out.text = ErrorMessage(record.code, CurrentProcessor(core));
  // A record may point past the end of the text, for instance after lines were deleted; it then
  // gets the message alone.
  if (record.line < 0 || record.line >= core.text.lineCount) return out;
  const char* line = core.text.Line(record.line);
  std::string word;
  int column = -1;
  if (record.column >= 0) {
    column = record.column;
    word = WordAt(line, column);
  } else {
    switch (ErrorClass(record.code)) {
      case 1:
        // A missing start label belongs to no word in the source, so it is left without one
        // although its class is 1.
        if (record.code != kErrNoStartLabel) word = FieldText(line, kLabelColumn, kMnemonicColumn - 1, column);
        break;
      case 2:
        column = kMnemonicColumn;
        while (column < kOperandColumn && line[column] == ' ') ++column;
        if (column < kOperandColumn) {
          // The end is sought up to the line's end, not the operand column, so a mnemonic that
          // runs over its field is named whole.
          int end = column;
          while (end < kLineWidth && line[end] != ' ') ++end;
          word.assign(line + column, static_cast<size_t>(end - column));
        } else {
          column = -1;
        }
        break;
      case 3:
        word = FieldText(line, kOperandColumn, kCommentColumn, column);
        break;
      default:
        break;
    }
  }
  // Returning before the column is stored keeps out.column at -1 whenever there is no word.
  if (word.empty()) return out;
  out.column = column;
  char buffer[256];
  // The result is cut to 255 characters if longer. Copying it into out.text frees the buffer for
  // the second format below.
  std::snprintf(buffer, sizeof buffer, text::kErrorNamedWord, out.text.c_str(), word.c_str());
  out.text = buffer;
  if (record.code == 4) {
    const std::string nearest = NearestMnemonic(core, word);
    if (!nearest.empty()) {
      std::snprintf(buffer, sizeof buffer, text::kErrorNearestMnemonic, nearest.c_str());
      out.text += buffer;
    }
  }
  return out;
}

}  // namespace tz
