// The ASCII edition names itself tezgah-ascii in everything it prints, with its
// tables still aligned.
#include <gtest/gtest.h>

#include "tests/support/command_line.h"
#include "text/edition.h"

namespace tz {
namespace {

// Runs the command line in batch and checks the edition's name in version, help and error output,
// then checks the renaming function directly on single strings.
TEST(FirstRunAscii, VersionHelpAndMessagesNameTheEdition) {
  const CommandLineRun version = RunCommandLine({"-V"});
  EXPECT_EQ(version.rc, 0);
  EXPECT_EQ(version.out.rfind("tezgah-ascii 2.00: mikroislemci", 0), 0u) << version.out;
  const CommandLineRun help = RunCommandLine({"-h"});
  // The leading newline pins the match to the start of a help line, and the exact run of spaces
  // pins the description's column.
  EXPECT_NE(help.out.find("\n  tezgah-ascii [DOSYA]           tam ekran"), std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("\n  tezgah-ascii --check DOSYA     derler"), std::string::npos);
  const CommandLineRun bad = RunCommandLine({"--check"});
  EXPECT_EQ(bad.rc, 2);
  EXPECT_EQ(bad.err.rfind("tezgah-ascii: ", 0), 0u) << bad.err;
}

// A full stop ending the text still leaves a whole word, but "tezgah.1", a path component and an
// already suffixed name must pass through unchanged. The three-space gap before "tight" stays
// three, although "-ascii" adds six characters.
TEST(FirstRunAscii, OnlyTheWordIsRenamed) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"tezgah: x", "tezgah-ascii: x"},
      {"see tezgah.", "see tezgah-ascii."},
      {"tezgah-ascii and tezgah.1 and /usr/share/tezgah/", "tezgah-ascii and tezgah.1 and /usr/share/tezgah/"},
      {"  tezgah --run X   tight", "  tezgah-ascii --run X   tight"},
  };
  for (const Case& c : cases) EXPECT_EQ(InEditionsName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tz
