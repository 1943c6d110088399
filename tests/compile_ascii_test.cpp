// The ASCII edition's compile: its only start label is "BASLA".
#include <gtest/gtest.h>

#include <cstring>

#include "core/compile.h"
#include "core/core.h"
#include "cli/batch_source.h"
#include "text/texts.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

TEST(CompileAscii, StartLabelIsBaslaInAnyCase) {
  EXPECT_STREQ(text::kStartLabel1, "BASLA");
  EXPECT_STREQ(text::kStartLabel2, "BASLA");
  for (const char* label : {"BASLA", "basla"}) {
    Core core;
    AttachProcessors(core);
    core.targetCpu = kCpuM6800;
    FillSourceTextFromBytes(core.text, std::string("         ORG   $0300\n") + label + "    NOP\n");
    CompileSource(core);
    EXPECT_EQ(core.errors.count, 0) << label;
    EXPECT_EQ(core.startAddress, 0x0300);
  }
}

TEST(CompileAscii, TurkishLettersReadAsTheirPlainSpelling) {
  Core core;
  AttachProcessors(core);
  core.targetCpu = kCpuM6800;
  // "BAŞLA" in code page 857 is the start label BASLA in this edition.
  FillSourceTextFromBytes(core.text, "         ORG   $0300\nBA\x9ELA    NOP\n");
  CompileSource(core);
  EXPECT_EQ(core.errors.count, 0);
  EXPECT_EQ(core.startAddress, 0x0300);
}

}  // namespace
}  // namespace tz
