/*
 * Turns the text of a check file into cases, and finds and reads such files. ParseCheckFile cuts
 * the text into lines and gives each to one Parser, which splits it into words and picks a handler
 * by the folded first word. The handlers take words through a shared position and store into the
 * file or its latest case, so the order of the lines matters. A bad line adds an error and parsing
 * goes on with the next, so one pass can collect the errors of many lines.
 */
#include "core/check_file.h"

#include <cerrno>
#include <cstring>

#include "core/core.h"
#include "core/term_scan.h"
#include "core/processor.h"
#include "core/source_file.h"
#include "platform/posix.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {

// A word folded for comparing keywords and names: ASCII lower case, the
// Turkish letters as their ASCII counterparts, so that "İşlemci", "işlemci"
// and "islemci" are one word.
std::string Fold(std::string_view word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<uint8_t>(word[i]);
    if (i + 1 < word.size() && (c == 0xC3 || c == 0xC4 || c == 0xC5)) {
      const auto d = static_cast<uint8_t>(word[i + 1]);
      const char* folded = nullptr;
      if (c == 0xC3) {
        folded = d == 0xA7 || d == 0x87   ? "c"
                 : d == 0xB6 || d == 0x96 ? "o"
                 : d == 0xBC || d == 0x9C ? "u"
                                          : nullptr;
      } else if (c == 0xC4) {
        folded = d == 0x9F || d == 0x9E ? "g" : d == 0xB1 || d == 0xB0 ? "i" : nullptr;
      } else {
        folded = d == 0x9F || d == 0x9E ? "s" : nullptr;
      }
      if (folded != nullptr) {
        out += folded;
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  }
  return out;
}

bool IsNumberStart(std::string_view t) {
  if (t.empty()) return false;
  const char c = t[0];
  return c == '$' || c == '%' || c == '-' || (c >= '0' && c <= '9');
}

// A number as the assemblers write it: $1F or 1FH (hexadecimal), %101
// (binary), 31 (decimal), a leading "-" for a negative one. At most 16 bits.
constexpr NumberSyntax kCheckNumbers{.dollarHex = true, .percentBinary = true, .hexSuffix = true};

bool ParseNumber(std::string_view t, int32_t& value) {
  bool negative = false;
  if (!t.empty() && t[0] == '-') {
    negative = true;
    t.remove_prefix(1);
  }
  // The sign is already off, so the limit applies to the magnitude: -65535 to 65535 can pass here,
  // and the caller decides with FitsWidth what its target can hold.
  ScannedNumber n;
  if (!ScanWholeNumber(t, kCheckNumbers, n) || n.wide > 0xFFFF) return false;
  const auto v = static_cast<int32_t>(n.wide);
  value = negative ? -v : v;
  return true;
}

// The value cut to the width when it fits (a negative one as two's complement).
bool FitsWidth(int32_t v, int bits, uint16_t& out) {
  // For 8 bits the mask is 255 and -128 to 255 is accepted: -1 becomes $FF and 200 stays 200,
  // while 256 and -129 are refused.
  const int32_t mask = (1 << bits) - 1;
  if (v > mask || v < -(1 << (bits - 1))) return false;
  out = static_cast<uint16_t>(v & mask);
  return true;
}

bool ParseDecimalCount(std::string_view t, uint64_t& value) {
  ScannedNumber n;
  // Eighteen decimal digits stay below 2^64, so the length test keeps the value from overflowing.
  // Zero is refused below, which makes this a count of at least 1.
  if (t.size() > 18 || !ScanWholeNumber(t, NumberSyntax{}, n)) return false;
  value = n.wide;
  return value > 0;
}

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         static_cast<uint8_t>(c) >= 0x80;
}

