// Golden M6800 programs: each tests/golden/m6800/NAME.m68 is assembled and
// compared with NAME.lst (listing), NAME.s19 (S-records) and NAME.err (error
// list) where present. The S-records are also read back by a reader of their
// own and compared with memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/core.h"
#include "core/listing.h"
#include "cli/batch_common.h"
#include "tests/support/test_files.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

fs::path GoldenDir() {
  // TEZGAH_SOURCE_DIR comes from the build, so the files are found whatever the working directory
  // is.
  return fs::path(TEZGAH_SOURCE_DIR) / "tests/golden/m6800";
}

TEST(M6800Golden, EveryProgramMatchesItsExpectedOutput) {
  // Counted so that an empty or thinned-out directory fails at the end instead of passing with
  // nothing compared.
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(GoldenDir())) {
    if (entry.path().extension() != ".m68") continue;
    ++programs;
    const fs::path src = entry.path();
    const std::string name = src.filename().string();
    SCOPED_TRACE(name);
    Core core;
    AttachProcessors(core);
    std::string err;
    const int rc = LoadAndAssembleForBatch(core, src.c_str(), kNoCpuOverride, err);
    // Only 2 ends the case here. Other results go on, since a program with an .err file is
    // expected to assemble with errors.
    ASSERT_NE(rc, 2) << err;
    EXPECT_EQ(core.targetCpu, kCpuM6800);
    fs::path expected = src;
    // replace_extension changes the path in place, so the comparison below already reads the .err
    // file.
    if (fs::exists(expected.replace_extension(".err"))) {
      EXPECT_EQ(FormatBatchErrors(core, name), FileContents(expected));
    } else {
      // Without an .err file the program must assemble with no errors at all.
      EXPECT_EQ(core.errors.count, 0);
    }
    if (fs::exists(expected.replace_extension(".lst"))) {
      StringListingSink sink;
      WriteListing(core, sink);
      EXPECT_EQ(sink.text, FileContents(expected));
    }
    if (fs::exists(expected.replace_extension(".s19"))) {
      EXPECT_EQ(MakeSRecords(core, name), FileContents(expected));
    }
  }
  EXPECT_GE(programs, 12);
}

// A Motorola S-record reader written from the format alone.
struct SRecordImage {
  // Keyed by address, so a byte given twice is noticed when it is inserted.
  std::map<uint32_t, uint8_t> bytes;
  std::string header;
  // Stays -1 until an S9 record supplies the address.
  long startAddress = -1;
  int dataRecords = 0;
  int maxDataBytes = 0;
};

// Reads the two hex digits at the given position; callers check the line length first.
int HexByte(const std::string& s, std::size_t at) {
  return std::stoi(s.substr(at, 2), nullptr, 16);
}

::testing::AssertionResult ReadSRecords(const std::string& text, SRecordImage& image) {
  std::istringstream in(text);
  std::string line;
  bool sawEnd = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The shortest record has 10 characters: S, the type, two for the count, four for the address
    // and two for the checksum.
    if (line.size() < 10 || line[0] != 'S') return ::testing::AssertionFailure() << line;
    if (sawEnd) return ::testing::AssertionFailure() << "record after S9";
    const char type = line[1];
    const int count = HexByte(line, 2);
    // The count covers the address, data and checksum bytes, two characters each, after the four
    // characters of type and count. S9030000FC has count 3 and so 4 + 6 = 10 characters.
    if (static_cast<int>(line.size()) != 4 + 2 * count) {
      return ::testing::AssertionFailure() << "length " << line;
    }
    int sum = 0;
    // The count byte is part of the sum, hence count + 1 bytes. The checksum is the complement of
    // the others, so together they end in FF: 03 + 00 + 00 + FC = FF.
    for (int i = 0; i < count + 1; ++i) sum += HexByte(line, 2 + 2 * i);
    if ((sum & 0xFF) != 0xFF) return ::testing::AssertionFailure() << "checksum " << line;
    const uint32_t address = static_cast<uint32_t>(HexByte(line, 4) << 8 | HexByte(line, 6));
    // Two address bytes and the checksum are not data. The length checks above ensure that the
    // count is at least 3.
    const int data = count - 3;
    if (type == '0') {
      for (int i = 0; i < data; ++i) image.header += static_cast<char>(HexByte(line, 8 + 2 * i));
    } else if (type == '1') {
      ++image.dataRecords;
      image.maxDataBytes = std::max(image.maxDataBytes, data);
      for (int i = 0; i < data; ++i) {
        if (!image.bytes.emplace(address + i, HexByte(line, 8 + 2 * i)).second) {
          return ::testing::AssertionFailure() << "byte given twice";
        }
      }
    } else if (type == '9') {
      image.startAddress = address;
      sawEnd = true;
    } else {
      return ::testing::AssertionFailure() << "unexpected type " << line;
    }
  }
  if (!sawEnd) return ::testing::AssertionFailure() << "no S9";
  return ::testing::AssertionSuccess();
}

TEST(M6800Golden, SRecordsRoundTripThroughAnIndependentReader) {
  for (const char* name : {"all_forms.m68", "edge_cases.m68"}) {
    SCOPED_TRACE(name);
    Core core;
    AttachProcessors(core);
    const bool hasReservation = std::string(name) == "edge_cases.m68";
    core.Memory()[0x0230] = 0x77;  // inside edge_cases' RMB 256: reserved, never emitted
    std::string err;
    ASSERT_EQ(LoadAndAssembleForBatch(core, (GoldenDir() / name).c_str(), -1, err), 0);
    SRecordImage image;
    ASSERT_TRUE(ReadSRecords(MakeSRecords(core, name), image));
    EXPECT_EQ(image.header, name);
    EXPECT_EQ(image.startAddress, core.startAddress);
    EXPECT_LE(image.maxDataBytes, 16);
    // Exactly the bytes of the lines that produced code, with memory's values.
    std::map<uint32_t, uint8_t> expected;
    for (int line = 0; line < core.text.lineCount; ++line) {
      const LineCode& c = core.lineCode.lines[line];
      if (c.reservesOnly) continue;
      for (int j = 0; j < c.count; ++j) {
        // Wraps at 64 KB, as the address space does.
        const uint16_t a = static_cast<uint16_t>(c.address + j);
        expected[a] = core.Memory()[a];
      }
    }
    // Comparing whole maps catches missing bytes and extra ones alike.
    EXPECT_EQ(image.bytes, expected);
    if (hasReservation) {
      EXPECT_EQ(image.bytes.count(0x0230), 0u);
    }
  }
}

TEST(M6800Golden, EveryDefinedOpcodeAppearsInTheAllFormsProgram) {
  Core core;
  AttachProcessors(core);
  std::string err;
  ASSERT_EQ(LoadAndAssembleForBatch(core, (GoldenDir() / "all_forms.m68").c_str(), -1, err), 0);
  std::set<int> opcodes;
  for (int line = 0; line < core.text.lineCount; ++line) {
    const LineCode& c = core.lineCode.lines[line];
    const char* t = core.text.Line(line);
    // Column 9 is where the mnemonic starts. FCB and FDB lines hold data, and their first byte
    // would otherwise be counted as an opcode.
    if (c.count == 0 || c.reservesOnly || std::string(t + 9, 3) == "FCB" ||
        std::string(t + 9, 3) == "FDB") {
      continue;
    }
    opcodes.insert(core.Memory()[c.address]);
  }
  // The set drops repeats, so this is the number of distinct opcodes, equal to the number of
  // defined codes in the M6800 decode table.
  EXPECT_EQ(opcodes.size(), 197u);
}

}  // namespace
}  // namespace tz
