// Real-silicon single-instruction cases: each gives the registers and memory
// before one Z80 instruction and after it. One parameterised test per opcode
// (its 40 cases); F is compared on the case's mask, R is not advanced here and
// the flip-flops after RETI are left out, as the cases' notes say.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/undo.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_exec.h"
#include "targets/z80/z80_undo.h"

namespace tz {
namespace {

// A JSON value of the case file: numbers, strings, arrays and objects only.
struct Json {
  enum Kind { kNumber, kString, kArray, kObject } kind = kNumber;
  long number = 0;
  std::string string;
  std::vector<Json> items;
  std::vector<std::string> keys;  // of an object, beside its values in items

  const Json& operator[](const std::string& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return items[i];
    static const Json kMissing;
    return kMissing;
  }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : t_(text) {}
  bool Read(Json& out) {
    Skip();
    if (i_ >= t_.size()) return false;
    const char c = t_[i_];
    if (c == '{') {
      out.kind = Json::kObject;
      ++i_;
      for (Skip(); i_ < t_.size() && t_[i_] != '}'; Skip()) {
        Json key;
        if (!Read(key) || key.kind != Json::kString) return false;
        Skip();
        if (i_ >= t_.size() || t_[i_++] != ':') return false;
        Json value;
        if (!Read(value)) return false;
        out.keys.push_back(key.string);
        out.items.push_back(std::move(value));
        Skip();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
      }
      ++i_;
      return true;
    }
    if (c == '[') {
      out.kind = Json::kArray;
      ++i_;
      for (Skip(); i_ < t_.size() && t_[i_] != ']'; Skip()) {
        Json value;
        if (!Read(value)) return false;
        out.items.push_back(std::move(value));
        Skip();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
      }
      ++i_;
      return true;
    }
    if (c == '"') {
      out.kind = Json::kString;
      const size_t end = t_.find('"', i_ + 1);
      if (end == std::string::npos) return false;
      out.string = t_.substr(i_ + 1, end - i_ - 1);
      i_ = end + 1;
      return true;
    }
    char* end = nullptr;
    out.number = std::strtol(t_.c_str() + i_, &end, 10);
    if (end == t_.c_str() + i_) return false;
    i_ = static_cast<size_t>(end - t_.c_str());
    return true;
  }