// The words of a line, the comment (from ";" or "#") removed; "=", "<=" and
// ".." stand alone.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ';' || c == '#') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '=') {
      words.emplace_back("=");
      ++i;
      continue;
    }
    if (c == '<' && i + 1 < line.size() && line[i + 1] == '=') {
      words.emplace_back("<=");
      i += 2;
      continue;
    }
    if (c == '.' && i + 1 < line.size() && line[i + 1] == '.') {
      words.emplace_back("..");
      i += 2;
      continue;
    }
    // Blanks, comments and the three separators were handled above, so a word taken here has at
    // least one character; Item and Address rely on that when they look at the first one. "bellek
    // $10..$1F=0" gives bellek, $10, .., $1F, = and 0, while <SAYI> stays one word because "<"
    // splits only before "=".
    size_t j = i;
    while (j < line.size()) {
      const char d = line[j];
      if (d == ' ' || d == '\t' || d == '\r' || d == '=' || d == ';' || d == '#') break;
      if (d == '<' && j + 1 < line.size() && line[j + 1] == '=') break;
      if (d == '.' && j + 1 < line.size() && line[j + 1] == '.') break;
      ++j;
    }
    words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The rest of the line after the first word, comment and outer blanks removed.
std::string RestOfLine(std::string_view line) {
  // Works on the raw line and not on the words, so that a case name keeps its inner blanks and
  // signs such as "=".
  size_t i = line.find_first_not_of(" \t");
  i = line.find_first_of(" \t", i);
  if (i == std::string_view::npos) return {};
  std::string_view rest = line.substr(i);
  const size_t comment = rest.find_first_of(";#");
  if (comment != std::string_view::npos) rest = rest.substr(0, comment);
  const size_t first = rest.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = rest.find_last_not_of(" \t\r");
  return std::string(rest.substr(first, last - first + 1));
}

// Holds the state of one pass: line_ is the line being read, words_ its words and pos_ the next
// word not yet taken. References from Next() point into words_ and last until Line splits another
// line. file_.cpu also serves as state: -1 while no processor is named, -2 once an error about it
// was reported, 0 or more for a known one.
class Parser {
 public:
  Parser(const Core& core, CheckFile& file) : core_(core), file_(file) {}

  void Line(int number, std::string_view line) {
    line_ = number;
    if (!IsValidUtf8(line)) {
      Error(text::kCheckNotUtf8);
      return;
    }
    words_ = Words(line);
    pos_ = 0;
    if (words_.empty()) return;
    const std::string key = Fold(words_[0]);
    pos_ = 1;
    if (key == "islemci") {
      ProcessorLine();
    } else if (key == "sinir") {
      StepLimit();
    } else if (key == "yigin") {
      Stack();
    } else if (key == "durum") {
      NewCase(RestOfLine(line));
    } else if (key == "puan") {
      Points();
    } else if (key == "kur" || key == "bekle") {
      Items(key == "bekle");
    } else {
      Error(text::kCheckUnknownLine, words_[0]);
    }
  }

  void Finish(int lastLine) {
    if (file_.cases.empty() && !sawError_) {
      line_ = lastLine < 1 ? 1 : lastLine;
      if (file_.cpu < 0) {
        NoProcessorError();
      } else {
        Error(text::kCheckNoCases);
      }
    }
  }

  std::vector<CheckFileError> errors;

 private:
  void Error(const char* message, const std::string& tail = {}) {
    sawError_ = true;
    errors.push_back({line_, std::string(message) + Utf8ToCp857(tail)});
  }

  // The processor line is missing: the message lists the names it may give.
  void NoProcessorError() {
    const std::string names =
        JoinProcessorTexts(core_, [](const ProcessorDescriptor& p) { return p.batchName; },
                           text::kListSeparator, text::kListLastOr);
    sawError_ = true;
    errors.push_back({line_, FormatText(text::kCheckNoProcessor, names.c_str())});
  }

  bool AtEnd() const { return pos_ >= words_.size(); }
  const std::string& Next() { return words_[pos_++]; }

  bool NoExtra() {
    if (AtEnd()) return true;
    Error(text::kCheckExtraWords, words_[pos_]);
    return false;
  }

  const ProcessorDescriptor* Cpu() const {
    return file_.cpu < 0 || file_.cpu >= ProcessorCount(core_)
               ? nullptr
               : core_.processors[static_cast<size_t>(file_.cpu)];
  }

  void ProcessorLine() {
    if (file_.cpu >= 0) {
      Error(text::kCheckProcessorTwice);
      return;
    }
    // Items are looked up in the processor's tables as they are read, so the processor must be
    // known before the first case.
    if (!file_.cases.empty()) {
      Error(text::kCheckProcessorLate);
      return;
    }
    if (AtEnd()) {
      Error(text::kCheckMissingValue);
      return;
    }
    const std::string name = Fold(Next());
    for (int cpu = 0; cpu < ProcessorCount(core_); ++cpu) {
      if (name == Fold(core_.processors[static_cast<size_t>(cpu)]->batchName)) file_.cpu = cpu;
    }
    if (file_.cpu < 0) {
      Error(text::kCheckUnknownProcessor, words_[pos_ - 1]);
      file_.cpu = -2;  // named, but unknown: no further complaint about it
      return;
    }
    NoExtra();
  }

