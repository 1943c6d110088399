// The shipped example program for the example processor runs to its SON and
// leaves its results in memory.
#include <gtest/gtest.h>

#include "tests/example_test_support.h"

namespace tz {
namespace {

TEST(ExampleProgram, OrnekRunsToItsEnd) {
  ExpectOrnekRunsToItsEnd(false);
}

// A file written without Turkish letters (YUK, SIL, BASLA, CARP) is the same program.
TEST(ExampleProgram, OrnekInPlainLettersRunsToItsEnd) {
  ExpectOrnekRunsToItsEnd(true);
}

}  // namespace
}  // namespace tz
