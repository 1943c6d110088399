// Lines from other editors: TABs between the fields on load, and the EDIT
// command that puts free-form lines into the columns. A TAB file of each
// processor assembles as if it had been typed in the columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch_source.h"
#include "core/columns.h"
#include "core/compile.h"
#include "core/core.h"
#include "targets/registry.h"
#include "tests/support/source_lines.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(TabbedFields, EachTabStartsTheNextField) {
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"BASLA\tLDAA\t#1", SourceLine("BASLA", "LDAA", "#1")},
      {"\tLDAA\t#1\t; bir", SourceLine("", "LDAA", "#1") + std::string(19, ' ') + "; bir"},
      {"\t\t#1", SourceLine("", "", "#1")},                     // an empty mnemonic field
      {"LOOP    \tNOP", SourceLine("LOOP", "NOP")},              // spaces before the TAB
      {"X\tLD\tA,(IX+5)\tyorum\tdevam",
       SourceLine("X", "LD", "A,(IX+5)") + std::string(13, ' ') + "yorum" + std::string(7, ' ') + "devam"},
      {"* yorum\tsatırı", "* yorum satırı"},                 // a comment line: stops of eight
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(PlaceTabbedFields(c.in), Trimmed(c.out));
  }
}

TEST(TabbedFields, TabFilesOfEveryProcessorAssemble) {
  const struct {
    int cpu;
    const char* file;
  } cases[] = {
      {kCpuM6800, "\tORG\t$0300\nBASLA\tLDAA\t#1\t; bir\n\tADDA\t#2\n\tSWI\n"},
      {kCpuZ80, "\tORG\t0100H\nBASLA\tLD\tA,1\n\tADD\tA,2\n\tHALT\n"},
      {kCpuExample, "BASLA\tYUK\tA, 1\n\tTOP\tA, 2\n\tSON\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Core core;
    AttachProcessors(core);
    core.targetCpu = static_cast<uint8_t>(c.cpu);
    FillSourceTextFromBytes(core.text, c.file);
    CompileSource(core);
    EXPECT_EQ(core.errors.count, 0);  // the start label was found in its field, too
  }
}

TEST(ArrangeInColumns, WordsGoToTheirFields) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"BASLA LDAA #1", SourceLine("BASLA", "LDAA", "#1")},
      {" ldaa #1 ilk değer", SourceLine("", "ldaa", "#1") + std::string(19, ' ') + "ilk değer"},
      {"  LD A, (IX + 5) ; yükle", SourceLine("", "LD", "A,(IX+5)") + std::string(13, ' ') + "; yükle"},
      {"LOOP;sayaç", "LOOP" + std::string(32, ' ') + ";sayaç"},
      {"        FCC 'A B' metin", SourceLine("", "FCC", "'A B'") + std::string(16, ' ') + "metin"},
      {" EX AF,AF' takas", SourceLine("", "EX", "AF,AF'") + std::string(15, ' ') + "takas"},
      // the mnemonic typed in the operand field (Enter, then Tab)
      {"               ADDA", SourceLine("", "ADDA")},
      // a line already in its columns stays as it is
      {SourceLine("DONGU", "DECB", "X + 1") + std::string(16, ' ') + "sayaç  azalır",
       SourceLine("DONGU", "DECB", "X+1") + std::string(18, ' ') + "sayaç  azalır"},
      {"* yorum   satırı", "* yorum   satırı"},
      {"", ""},
      {"UZUNETIKETADI UZUNKOMUT", "UZUNETIKETADI UZUNKOMUT"},  // longer words push the next field on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string line = c.in;
    line.resize(kLineWidth, ' ');
    EXPECT_TRUE(ArrangeInColumns(line.data(), kLineWidth));
    EXPECT_EQ(Trimmed(line), Trimmed(c.out));
  }
}

TEST(ArrangeInColumns, ALineThatWouldNotFitStaysAsItWas) {
  std::string line = "X NOP " + std::string(62, 'y') + " z";
  line.resize(kLineWidth, ' ');
  const std::string before = line;
  EXPECT_FALSE(ArrangeInColumns(line.data(), kLineWidth));
  EXPECT_EQ(line, before);
}

}  // namespace
}  // namespace tz