  bool InCase() const { return !file_.cases.empty(); }

  // Before the first case line the limit is the file's, after it the latest case's; Stack follows
  // the same rule. The value is stored only when it is valid and nothing follows it.
  void StepLimit() {
    uint64_t limit = 0;
    if (AtEnd() || !ParseDecimalCount(Next(), limit)) {
      Error(text::kCheckBadSteps);
      return;
    }
    if (limit > kMaxCheckStepLimit) {
      Error(text::kCheckStepLimitTooBig);
      return;
    }
    if (!NoExtra()) return;
    (InCase() ? file_.cases.back().stepLimit : file_.stepLimit) = limit;
  }

  void Points() {
    if (!InCase()) {
      Error(text::kCheckOutsideCase);
      return;
    }
    CheckCase& c = file_.cases.back();
    // The flag tells a written 1 from the default 1, so a second points line is caught even when
    // the first gave 1.
    if (c.pointsGiven) {
      Error(text::kCheckPointsTwice);
      return;
    }
    uint64_t points = 0;
    if (AtEnd() || !ParseDecimalCount(Next(), points) || points > kMaxCheckPoints) {
      Error(text::kCheckBadPoints);
      return;
    }
    if (!NoExtra()) return;
    c.points = static_cast<int>(points);
    c.pointsGiven = true;
  }

  void Stack() {
    uint16_t stack = 0;
    if (!Value16(stack)) return;
    if (!NoExtra()) return;
    if (InCase()) {
      file_.cases.back().stackGiven = true;
      file_.cases.back().stack = stack;
    } else {
      file_.stackGiven = true;
      file_.stack = stack;
    }
  }

  bool Value16(uint16_t& out) {
    if (AtEnd()) {
      Error(text::kCheckMissingValue);
      return false;
    }
    const std::string& t = Next();
    int32_t v = 0;
    if (!ParseNumber(t, v)) {
      Error(text::kCheckBadNumber, t);
      return false;
    }
    if (!FitsWidth(v, 16, out)) {
      Error(text::kCheckDoesNotFit, t);
      return false;
    }
    return true;
  }

  void NewCase(const std::string& name) {
    // Setting -2 after the message keeps later cases from repeating it, and Items then passes over
    // its lines without a word.
    if (file_.cpu == -1) {
      NoProcessorError();
      file_.cpu = -2;
    }
    if (name.empty()) {
      Error(text::kCheckNoCaseName);
    } else {
      for (const CheckCase& c : file_.cases) {
        if (c.name == name) Error(text::kCheckDuplicateCase, name);
      }
    }
    // The case is added even when its name is missing or taken, so that the lines below it have a
    // case to go to and do not add errors about standing outside one.
    CheckCase c;
    c.name = name;
    c.line = line_;
    file_.cases.push_back(std::move(c));
  }

  bool Expect(const char* word) {
    if (!AtEnd() && words_[pos_] == word) {
      ++pos_;
      return true;
    }
    Error(text::kCheckMissingEquals, AtEnd() ? std::string() : words_[pos_]);
    return false;
  }

  int FindRegister(const std::string& folded) const {
    const ProcessorDescriptor* p = Cpu();
    for (int i = 0; p != nullptr && i < p->registerCount; ++i) {
      if (Fold(p->registers[i].name) == folded) return i;
    }
    return -1;
  }
  int FindFlag(const std::string& folded) const {
    const ProcessorDescriptor* p = Cpu();
    for (int i = 0; p != nullptr && i < p->flagCount; ++i) {
      if (Fold(p->flags[i].name) == folded) return i;
    }
    return -1;
  }

