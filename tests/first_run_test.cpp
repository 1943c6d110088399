// What a new user meets first: --version and -V, -h as --help, unknown short
// options refused instead of opened as files, and the example programs, which
// assemble without an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/buffer.h"

#include "tests/support/command_line.h"
#include "text/edition.h"

namespace tz {
namespace {

TEST(FirstRun, VersionAndHelpInTheirShortAndLongForms) {
  for (const char* opt : {"--version", "-V"}) {
    const CommandLineRun r = RunCommandLine({opt});
    ASSERT_TRUE(r.batch) << opt;
    EXPECT_EQ(r.rc, 0) << opt;
    EXPECT_EQ(r.out.rfind("tezgah 2.00: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("/ a workbench"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const CommandLineRun longHelp = RunCommandLine({"--help"});
  const CommandLineRun shortHelp = RunCommandLine({"-h"});
  EXPECT_EQ(shortHelp.rc, 0);
  EXPECT_EQ(shortHelp.out, longHelp.out);
  for (const char* word : {"--version, -V", "--help, -h", "  tezgah [DOSYA]"}) {
    EXPECT_NE(shortHelp.out.find(word), std::string::npos) << word;
  }
}

TEST(FirstRun, ShortOptionsAreOptionsAndFileNamesStayFileNames) {
  const CommandLineRun unknown = RunCommandLine({"-x"});
  ASSERT_TRUE(unknown.batch);
  EXPECT_EQ(unknown.rc, 2);
  EXPECT_EQ(unknown.err, "tezgah: bilinmeyen seçenek / unknown option: -x\n");
  for (const char* name : {"prog.m68", "-", "./-h"}) {
    EXPECT_FALSE(RunCommandLine({name}).batch) << name;
  }
}

TEST(FirstRun, TheTurkishEditionKeepsItsName) {
  EXPECT_EQ(InEditionsName("tezgah: x"), "tezgah: x");
  EXPECT_EQ(InEditionsName("  tezgah [DOSYA]    a"), "  tezgah [DOSYA]    a");
}

TEST(FirstRun, ExampleProgramsAssembleCleanly) {
  const std::filesystem::path dir = std::filesystem::path(TEZGAH_SOURCE_DIR) / "examples";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string path = entry.path().string();
    if (entry.path().extension() == ".tzk") continue;  // the exercise checks beside them
    const CommandLineRun r = RunCommandLine({"--check", path});
    EXPECT_EQ(r.rc, 0) << path << "\n" << r.err;
    EXPECT_EQ(r.err, "") << path;
    ++seen;
  }
  EXPECT_GE(seen, 1);
}

// The examples and the editor's help name the fixed columns as the editor
// counts them, from 1: label 1-8, mnemonic 10, operand 16, comment 37.
TEST(FirstRun, ExamplesAndHelpCountColumnsFromOne) {
  const std::filesystem::path src(TEZGAH_SOURCE_DIR);
  const std::string mnemonic = std::to_string(kMnemonicColumn + 1);
  const std::string operand = std::to_string(kOperandColumn + 1);
  const std::string comment = std::to_string(kCommentColumn + 1);
  for (const char* file : {"examples/ornek.m68", "examples/ornek.z80", "examples/ornek.exm",
                           "help/tez_yrd.txt"}) {
    SCOPED_TRACE(file);
    std::ifstream in(src / file);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const size_t at = text.find("sütun");
    const size_t alt = text.find("Sütun");
    const size_t start = std::min(at, alt);
    ASSERT_NE(start, std::string::npos);
    // The sentence that names the columns, up to the comment's column.
    const std::string part = text.substr(start, text.find(comment, start) - start);
    EXPECT_NE(text.find(comment, start), std::string::npos);
    EXPECT_NE(part.find(mnemonic), std::string::npos) << part;
    EXPECT_NE(part.find(operand), std::string::npos) << part;
    for (const char* zeroBased : {"0-7", "9'", "15'", "15-", "36'"}) {
      EXPECT_EQ(part.find(zeroBased), std::string::npos) << zeroBased << " in " << part;
    }
  }
}

}  // namespace
}  // namespace tz
