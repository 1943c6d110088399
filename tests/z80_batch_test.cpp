// The batch command line with Z80 sources: --check and --listing as for the
// M6800, and --ihex, whose output binutils must read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "tests/support/batch_fixture.h"
#include "tests/support/test_files.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// Each test hands an argument list to Run and then compares the status it returns, the text left
// in out and err, and the files written under dir_. Sources are either put there by Write, which
// gives back the path to pass on, or read from the source tree. A compile with errors has to
// return 1 and one without errors 0.
class Z80BatchTest : public BatchFilesTest {
 protected:
  Z80BatchTest() : BatchFilesTest("tezgah_z80_batch_") {}

};

fs::path Golden(const char* name) {
  return fs::path(TEZGAH_SOURCE_DIR) / "tests/golden/z80" / name;
}

// 20 bytes at 0100 (two records), a gap, 2 bytes at 0200.
const char kTwoRegions[] =
    "         ORG   100H\n"
    "BASLA    LD    HL,1234H\n"
    "         DEFM  \"ABCDEFGHIJKLMNOP\"\n"
    "         HALT\n"
    "         ORG   200H\n"
    "SON      JR    SON\n";

TEST_F(Z80BatchTest, CheckSelectsTheZ80ByTheExtensionAndPrintsItsErrors) {
  const std::string bad = Write("prog.Z80",
                                "BASLA    JP    (HL)\n"
                                "         LD    A,1A\n");
  // Columns count from 1: in both lines the operand field follows 15 characters, hence 16.
  EXPECT_EQ(Run({"--check", bad}), 1);
  EXPECT_EQ(err, bad + ":1:16: Parametreler bu komut için uygun değil: (HL)\n" + bad +
                     ":2:16: Sayı tabana uygun değil: A,1A\n");
  EXPECT_EQ(Run({"--check", Write("good.z80", kTwoRegions)}), 0);
  // The first run filled err, so this also needs Run to start each command with empty text.
  EXPECT_EQ(err, "");
}

TEST_F(Z80BatchTest, ListingToAFileIsTheGoldenListing) {
  const fs::path listing = dir_ / "edge.lst";
  EXPECT_EQ(Run({"--listing", Golden("edge_cases.z80").string(), "-o", listing.string()}), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(FileContents(listing), FileContents(Golden("edge_cases.lst")));
}

TEST_F(Z80BatchTest, IntelHexIsWrittenOnlyWithoutErrors) {
  const fs::path hex = dir_ / "prog.hex";
  // YOK is defined nowhere, so the compile fails and neither the file nor standard output may
  // receive any records.
  EXPECT_EQ(Run({"--ihex", Write("bad.z80", "BASLA    LD    A,YOK\n"), "-o", hex.string()}), 1);
  EXPECT_FALSE(fs::exists(hex));
  EXPECT_EQ(out, "");

  // The 20 bytes from 0100 split into records of 16 and 4, and the gap up to 0200 gets none. A
  // checksum makes its record sum to zero: 02+02+00+00+18+FE is 11AH, so the third ends in E6.
  EXPECT_EQ(Run({"--ihex", Write("good.z80", kTwoRegions)}), 0);
  EXPECT_EQ(out,
            ":100100002134124142434445464748494A4B4C4DED\n"
            ":040110004E4F507688\n"
            ":0202000018FEE6\n"
            ":00000001FF\n");
}

TEST_F(Z80BatchTest, IntelHexLoadsInBinutils) {
  if (std::system("objcopy --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no objcopy";
  const fs::path hex = dir_ / "prog.hex";
  const fs::path bin = dir_ / "prog.bin";
  ASSERT_EQ(Run({"--ihex", Write("good.z80", kTwoRegions), "-o", hex.string()}), 0);
  // The binary begins at the lowest loaded address, so file offset 0 is 0100. A non-zero fill
  // makes the gap recognisable.
  const std::string command =
      "objcopy -I ihex -O binary --gap-fill 0xA5 '" + hex.string() + "' '" + bin.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The literal is split after \x12 because a hex escape would otherwise swallow the letters A to
  // F that follow.
  std::string expected =
      "\x21\x34\x12"
      "ABCDEFGHIJKLMNOP"
      "\x76";
  // The code ends before 0114, which leaves ECH (236) fill bytes up to 0200.
  expected += std::string(0x200 - 0x114, '\xA5');
  expected += "\x18\xFE";
  EXPECT_EQ(FileContents(bin), expected);
}

// The example program runs to its HALT and leaves what its comments promise:
// the sum's low byte (649 = 289H), the largest element and three even ones.
TEST_F(Z80BatchTest, TheExampleProgramRunsToItsResults) {
  const std::string example = (fs::path(TEZGAH_SOURCE_DIR) / "examples/ornek.z80").string();
  // The dump asks for three bytes from 404F; out is only searched for fragments, so other text
  // around them does not matter.
  EXPECT_EQ(Run({"--run", example, "--dump", "404F:3"}), 0);
  EXPECT_NE(out.find("404F: 89 FF 03"), std::string::npos) << out;
  EXPECT_NE(out.find("PC=4030"), std::string::npos) << out;
}

}  // namespace
}  // namespace tz