  void Items(bool expect) {
    if (!InCase()) {
      Error(text::kCheckOutsideCase);
      return;
    }
    const ProcessorDescriptor* p = Cpu();
    if (p == nullptr) return;  // the processor line already said why
    if (AtEnd()) {
      Error(text::kCheckMissingValue);
      return;
    }
    std::vector<CheckItem>& list = expect ? file_.cases.back().expect : file_.cases.back().setUp;
    // One line may hold several items in a row; each successful Item call leaves pos_ just behind
    // its own words. Items read before an error stay in the list.
    while (!AtEnd()) {
      CheckItem item;
      item.line = line_;
      if (!Item(*p, expect, item)) return;  // one error per line
      list.push_back(std::move(item));
    }
  }

  // Chooses the kind by the first word: the keywords first, then registers, then flags. The word
  // "bayrak" skips the register search, which is how a flag is reached when a register has the
  // same name.
  bool Item(const ProcessorDescriptor& p, bool expect, CheckItem& item) {
    const std::string& word = Next();
    const std::string key = Fold(word);
    if (key == "bellek" || key == "kelime") return Memory(p, key == "kelime", item);
    if (key == "bitis" || key == "adim") {
      if (!expect) {
        Error(text::kCheckOnlyExpected, word);
        return false;
      }
      return key == "bitis" ? End(p, item) : Steps(item);
    }
    bool flag = key == "bayrak";
    std::string name = word;
    if (flag) {
      if (AtEnd()) {
        Error(text::kCheckMissingValue);
        return false;
      }
      name = Next();
    }
    const std::string folded = Fold(name);
    if (!flag && (p.registers == nullptr || p.registerCount == 0)) {
      Error(text::kCheckNoRegisterTable);
      return false;
    }
    int index = flag ? -1 : FindRegister(folded);
    if (index < 0) {
      if (p.flags == nullptr || p.flagCount == 0) {
        Error(flag ? text::kCheckNoFlagTable : text::kCheckUnknownRegister, flag ? "" : name);
        return false;
      }
      index = FindFlag(folded);
      if (index < 0) {
        Error(flag ? text::kCheckUnknownFlag : text::kCheckUnknownRegister, name);
        return false;
      }
      flag = true;
    }
    if (!Expect("=")) return false;
    if (AtEnd()) {
      Error(text::kCheckMissingValue);
      return false;
    }
    const std::string& v = Next();
    item.index = index;
    if (flag) {
      item.kind = CheckItemKind::kFlag;
      if (v != "0" && v != "1") {
        Error(text::kCheckFlagValue, v);
        return false;
      }
      item.value = v == "1" ? 1 : 0;
      return true;
    }
    item.kind = CheckItemKind::kRegister;
    // A value that begins with a letter is taken as a symbol, so hexadecimal FFH must be written
    // 0FFH or $FF. The position goes back one word because Address takes the word itself. The
    // width is not tested here, since a symbol has no value before the program is assembled.
    if (IsNameStart(v[0])) {
      --pos_;
      return Address(item.address);  // a symbol of the program, maybe with an offset
    }
    int32_t number = 0;
    if (!ParseNumber(v, number)) {
      Error(text::kCheckBadNumber, v);
      return false;
    }
    if (!FitsWidth(number, p.registers[index].bits, item.value)) {
      Error(text::kCheckDoesNotFit, v);
      return false;
    }
    return true;
  }

  // NUMBER, SYMBOL, SYMBOL+NUMBER or SYMBOL-NUMBER, also written as the
  // example processor's memory operand (<SAYI>, <$0100>).
  bool Address(CheckAddress& a) {
    if (AtEnd()) {
      Error(text::kCheckMissingValue);
      return false;
    }
    std::string t = Next();
    // The brackets are dropped only when something stands between them, so t is never empty below.
    if (t.size() > 2 && t.front() == '<' && t.back() == '>') t = t.substr(1, t.size() - 2);
    int32_t v = 0;
    if (IsNameStart(t[0])) {
      const size_t sign = t.find_first_of("+-");
      a.symbol = Utf8ToCp857(t.substr(0, sign));
      if (sign == std::string::npos) return true;
      if (!ParseNumber(std::string_view(t).substr(sign + 1), v) || v < 0) {
        Error(text::kCheckBadAddress, t);
        return false;
      }
      // A negative offset is kept modulo 65536: TABLO-2 stores $FFFE, which leads to two below the
      // symbol in 16-bit arithmetic. The test for v < 0 above refuses a second sign, as in
      // TABLO+-2.
      a.value = static_cast<uint16_t>(t[sign] == '-' ? -v : v);
      return true;
    }
    if (!ParseNumber(t, v) || !FitsWidth(v, 16, a.value)) {
      Error(text::kCheckBadAddress, t);
      return false;
    }
    return true;
  }