 private:
  void Skip() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t'))
      ++i_;
  }
  const std::string& t_;
  size_t i_ = 0;
};

// The documented set's cases and those of the undocumented forms.
constexpr const char* kDocumented = "singlestep.jsonl";
constexpr const char* kUndocumented = "undocumented.jsonl";

std::string CasePath(const char* file) {
  if (const char* dir = std::getenv("TEZGAH_CONFORMANCE_DIR")) return std::string(dir) + "/" + file;
  return std::string(TEZGAH_Z80_CASES_DIR) + "/" + file;
}

// The opcode a case line is for, read without parsing the line: each test
// process needs only its own opcode's cases, and parsing the whole file in
// every one of them would dominate the run (most of all under the sanitizers).
std::string OpOfLine(const std::string& line) {
  const std::string key = "\"op\":\"";
  const size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  const size_t end = line.find('"', start);
  return end == std::string::npos ? std::string() : line.substr(start, end - start);
}

// Every opcode of the file, in byte order of their names.
std::vector<std::string> Opcodes(const char* file) {
  std::set<std::string> ops;
  std::ifstream in(CasePath(file));
  std::string line;
  while (std::getline(in, line)) {
    std::string op = OpOfLine(line);
    if (!op.empty()) ops.insert(std::move(op));
  }
  return {ops.begin(), ops.end()};
}

// The cases of one opcode, in file order.
std::vector<Json> CasesOf(const char* file, const std::string& op) {
  std::vector<Json> cases;
  std::ifstream in(CasePath(file));
  std::string line;
  while (std::getline(in, line)) {
    if (OpOfLine(line) != op) continue;
    Json j;
    JsonReader reader(line);
    if (reader.Read(j) && j["op"].string == op) cases.push_back(std::move(j));
  }
  return cases;
}

struct Field {
  const char* name;
  Z80Reg8 reg8;
  Z80Reg16 reg16;
  bool wide;
};
constexpr Field kFields[] = {
    {"a", kZ80A, kZ80AF, false},        {"b", kZ80B, kZ80AF, false},
    {"c", kZ80C, kZ80AF, false},        {"d", kZ80D, kZ80AF, false},
    {"e", kZ80E, kZ80AF, false},        {"h", kZ80H, kZ80AF, false},
    {"l", kZ80L, kZ80AF, false},        {"i", kZ80I, kZ80AF, false},
    {"pc", kZ80A, kZ80PC, true},        {"sp", kZ80A, kZ80SP, true},
    {"ix", kZ80A, kZ80IX, true},        {"iy", kZ80A, kZ80IY, true},
    {"af_", kZ80A, kZ80AltAF, true},    {"bc_", kZ80A, kZ80AltBC, true},
    {"de_", kZ80A, kZ80AltDE, true},    {"hl_", kZ80A, kZ80AltHL, true},
    {"iff1", kZ80Iff1, kZ80AF, false},  {"iff2", kZ80Iff2, kZ80AF, false},
};

Z80State StateOf(const Json& j) {
  Z80State s;
  for (const Field& f : kFields) {
    if (f.wide) {
      s.Set(f.reg16, static_cast<uint16_t>(j[f.name].number));
    } else {
      s.Set(f.reg8, static_cast<uint8_t>(j[f.name].number));
    }
  }
  s.SetF(static_cast<uint8_t>(j["f"].number));
  s.SetR(static_cast<uint8_t>(j["r"].number));
  return s;
}

// Runs every case of one opcode and compares; the first failing case ends it.
void ExpectMatchesTheChip(const char* file, const std::string& op) {
  const std::vector<Json> cases = CasesOf(file, op);
  ASSERT_FALSE(cases.empty()) << op;
  for (size_t n = 0; n < cases.size(); ++n) {
    const Json& c = cases[n];
    const Json& initial = c["initial"];
    const Json& final = c["final"];
    Core core;
    OpenUndoHistory(core.undo, kZ80UndoRecordBytes);
    uint8_t* memory = core.Memory();
    std::fill(memory, memory + kMemorySize, 0);
    for (const Json& cell : initial["ram"].items)
      memory[cell.items[0].number] = static_cast<uint8_t>(cell.items[1].number);
    Z80State& s = Z80Of(core);
    s = StateOf(initial);
    const Z80State before = s;
    StepZ80(core);
    const std::string where = "op " + op + ", case " + std::to_string(n);
    const bool reti = op == "ed 4d";
    for (const Field& f : kFields) {
      if (reti && (std::string(f.name) == "iff1" || std::string(f.name) == "iff2")) continue;
      const long got = f.wide ? s.Get(f.reg16) : s.Get(f.reg8);
      EXPECT_EQ(got, final[f.name].number) << where << ": " << f.name;
    }
    const long mask = c["fmask"].number;
    EXPECT_EQ(s.f() & mask, final["f"].number & mask) << where << ": f";
    for (const Json& cell : final["ram"].items) {
      EXPECT_EQ(memory[cell.items[0].number], cell.items[1].number)
          << where << ": memory " << cell.items[0].number;
    }
    // Stepping back gives the machine as it was.
    StepBackZ80(core);
    EXPECT_EQ(s, before) << where << ": step back";
    for (const Json& cell : initial["ram"].items) {
      EXPECT_EQ(memory[cell.items[0].number], cell.items[1].number)
          << where << ": memory after step back " << cell.items[0].number;
    }
    if (testing::Test::HasFailure()) return;  // the first failing case is enough
  }
}

std::string ParamName(const testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char ch : info.param) name += ch == ' ' ? '_' : ch;
  return name;
}

class Z80Conformance : public testing::TestWithParam<std::string> {};

TEST_P(Z80Conformance, MatchesTheChip) { ExpectMatchesTheChip(kDocumented, GetParam()); }

INSTANTIATE_TEST_SUITE_P(SingleStep, Z80Conformance, testing::ValuesIn(Opcodes(kDocumented)),
                         ParamName);

// The undocumented forms, but for one deliberate choice: DD EB and FD EB
// exchange DE with IX and IY here (the chip ignores the prefix there and
// exchanges DE and HL), as the assembler writes EX DE,IX.
std::vector<std::string> UndocumentedOpcodes() {
  std::vector<std::string> ops;
  for (std::string& op : Opcodes(kUndocumented))
    if (op != "dd eb" && op != "fd eb") ops.push_back(std::move(op));
  return ops;
}

class Z80UndocumentedConformance : public testing::TestWithParam<std::string> {};

TEST_P(Z80UndocumentedConformance, MatchesTheChip) {
  ExpectMatchesTheChip(kUndocumented, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SingleStep, Z80UndocumentedConformance,
                         testing::ValuesIn(UndocumentedOpcodes()), ParamName);

TEST(Z80ConformanceFile, HoldsEveryOpcode) {
  EXPECT_EQ(Opcodes(kDocumented).size(), 682u) << CasePath(kDocumented);
  EXPECT_EQ(Opcodes(kUndocumented).size(), 903u) << CasePath(kUndocumented);
}

}  // namespace
}  // namespace tz
