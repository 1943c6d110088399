// Random programs for the example processor: each step from the compile's
// decoded lines equals a step that parses its line anew, and every step can
// be taken back, memory included. Also the undo record's specific cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "tests/example_test_support.h"

namespace tz {
namespace {

// Valid programs of straight lines and jumps between labelled lines, ending
// in SON; nothing loads PS or returns, so a run never leaves the text.
class ProgramMaker {
 public:
  explicit ProgramMaker(uint32_t seed) : rng_(seed) {}

  std::vector<std::string> Make(int length) {
    labelled_.assign(length, false);
    for (int i = 0; i < length; ++i) labelled_[i] = Pick(4) == 0;
    labelled_[0] = true;
    labelled_[length - 1] = false;  // the closing SON
    std::vector<std::string> lines;
    for (int i = 0; i < length - 1; ++i) {
      const std::string label = labelled_[i] ? "L" + std::to_string(i) : "";
      switch (Pick(12)) {
        case 0:
          lines.push_back("* yorum " + std::to_string(i));
          labelled_[i] = false;  // a comment defines nothing
          break;
        case 1:
          lines.push_back(ExLine(label, ""));
          break;
        case 2:
          lines.push_back(ExLine(label.empty() ? "" : label, "EŞT", Number(true)));
          labelled_[i] = false;  // an equate's label is a number, not a line
          break;
        default:
          lines.push_back(ExLine(label, Instruction()));
          break;
      }
    }
    lines.push_back(ExLine("", "SON"));
    // Jumps were written to placeholders; give them labelled lines now.
    for (std::string& line : lines) {
      const size_t at = line.find("@@");
      if (at != std::string::npos) line.replace(at, 2, Target());
    }
    return lines;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <size_t N>
  std::string One(const std::array<const char*, N>& choices) {
    return choices[Pick(static_cast<int>(N))];
  }
  // A number that fits a byte or a word: -128..255 or -32768..65535.
  std::string Number(bool word) {
    static const char* const kForms[] = {"%u", "$%X", "-%u"};
    char b[16];
    const int form = Pick(3);
    const int range = form == 2 ? (word ? 0x8001 : 0x81) : (word ? 0x10000 : 0x100);
    std::snprintf(b, sizeof b, kForms[form], static_cast<unsigned>(Pick(range)));
    if (Pick(3) == 0) std::snprintf(b, sizeof b, "%u", static_cast<unsigned>(Pick(4)));
    return b;
  }
  std::string Target() {
    std::vector<int> targets;
    for (size_t i = 0; i < labelled_.size(); ++i) {
      if (labelled_[i]) targets.push_back(static_cast<int>(i));
    }
    return "L" + std::to_string(targets[Pick(static_cast<int>(targets.size()))]);
  }
  std::string Reg8() { return One(std::array{"A", "B", "C", "D", "DK"}); }
  std::string Reg16() { return One(std::array{"AB", "CD", "SK", "YG"}); }
  std::string Flag() { return One(std::array{"S", "N", "E", "T"}); }
  std::string Memory() {
    char b[24];
    switch (Pick(3)) {
      case 0:
        std::snprintf(b, sizeof b, "<$%X>", static_cast<unsigned>(Pick(0x10000)));
        break;
      case 1:
        std::snprintf(b, sizeof b, "<SK+%u>", static_cast<unsigned>(Pick(300)));
        break;
      default:
        std::snprintf(b, sizeof b, "< SK >");
        break;
    }
    return b;
  }
  std::string Source8() {
    const int k = Pick(3);
    return k == 0 ? Reg8() : k == 1 ? Number(false) : Memory();
  }
  std::string Source16() {
    const int k = Pick(4);
    return k == 0 ? Reg16() : k == 1 ? Number(true) : k == 2 ? Memory() : "PS";
  }
  // Mnemonic and operands in their columns.
  std::string Instruction() {
    const bool word = Pick(2) == 0;
    const std::string d = word ? Reg16() : Reg8();
    switch (Pick(16)) {
      case 0: return Cols("YÜK", d + ", " + (Pick(2) ? Number(word) : Memory()));
      case 1: return Cols("YAZ", d + ", " + Memory());
      case 2: return Cols(One(std::array{"AKT", "TKS"}), d + ", " + (word ? Reg16() : Reg8()));
      case 3:
      case 4:
        return Cols(One(std::array{"TOP", "TOPE", "ÇIK", "ÇIKE"}),
                    word ? "AB, " + Source16() : "A, " + Source8());
      case 5: return Cols("KAR", d + ", " + (word ? Source16() : Source8()));
      case 6: return Cols(One(std::array{"VE", "VEYA", "YADA"}), "A, " + Source8());
      case 7:
        return Cols(One(std::array{"TÜM", "EKS", "SAĞ", "SAĞİ", "SAĞD", "SOL", "SOLD"}),
                    Pick(2) ? Reg8() : Memory());
      case 8: return Cols(One(std::array{"ART", "AZT"}), Pick(2) ? d : Memory());
      case 9: return Cols("SİL", Pick(3) == 0 ? Flag() : Pick(2) ? Reg8() : Memory());
      case 10: return Cols(One(std::array{"KUR", "ONA", "VER", "KESK", "GEÇ"}), Flag());
      case 11: return Cols(One(std::array{"YIĞ", "ÇEK"}), d);
      case 12: return Cols(One(std::array{"BAĞ", "DHZ", "ALT"}), "@@");
      case 13: return Cols(One(std::array{"BAĞK", "ALTK"}), Flag() + ", @@");
      default:
        return Cols(One(std::array{"DEE", "DED", "DEV", "DEY", "DTV", "DTY", "DYV", "DYY", "DEN",
                                   "DEP", "DEK", "DBE", "DKE", "DEB", "DEU", "DİE", "DUE", "DEİ"}),
                    "@@");
    }
  }
  // The operands column starts 6 characters after the mnemonic's.
  static std::string Cols(const std::string& mnemonic, const std::string& operands) {
    std::string m = mnemonic;
    int chars = 0;
    for (unsigned char c : m) chars += (c & 0xC0) != 0x80;
    m.append(kOperandColumn - kMnemonicColumn - chars, ' ');
    // KUR, ONA, VER, KESK and GEÇ: the operand is what they admit, or none.
    if (mnemonic == "ONA") return m + "A";
    if (mnemonic == "VER" || mnemonic == "KESK" || mnemonic == "GEÇ") return mnemonic;
    return m + operands;
  }

  std::mt19937 rng_;
  std::vector<bool> labelled_;
};

std::string Errors(const ExampleMachine& m) {
  std::string s;
  for (int i = 0; i < m.core.errors.count; ++i) {
    s += "error " + std::to_string(m.core.errors.records[i].code) + " on line " +
         std::to_string(m.core.errors.records[i].line) + "\n";
  }
  return s;
}

std::string Listing(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) s += std::to_string(i) + ": " + lines[i] + "\n";
  return s;
}

void Scramble(ExampleMachine& m, std::mt19937& rng) {
  for (int i = 0; i < kMemorySize; ++i) m.Mem(static_cast<uint16_t>(i)) = static_cast<uint8_t>(rng());
  m.R() = {};
  m.R().ab = static_cast<uint16_t>(rng());
  m.R().cd = static_cast<uint16_t>(rng());
  m.R().sk = static_cast<uint16_t>(rng());
  m.R().yg = static_cast<uint16_t>(rng());
  m.R().dk = static_cast<uint8_t>(rng() & 0x3F);
}

constexpr int kPrograms = 150;
constexpr int kSteps = 200;

TEST(ExampleRandomPrograms, DecodedStepsEqualParsingAnew) {
  for (int p = 0; p < kPrograms; ++p) {
    ProgramMaker maker(static_cast<uint32_t>(p));
    const std::vector<std::string> program = maker.Make(30);
    ExampleMachine cached;
    ExampleMachine parsed;
    cached.Compile(program);
    parsed.Compile(program);
    ASSERT_EQ(cached.core.errors.count, 0) << Listing(program) << Errors(cached);
    std::mt19937 rng(static_cast<uint32_t>(p));
    Scramble(cached, rng);
    rng.seed(static_cast<uint32_t>(p));
    Scramble(parsed, rng);
    for (int s = 0; s < kSteps && cached.core.abortState == 0; ++s) {
      ExampleStep(cached.core, cached.state);
      ExampleStepFromText(parsed.core, parsed.state);
      ASSERT_EQ(cached.R(), parsed.R()) << "step " << s << " of\n" << Listing(program);
    }
    ASSERT_TRUE(*cached.core.memory == *parsed.core.memory) << Listing(program);
  }
}

TEST(ExampleRandomPrograms, EveryStepIsTakenBack) {
  for (int p = 0; p < kPrograms; ++p) {
    ProgramMaker maker(static_cast<uint32_t>(1000 + p));
    const std::vector<std::string> program = maker.Make(30);
    ExampleMachine m;
    m.Compile(program);
    ASSERT_EQ(m.core.errors.count, 0) << Listing(program) << Errors(m);
    std::mt19937 rng(static_cast<uint32_t>(p));
    Scramble(m, rng);
    const auto memoryBefore = *m.core.memory;
    std::vector<ExampleRegisters> before;
    for (int s = 0; s < kSteps; ++s) {
      before.push_back(m.R());
      ExampleStep(m.core, m.state);
      if (m.core.abortState != 0) {
        before.pop_back();  // SON: nothing changed, no record kept
        break;
      }
    }
    ASSERT_EQ(m.core.undo.Count(), before.size());
    while (!before.empty()) {
      ExampleUndo(m.core, m.state);
      ASSERT_EQ(m.R(), before.back()) << "back to step " << before.size() - 1 << " of\n"
                                      << Listing(program);
      before.pop_back();
    }
    ASSERT_TRUE(*m.core.memory == memoryBefore) << Listing(program);
    const ExampleRegisters start = m.R();
    ExampleUndo(m.core, m.state);  // empty: nothing happens
    EXPECT_EQ(m.R(), start);
  }
}

// A run keeps the ring's position in its own hands: on a ring of six records
// that it wraps many times, it must end where single steps end (registers,
// memory, the records held, the SON step's record dropped) and every record
// it leaves must take back the step it belongs to.
TEST(ExampleRandomPrograms, ARunEqualsItsStepsOnAWrappingRing) {
  constexpr size_t kRingBytes = 7 * kExampleUndoRecordBytes;
  for (int p = 0; p < kPrograms; ++p) {
    ProgramMaker maker(static_cast<uint32_t>(2000 + p));
    const std::vector<std::string> program = maker.Make(30);
    ExampleMachine run;
    ExampleMachine stepped;
    for (ExampleMachine* m : {&run, &stepped}) {
      m->Compile(program);
      OpenUndoHistory(m->core.undo, kExampleUndoRecordBytes, kRingBytes);
      std::mt19937 rng(static_cast<uint32_t>(p));
      Scramble(*m, rng);
    }
    ASSERT_EQ(run.core.errors.count, 0) << Listing(program) << Errors(run);
    const RunResult result = ExampleStepCount(run.core, run.state, kSteps);
    std::vector<ExampleRegisters> before;
    uint64_t steps = 0;
    for (; steps < kSteps; ++steps) {
      before.push_back(stepped.R());
      ExampleStep(stepped.core, stepped.state);
      if (stepped.core.abortState != 0) break;
    }
    ASSERT_EQ(result.steps, steps) << Listing(program);
    ASSERT_EQ(run.core.abortState, stepped.core.abortState);
    ASSERT_EQ(run.R(), stepped.R()) << Listing(program);
    ASSERT_TRUE(*run.core.memory == *stepped.core.memory) << Listing(program);
    ASSERT_EQ(run.core.undo.Count(), stepped.core.undo.Count()) << Listing(program);
    // Six held at most; opening the SON step's record in a full ring pushed
    // the oldest out.
    const bool stoppedAtSon = steps < kSteps;
    ASSERT_EQ(run.core.undo.Count(), std::min<uint64_t>(steps + stoppedAtSon, 6) - stoppedAtSon);
    if (stoppedAtSon) before.pop_back();  // the SON step keeps no record
    for (int back = run.core.undo.Count(); back > 0; --back) {
      ExampleUndo(run.core, run.state);
      ExampleUndo(stepped.core, stepped.state);
      ASSERT_EQ(run.R(), before.back()) << Listing(program);
      ASSERT_TRUE(*run.core.memory == *stepped.core.memory) << Listing(program);
      before.pop_back();
    }
    EXPECT_TRUE(run.core.undo.Empty());
  }
}

TEST(ExampleUndo, CallIsTakenBackWithItsStackBytes) {
  ExampleMachine m;
  m.Compile({ExLine("", "ALT", "P"), ExLine("P", "SON")});
  m.R().yg = 0x5FFF;
  m.Mem(0x5FFD) = 0xAA;
  m.Mem(0x5FFE) = 0xBB;
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.R().yg, 0x5FFD);
  ExampleUndo(m.core, m.state);
  EXPECT_EQ(m.R().ps, 0);
  EXPECT_EQ(m.R().yg, 0x5FFF);
  EXPECT_EQ(m.Mem(0x5FFD), 0xAA);
  EXPECT_EQ(m.Mem(0x5FFE), 0xBB);
  EXPECT_TRUE(m.core.undo.Empty());
}

TEST(ExampleUndo, RecordIsEighteenBytesAndAByteWrittenTwiceComesBack) {
  ExampleMachine m;
  EXPECT_EQ(m.core.undo.ring.recordSize, 18u);
  EXPECT_EQ(m.core.undo.Capacity(), 65535 / 18);
  // A word store over the same address pair twice: the older byte wins.
  m.Compile({ExLine("", "YAZ", "AB, <$FFFF>"), ExLine("", "SON")});
  m.R().ab = 0x1234;
  m.Mem(0xFFFF) = 0x01;
  m.Mem(0x0000) = 0x02;
  ExampleStep(m.core, m.state);
  EXPECT_EQ(m.Mem(0xFFFF), 0x12);
  EXPECT_EQ(m.Mem(0x0000), 0x34);  // the address wraps
  ExampleUndo(m.core, m.state);
  EXPECT_EQ(m.Mem(0xFFFF), 0x01);
  EXPECT_EQ(m.Mem(0x0000), 0x02);
}

}  // namespace
}  // namespace tz