  bool Memory(const ProcessorDescriptor& p, bool words, CheckItem& item) {
    if (words && p.wordOrder == WordOrder::kUnknown) {
      Error(text::kCheckNoWordOrder);
      return false;
    }
    item.kind = words ? CheckItemKind::kWords : CheckItemKind::kBytes;
    if (!Address(item.address)) return false;
    bool range = false;
    CheckAddress last;
    if (!AtEnd() && words_[pos_] == "..") {
      ++pos_;
      range = true;
      if (!Address(last)) return false;
      // Only two plain numbers can be compared at this point; ends that name symbols are treated
      // further down.
      if (last.symbol.empty() && item.address.symbol.empty() && last.value < item.address.value) {
        Error(text::kCheckBadRange);
        return false;
      }
    }
    if (!Expect("=")) return false;
    // The values end at the first word that does not start like a number, which then begins the
    // next item: "bellek $10=1 2 bitis SINIR" gives the values 1 and 2. A symbol therefore cannot
    // be a memory value.
    while (!AtEnd() && IsNumberStart(words_[pos_])) {
      const std::string& t = Next();
      int32_t v = 0;
      uint16_t value = 0;
      if (!ParseNumber(t, v)) {
        Error(text::kCheckBadNumber, t);
        return false;
      }
      if (!FitsWidth(v, words ? 16 : 8, value)) {
        Error(text::kCheckDoesNotFit, t);
        return false;
      }
      item.values.push_back(value);
    }
    if (item.values.empty()) {
      Error(text::kCheckMissingValue);
      return false;
    }
    const int step = words ? 2 : 1;
    if (!range) {
      item.count = static_cast<uint32_t>(item.values.size());
      // The sum is the address just behind the last byte, so exactly $10000 is allowed: one word
      // at $FFFE fits, one at $FFFF does not. With a symbol the address is still unknown and is
      // not tested.
      if (item.address.symbol.empty() && item.address.value + item.count * step > 0x10000) {
        Error(text::kCheckPastMemoryEnd);
        return false;
      }
      return true;
    }
    if (!last.symbol.empty() || !item.address.symbol.empty()) {
      item.symbolicRange = true;
      item.rangeEnd = last;
      if (item.values.size() != 1) item.count = static_cast<uint32_t>(item.values.size());
      // Both ends from one symbol: the length is known without the program.
      if (last.symbol != item.address.symbol) return true;
      // The offsets are read as signed, so TABLO-2..TABLO+1 gives 1 - (-2) = 3. The end is
      // included, hence 4 bytes or 2 words; for words the difference must be odd to make an even
      // number of bytes.
      const int offsets = static_cast<int16_t>(last.value) - static_cast<int16_t>(item.address.value);
      if (offsets < 0 || (words && offsets % 2 == 0)) {
        Error(text::kCheckBadRange);
        return false;
      }
      const uint32_t length = static_cast<uint32_t>(offsets + 1) / step;
      if (item.values.size() != 1 && item.values.size() != length) {
        Error(text::kCheckRangeCount);
        return false;
      }
      return true;
    }
    // Both ends count: $10..$1F is 15 + 1 = 16 bytes, or 8 words. The order was tested above, so
    // the difference is not negative, and the full range of 65536 bytes needs more than 16 bits.
    const uint32_t bytes = static_cast<uint32_t>(last.value - item.address.value) + 1;
    if (words && bytes % 2 != 0) {
      Error(text::kCheckBadRange);
      return false;
    }
    item.count = words ? bytes / 2 : bytes;
    if (item.values.size() != 1 && item.values.size() != item.count) {
      Error(text::kCheckRangeCount);
      return false;
    }
    return true;
  }

