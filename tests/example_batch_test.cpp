// Batch modes with .exm files: --run is the trace screen's entry followed by
// F9, printing the registers; --check and --listing report and list as for
// the other processors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "tests/example_test_support.h"
#include "tests/support/batch_fixture.h"
#include "tests/support/test_files.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// Runs the batch command line on .exm files in the fixture's directory and compares the exit code,
// standard output and standard error as whole texts. Source writes a program as UTF-8; Run
// executes the command and leaves what was printed in out and err, each call replacing the text of
// the one before. Register lines and dumps go to out, while stop messages and source errors go to
// err. A run that stops at its end or at a limit returns 0, and a source with errors returns 1.
class ExampleBatch : public BatchFilesTest {
 protected:
  ExampleBatch() : BatchFilesTest("tezgah_exm_") {}

  // A UTF-8 source file of the lines.
  std::string Source(const std::string& name, const std::vector<std::string>& lines) {
    const fs::path p = dir_ / name;
    // Binary mode keeps each line end a single newline byte on every platform. The file is closed
    // when the function returns, so its text is complete before a test passes the path to Run.
    std::ofstream file(p, std::ios::binary);
    for (const std::string& l : lines) file << l << "\n";
    return p.string();
  }
};

TEST_F(ExampleBatch, RunFromTheStartLabelToSon) {
  const std::string file = Source("say.exm", {
                                                 "* beşten geri say",
                                                 ExLine("BAŞLA", ""),
                                                 ExLine("", "YÜK", "A, 5"),
                                                 ExLine("DÖNGÜ", "AZT", "A"),
                                                 ExLine("", "DED", "DÖNGÜ"),
                                                 ExLine("", "YAZ", "A, <$10>"),
                                                 ExLine("", "SON"),
                                             });
  EXPECT_EQ(Run({"--run", file, "--dump", "0010:1"}), 0);
  // 1 load, 5 rounds of two, the store; SON is not counted.
  EXPECT_EQ(out, "AB=0000 CD=0000 SK=0000 YG=5FFF PS=0006 DK=04 STEPS=12\n0010: 00\n");
  EXPECT_EQ(err, "Program sonuna gelindi\n");
}

// The processor's breakpoints are line indexes: a label with Turkish letters
// names its line, a number is a line index in hexadecimal.
TEST_F(ExampleBatch, BreakAtALabelOrALine) {
  const std::string file = Source("say.exm", {
                                                 "* beşten geri say",
                                                 ExLine("BAŞLA", ""),
                                                 ExLine("", "YÜK", "A, 5"),
                                                 ExLine("DÖNGÜ", "AZT", "A"),
                                                 ExLine("", "DED", "DÖNGÜ"),
                                                 ExLine("", "YAZ", "A, <$10>"),
                                                 ExLine("", "SON"),
                                             });
  // DÖNGÜ is index 3, so the run stops at index 4 before DED executes: A has gone from 5 to 4 and
  // two steps are counted, as the BAŞLA line holds no instruction.
  EXPECT_EQ(Run({"--run", file, "--break", "döngü+1"}), 0);
  EXPECT_EQ(out, "AB=0400 CD=0000 SK=0000 YG=5FFF PS=0004 DK=00 STEPS=2\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(Run({"--run", file, "--break", "5"}), 0);
  EXPECT_EQ(out, "AB=0000 CD=0000 SK=0000 YG=5FFF PS=0005 DK=04 STEPS=11\n");
}

TEST_F(ExampleBatch, StepLimitStackAndLeavingTheText) {
  const std::string file = Source("alt.EXM", {
                                                 ExLine("basla", "ALT", "P"),
                                                 ExLine("", "DUR"),
                                                 ExLine("P", "YIĞ", "AB"),
                                                 ExLine("", "EŞT", "1"),
                                                 "* son",
                                             });
  // The call uses up the one step. It pushes its own line index 0 as a word, so YG goes from 7000
  // to 6FFE and the two dumped bytes are 00 00.
  EXPECT_EQ(Run({"--run", file, "--steps", "1", "--stack", "7000", "--dump", "6FFE:2"}), 0);
  EXPECT_EQ(out, "AB=0000 CD=0000 SK=0000 YG=6FFE PS=0002 DK=00 STEPS=1\n6FFE: 00 00\n");
  EXPECT_EQ(err, "");
  // The push and the EŞT line complete; the next step leaves the text.
  EXPECT_EQ(Run({"--run", file}), 0);
  EXPECT_EQ(out, "AB=0000 CD=0000 SK=0000 YG=5FFB PS=0004 DK=00 STEPS=2\n");
  EXPECT_EQ(err, "Kaynak kodu dışına çıkıldı\n");
}

TEST_F(ExampleBatch, NothingToRun) {
  // The start label is an equate here: PS takes its value.
  const std::string file = Source("est.exm", {ExLine("BASLA", "EŞT", "5")});
  EXPECT_EQ(Run({"--run", file}), 0);
  EXPECT_EQ(err, "Programda işletilecek hiç satır yok!\n");
  EXPECT_EQ(out, "AB=0000 CD=0000 SK=0000 YG=5FFF PS=0005 DK=00 STEPS=0\n");
}

TEST_F(ExampleBatch, ErrorsWithTheEditorsLineNumbers) {
  const std::string file = Source("hata.exm", {
                                                  "* ilk satır",
                                                  ExLine("", "YÜK", "A, AB"),
                                                  ExLine("", "TOP", "A, <SK +5>"),
                                                  ExLine("", "BAĞ", "YOK"),
                                              });
  EXPECT_EQ(Run({"--check", file}), 1);
  // Lines and columns are counted from 1, the columns in characters: the operands follow nine
  // label and six mnemonic columns, so they start at 16, also after a Ü that takes two bytes in
  // the file. The missing start label has no column and is reported at the last line.
  EXPECT_EQ(err, file + ":2:16: Komut yanlış adresleme modunda kullanılmış: A, AB\n" + file +
                     ":3:16: Kullanılan işaret herhangi bir anlam taşımıyor: A, <SK +5>\n" + file +
                     ":4:16: Tanımlanmamış etiket/sembol kullanılmış: YOK\n" + file +
                     ":4: BAŞLA etiketi bulunamadı (PS'nin ilk değeri belirsiz)\n");
  // With source errors nothing is executed, so not even the register line is printed.
  EXPECT_EQ(Run({"--run", file}), 1);
  EXPECT_EQ(out, "");
}

TEST_F(ExampleBatch, ListingShowsLineIndexesAndTheSymbols) {
  const std::string file =
      Source("liste.exm", {ExLine("BASLA", "GEÇ"), ExLine("SAYI", "EŞT", "$1F"), ExLine("", "SON")});
  EXPECT_EQ(Run({"--listing", file}), 0);
  // The equate's row shows its own index 0001; its value 001F appears in the symbol table alone.
  EXPECT_EQ(out,
            "0000               BASLA    GEÇ\n"
            "0001               SAYI     EŞT   $1F\n"
            "0002                        SON\n"
            "\nSEMBOLLER:\n"
            "BASLA     0000\n"
            "SAYI      001F\n");
}

}  // namespace
}  // namespace tz
