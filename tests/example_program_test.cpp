// The shipped example program for the example processor runs to its SON and
// leaves its results in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/example_test_support.h"
#include "text/texts.h"

namespace tz {
namespace {

TEST(ExampleProgram, OrnekRunsToItsEnd) {
  ExampleMachine m;
  std::string err;
  ASSERT_TRUE(ReadSourceFileForBatch(std::string(TEZGAH_SOURCE_DIR) + "/examples/ornek.exm",
                                     m.core.text, err))
      << err;
  AssembleExample(m.core, m.state);
  ASSERT_EQ(m.ErrorCodes(), std::vector<int>{});
  m.core.startAddress = LookupSymbol(m.core, text::kStartLabel2, 5);
  ASSERT_FALSE(m.core.symbols.symbolMissing);
  ExampleResetPsYg(m.core, m.state);
  ASSERT_TRUE(ExampleSettlePs(m.core, m.state));
  const RunResult r = ExampleRun(m.core, m.state, nullptr, 10000);
  EXPECT_EQ(r.end, RunEnd::kStopInstruction);
  EXPECT_EQ(m.hooks.messages, std::vector<std::string>{"Program sonuna gelindi"});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.Mem(0x0100 + i), i + 1);
  EXPECT_EQ(m.Mem(0x0110), 15);
  EXPECT_EQ(m.Mem(0x0111), 42);
  EXPECT_EQ(m.Mem(0x0112), 0x47);
  EXPECT_EQ(m.Mem(0x0113), 0x12);
  EXPECT_EQ(m.Mem(0x0114), 0x34);
  EXPECT_EQ(m.R().yg, 0x5FFF);  // every push was pulled again
  EXPECT_EQ(m.R().cd, 0x1234);
}

}  // namespace
}  // namespace tz