  bool End(const ProcessorDescriptor& p, CheckItem& item) {
    item.kind = CheckItemKind::kEnd;
    if (AtEnd()) {
      Error(text::kCheckMissingValue);
      return false;
    }
    const std::string& t = Next();
    const std::string folded = Fold(t);
    // The name follows "bitis" directly, without "=". The step limit is accepted before the tables
    // are tested, so it works for a processor without stop names; its index -1 cannot meet an
    // index of the table.
    if (folded == "sinir") {
      item.index = kEndStepLimit;
      return true;
    }
    if (p.stopNames == nullptr || p.stopCount == 0 || p.stopKind == nullptr) {
      Error(text::kCheckNoStopNames);
      return false;
    }
    for (int i = 0; i < p.stopCount; ++i) {
      if (Fold(p.stopNames[i]) == folded) {
        item.index = i;
        return true;
      }
    }
    std::string known = "SINIR";
    for (int i = 0; i < p.stopCount; ++i) known += std::string(", ") + p.stopNames[i];
    Error(text::kCheckUnknownEnd, t + " (" + known + ")");
    return false;
  }

  bool Steps(CheckItem& item) {
    if (AtEnd() || (words_[pos_] != "<=" && words_[pos_] != "=")) {
      Error(text::kCheckMissingEquals, AtEnd() ? std::string() : words_[pos_]);
      return false;
    }
    // "adim <= 100" is an upper bound, "adim = 100" an exact count. Next() moves past the sign, so
    // the count is the word now at pos_.
    item.kind = Next() == "<=" ? CheckItemKind::kStepsAtMost : CheckItemKind::kStepsExactly;
    if (AtEnd() || !ParseDecimalCount(words_[pos_], item.steps)) {
      Error(text::kCheckBadSteps);
      return false;
    }
    ++pos_;
    return true;
  }

  const Core& core_;
  CheckFile& file_;
  int line_ = 0;
  std::vector<std::string> words_;
  size_t pos_ = 0;
  bool sawError_ = false;
};

}  // namespace

std::vector<CheckFileError> ParseCheckFile(const Core& core, std::string_view utf8,
                                           CheckFile& file) {
  file = CheckFile{};
  Parser parser(core, file);
  // A UTF-8 byte order mark would otherwise cling to the first word and make its keyword unknown.
  if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int number = 0;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    // The last line need not end in a line feed, and a final line feed does not start another
    // line. A CR stays on the line and counts as a blank in Words.
    if (end == std::string_view::npos) end = utf8.size();
    parser.Line(++number, utf8.substr(start, end - start));
    start = end + 1;
  }
  parser.Finish(number);
  return std::move(parser.errors);
}

int PossiblePoints(const CheckFile& file) {
  int total = 0;
  for (const CheckCase& c : file.cases) total += c.points;
  return total;
}

std::string FormatCheckFileErrors(const std::string& fileName,
                                  const std::vector<CheckFileError>& errors) {
  std::string out;
  for (const CheckFileError& e : errors) {
    out += fileName + ":" + std::to_string(e.line) + ": " + Cp857ToUtf8(e.message) + "\n";
  }
  return out;
}

std::string CheckFilePathFor(const std::string& sourcePath) {
  if (sourcePath.empty()) return {};
  const size_t slash = sourcePath.find_last_of('/');
  const size_t dot = sourcePath.find_last_of('.');
  // A dot in a directory name, or right after the last slash, starts no extension: odev.1/prog and
  // odev/.prog are tried only with the suffix added.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  // The full name goes first: prog.asm tries prog.asm.tzk, prog.asm.TZK, prog.tzk and prog.TZK in
  // that order, and the first regular file wins.
  std::vector<std::string> bases = {sourcePath};
  if (hasExtension) bases.push_back(sourcePath.substr(0, dot));
  for (const std::string& base : bases) {
    for (const char* ext : {".tzk", ".TZK"}) {
      PathFacts facts;
      if (GetPathFacts(base + ext, facts) && facts.isRegular) return base + ext;
    }
  }
  return {};
}

bool ReadCheckFileText(const std::string& path, std::string& text, std::string& err) {
  FileReadFacts facts;
  switch (ReadWholeFile(path, text, nullptr, &facts)) {
    case FileReadStatus::kRead:
      return true;
    case FileReadStatus::kMissing:
      err = std::strerror(ENOENT);
      return false;
    case FileReadStatus::kUnreadable:
      // A path that is not a regular file has its own message, so this is asked before the
      // system's error number is put into words.
      err = facts.notRegular ? Cp857ToUtf8(text::kBatchNotRegularFile) : std::strerror(facts.err);
      return false;
  }
  return false;
}

}  // namespace tz
