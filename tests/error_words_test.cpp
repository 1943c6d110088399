// What an error message adds to its text: the word of the line it is about
// (and where it starts), and for a mistyped mnemonic the one meant.
#include <gtest/gtest.h>

#include <string>

#include "cli/batch_source.h"
#include "core/compile.h"
#include "core/core.h"
#include "core/errors.h"
#include "targets/registry.h"
#include "tests/support/source_lines.h"
#include "text/convert.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

TEST(ErrorWords, NearestMnemonicOfEachProcessor) {
  const struct {
    int cpu;
    const char* typed;
    const char* meant;  // "" when none is near enough
  } cases[] = {
      {kCpuM6800, "STA", "STAA"},    // a letter short: the longer one, not SBA
      {kCpuM6800, "ldaq", "LDAA"},   // folded
      {kCpuM6800, "LDAAB", "LDAA"},
      {kCpuM6800, "LADA", "LDAA"},   // two letters swapped count as one
      {kCpuM6800, "LDAA", ""},       // a known word: its column is wrong, not its letters
      {kCpuM6800, "MOVE", ""},
      {kCpuM6800, "XY", ""},
      {kCpuZ80, "LDIRX", "LDIR"},
      {kCpuZ80, "ORGG", "ORG"},      // directives too
      {kCpuZ80, "HLT", "HALT"},
      {kCpuExample, "YUKK", "YÜK"},  // plain letters find the Turkish ones
      {kCpuExample, "TOPP", "TOP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Core core;
    AttachProcessors(core);
    core.targetCpu = static_cast<int16_t>(c.cpu);
    EXPECT_EQ(Cp857ToUtf8(NearestMnemonic(core, c.typed)), c.meant);
  }
}

TEST(ErrorWords, EachMessageNamesItsWordAndColumn) {
  const struct {
    int cpu;
    std::string line;
    int code;
    const char* text;
    int column;
  } cases[] = {
      {kCpuM6800, SourceLine("", "STA", "$10"), 4, "Böyle bir komut yok: STA (STAA mı?)", 9},
      {kCpuM6800, SourceLine("", "LDAA", "$10+YOK"), 5, "Tanımlanmamış etiket/sembol kullanılmış: YOK", 19},
      {kCpuM6800, SourceLine("1X", "NOP"), 11, "Etiket/sembol harf ile başlamak zorundadır: 1X", 0},
      {kCpuM6800, SourceLine("", "", "SWI"), 45,
       "Komut yanlış sütunda (komut alanı 10. sütundan başlar): SWI", 15},
      {kCpuZ80, SourceLine("", "LD", "A,300"), 41, "Değer 8 bitlik alana sığmıyor (-128..255): A,300", 15},
      {kCpuZ80, SourceLine("", "JP", "NERDE"), 5, "Tanımlanmamış etiket/sembol kullanılmış: NERDE", 15},
      {kCpuExample, SourceLine("", "YAZ", "A, <SAYAC>"), 5,
       "Tanımlanmamış etiket/sembol kullanılmış: SAYAC", 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Core core;
    AttachProcessors(core);
    core.targetCpu = static_cast<int16_t>(c.cpu);
    FillSourceTextFromBytes(core.text, Utf8ToCp857(c.line) + "\n");
    CompileSource(core);
    const ErrorRecord* found = nullptr;
    for (int i = 0; i < core.errors.count; ++i) {
      if (core.errors.records[i].code == c.code) found = &core.errors.records[i];
    }
    ASSERT_NE(found, nullptr);
    const ErrorDescription d = DescribeError(core, *found);
    EXPECT_EQ(Cp857ToUtf8(d.text), c.text);
    EXPECT_EQ(d.column, c.column);
  }
  // Without a word (the start label is missing, the editor's records) the
  // message is the text alone.
  Core core;
  AttachProcessors(core);
  FillSourceTextFromBytes(core.text, "\n");
  EXPECT_EQ(DescribeError(core, ErrorRecord{0, kErrNoStartLabel}).column, -1);
  EXPECT_EQ(Cp857ToUtf8(DescribeError(core, ErrorRecord{0, kErrNotCompiled}).text),
            "Program henüz derlenmedi");
}

}  // namespace
}  // namespace tz
