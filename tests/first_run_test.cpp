// What a new user meets first: --version and -V, -h as --help, unknown short
// options refused instead of opened as files, and the example programs, which
// assemble without an error.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace tz
