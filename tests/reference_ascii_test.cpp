// The instruction reference in the edition with the ASCII text set: the example
// processor's ASCII spellings find their entries, and the window shows the
// reference's Turkish letters the ASCII way.
#include <gtest/gtest.h>

#include <string>

#include "app/editor_screen.h"
#include "core/reference.h"
#include "targets/example/example_asm.h"
#include "tests/support/harness.h"
#include "tests/support/source_lines.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

TEST(AsciiReference, EveryExampleMnemonicAsThisEditionSpellsItHasAnEntry) {
  const RefProcessor* p = FindRefProcessor(InstructionReference(), "example");
  ASSERT_NE(p, nullptr);
  const auto& rows = ExampleMnemonics().rows;
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::string name(rows[i].name, 4);
    EXPECT_NE(FindRefEntry(*p, name), nullptr) << name;
  }
}

TEST(AsciiReference, CtrlF1ShowsTheEntryInAsciiLetters) {
  Harness h;
  h.wb->showAboutAtStart = false;
  h.wb->core.targetCpu = kCpuExample;
  SetSourceLines(h.wb->core.text, {SourceLine("BASLA", "CIK", "A, 1")});
  h.term.Ext(scan::kCtrlF1);
  h.Run([](Workbench& wb) { RunEditor(wb); });
  EXPECT_NE(h.Row(1).find("KOMUT BASVURUSU (ORNEK MIB)"), std::string::npos) << h.Row(1);
  EXPECT_EQ(h.Row(2, 1).rfind(" CIK  (Aritmetik)", 0), 0u) << h.Row(2);
  for (int r = 1; r < 25; ++r) {
    for (const char* turkish : {"ı", "ş", "ç", "ğ", "ü", "ö", "İ", "Ç", "Ş", "Ö", "Ğ", "Ü"}) {
      EXPECT_EQ(h.Row(r).find(turkish), std::string::npos) << h.Row(r);
    }
  }
}

}  // namespace
}  // namespace tz
