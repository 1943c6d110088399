// Golden Z80 programs: each tests/golden/z80/NAME.z80 is assembled. A line
// whose comment starts with hexadecimal byte pairs must produce exactly those
// bytes; NAME.err holds the expected error list (none without it) and NAME.lst
// the expected listing. The page programs hold every row of the opcode table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_common.h"
#include "core/core.h"
#include "core/listing.h"
#include "targets/registry.h"
#include "tests/support/test_files.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

fs::path GoldenDir() {
  return fs::path(TEZGAH_SOURCE_DIR) / "tests/golden/z80";
}

// Through the batch modes' load-and-compile: the extension selects the Z80.
void AssembleZ80File(Core& core, const fs::path& src) {
  AttachProcessors(core);
  std::string err;
  ASSERT_NE(LoadAndAssembleForBatch(core, src.c_str(), kNoCpuOverride, err), 2) << err;
  ASSERT_EQ(core.targetCpu, kCpuZ80);
}

// The byte pairs at the start of the line's comment ("DD 36 FB 03 text").
std::vector<int> ExpectedBytes(const char* line) {
  std::vector<int> bytes;
  if (line[0] == '*') return bytes;
  std::string comment(line + kCommentColumn, kLineWidth - kCommentColumn);
  for (std::size_t at = 0; at + 2 <= comment.size(); at += 3) {
    if (!std::isxdigit(static_cast<unsigned char>(comment[at])) ||
        !std::isxdigit(static_cast<unsigned char>(comment[at + 1])) ||
        (at + 2 < comment.size() && comment[at + 2] != ' ')) {
      break;
    }
    bytes.push_back(std::stoi(comment.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

std::vector<int> ProducedBytes(Core& core, int line) {
  const LineCode& c = core.lineCode.lines[line];
  std::vector<int> bytes;
  if (c.reservesOnly) return bytes;
  for (int j = 0; j < c.count; ++j) bytes.push_back(core.Memory()[(c.address + j) & 0xFFFF]);
  return bytes;
}

std::string LineText(const Core& core, int line) {
  std::string t(core.text.Line(line), kLineWidth);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

TEST(Z80Golden, EveryProgramMatchesItsExpectedOutput) {
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(GoldenDir())) {
    if (entry.path().extension() != ".z80") continue;
    ++programs;
    const fs::path src = entry.path();
    const std::string name = src.filename().string();
    SCOPED_TRACE(name);
    Core core;
    AssembleZ80File(core, src);
    fs::path expected = src;
    if (fs::exists(expected.replace_extension(".err"))) {
      EXPECT_EQ(FormatBatchErrors(core, name), FileContents(expected));
    } else {
      EXPECT_EQ(FormatBatchErrors(core, name), "");
    }
    if (fs::exists(expected.replace_extension(".lst"))) {
      StringListingSink sink;
      WriteListing(core, sink);
      EXPECT_EQ(sink.text, FileContents(expected));
    }
    for (int line = 0; line < core.text.lineCount; ++line) {
      const std::vector<int> want = ExpectedBytes(core.text.Line(line));
      if (want.empty()) continue;
      EXPECT_EQ(ProducedBytes(core, line), want)
          << name << ":" << line + 1 << ": " << LineText(core, line);
    }
  }
  EXPECT_GE(programs, 18);
}

// The opcodes a program produced, written as the conformance cases name them
// ("3e", "cb 46", "ed 42", "dd 36", "fd cb __ 5e").
std::set<std::string> OpcodeKeys(Core& core) {
  std::set<std::string> keys;
  for (int line = 0; line < core.text.lineCount; ++line) {
    const std::vector<int> b = ProducedBytes(core, line);
    const std::string t(core.text.Line(line) + kMnemonicColumn, 4);
    if (b.empty() || t.rfind("DEF", 0) == 0) continue;
    char key[32];
    if ((b[0] == 0xDD || b[0] == 0xFD) && b.size() == 4 && b[1] == 0xCB) {
      std::snprintf(key, sizeof key, "%02x cb __ %02x", b[0], b[3]);
    } else if (b[0] == 0xDD || b[0] == 0xFD || b[0] == 0xCB || b[0] == 0xED) {
      std::snprintf(key, sizeof key, "%02x %02x", b[0], b[1]);
    } else {
      std::snprintf(key, sizeof key, "%02x", b[0]);
    }
    keys.insert(key);
  }
  return keys;
}

// The real-silicon cases list every opcode of the instruction set; the page
// programs must produce each of them.
TEST(Z80Golden, ThePageProgramsProduceEveryOpcodeOfTheConformanceCases) {
  std::set<std::string> produced;
  for (const char* name : {"main_page.z80", "cb_page.z80", "ed_page.z80", "index_forms.z80"}) {
    Core core;
    AssembleZ80File(core, GoldenDir() / name);
    ASSERT_EQ(core.errors.count, 0) << name;
    const std::set<std::string> keys = OpcodeKeys(core);
    produced.insert(keys.begin(), keys.end());
  }
  std::ifstream cases(fs::path(TEZGAH_Z80_CASES_DIR) / "singlestep.jsonl");
  ASSERT_TRUE(cases) << "the Z80 cases were not unpacked into the build folder";
  std::set<std::string> wanted;
  std::string json;
  while (std::getline(cases, json)) {
    const std::size_t at = json.find("\"op\":\"");
    if (at == std::string::npos) continue;
    const std::size_t start = at + 6;
    wanted.insert(json.substr(start, json.find('"', start) - start));
  }
  EXPECT_EQ(wanted.size(), 682u);
  for (const std::string& op : wanted) EXPECT_EQ(produced.count(op), 1u) << op;
}

TEST(Z80Golden, DefsReservesItsWholeLengthButCountsEightBits) {
  Core core;
  AssembleZ80File(core, GoldenDir() / "edge_cases.z80");
  for (int line = 0; line < core.text.lineCount; ++line) {
    if (LineText(core, line).find("DEFS  300") == std::string::npos) continue;
    const LineCode& c = core.lineCode.lines[line];
    EXPECT_EQ(c.count, 44);
    EXPECT_TRUE(c.reservesOnly);
    EXPECT_EQ(core.lineCode.lines[line + 1].address, c.address + 300);
    return;
  }
  FAIL() << "no DEFS 300 line";
}

// The Intel HEX output read back by binutils' reader: the image between the
// lowest and the highest written address, gaps filled, equals memory at every
// written byte and the fill everywhere else (the DEFS space is not written).
TEST(Z80Golden, IntelHexLoadsInAnIndependentReader) {
  if (std::system("objcopy --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no objcopy";
  Core core;
  core.Memory()[0x8100] = 0x77;  // inside edge_cases' DEFS 300: reserved, never emitted
  AssembleZ80File(core, GoldenDir() / "edge_cases.z80");
  ASSERT_EQ(core.errors.count, 0);
  const std::string hex = MakeIntelHex(core);
  std::istringstream records(hex);
  std::string record;
  std::string last;
  int dataRecords = 0;
  while (std::getline(records, record)) {
    last = record;
    ASSERT_EQ(record[0], ':') << record;
    const int n = std::stoi(record.substr(1, 2), nullptr, 16);
    EXPECT_LE(n, 16) << record;
    if (record.substr(7, 2) == "00") ++dataRecords;
  }
  EXPECT_EQ(last, ":00000001FF");
  EXPECT_GT(dataRecords, 1);

  const fs::path dir = MakeTestDirectory("tz_z80_ihex_");
  std::ofstream(dir / "edge.hex", std::ios::binary) << hex;
  const std::string command = "objcopy -I ihex -O binary --gap-fill 0xA5 '" +
                              (dir / "edge.hex").string() + "' '" + (dir / "edge.bin").string() +
                              "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string image = FileContents(dir / "edge.bin");
  fs::remove_all(dir);

  std::vector<bool> written(kMemorySize, false);
  int low = kMemorySize;
  int high = -1;
  for (int line = 0; line < core.text.lineCount; ++line) {
    const LineCode& c = core.lineCode.lines[line];
    if (c.reservesOnly) continue;
    for (int j = 0; j < c.count; ++j) {
      const int a = (c.address + j) & 0xFFFF;
      written[a] = true;
      low = std::min(low, a);
      high = std::max(high, a);
    }
  }
  ASSERT_EQ(static_cast<int>(image.size()), high - low + 1);
  for (int a = low; a <= high; ++a) {
    const int want = written[a] ? core.Memory()[a] : 0xA5;
    ASSERT_EQ(static_cast<uint8_t>(image[a - low]), want) << std::hex << a;
  }
}

// The example program shipped for students assembles without an error and
// starts at its BASLA.
TEST(Z80Golden, TheExampleProgramAssemblesCleanly) {
  Core core;
  AssembleZ80File(core, fs::path(TEZGAH_SOURCE_DIR) / "examples/ornek.z80");
  EXPECT_EQ(FormatBatchErrors(core, "ornek.z80"), "");
  EXPECT_EQ(core.startAddress, 0x4000);
}

}  // namespace
}  // namespace tz
