// The batch command line: --check, --listing, --srec, --cpu, --help, exit
// codes, and reading the source file.
#include "cli/batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/batch_common.h"
#include "cli/batch_source.h"
#include "core/buffer.h"
#include "tests/support/harness.h"
#include "tests/support/batch_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// Write, Run, dir_ and the captured out and err come from the base class. The captured texts are
// those of the latest Run.
class BatchTest : public BatchFilesTest {
 protected:
  BatchTest() : BatchFilesTest("tezgah_batch_") {}

};

// Without an ORG this assembles from address 0000 to the five bytes 86 10 97 20 39. The label
// BASLA has to be there, since a program without a start label is an error.
const char kGoodProgram[] =
    "BASLA    LDAA  #$10\n"
    "         STAA  $20\n"
    "         RTS\n";

TEST_F(BatchTest, CheckPrintsSortedErrorsAndExitsWith1) {
  const std::string file = Write("prog.m68",
                                 "BASLA    NOP\n"
                                 "         LDAA  YOK\n"
                                 "         LDAA  #5,X\n"
                                 "         BAD\n");
  EXPECT_EQ(Run({"--check", file}), 1);
  // Each names its word and the column where it starts.
  EXPECT_EQ(err, file + ":2:16: Tanımlanmamış etiket/sembol kullanılmış: YOK\n" + file +
                     ":3:16: Kullanılan işaret herhangi bir anlam taşımıyor: #5,X\n" + file +
                     ":4:10: Böyle bir komut yok: BAD\n");
  EXPECT_EQ(out, "");
}

// The extension in capitals must still select the M6800.
TEST_F(BatchTest, CheckOfACleanProgramExitsWith0) {
  EXPECT_EQ(Run({"--check", Write("prog.M68", kGoodProgram)}), 0);
  EXPECT_EQ(err, "");
}

// Both destinations must get the same text, and with -o nothing may appear on standard output.
TEST_F(BatchTest, ListingToStandardOutputAndToAFile) {
  const std::string file = Write("prog.m68", kGoodProgram);
  EXPECT_EQ(Run({"--listing", file}), 0);
  const std::string expected =
      "0000  86 10        BASLA    LDAA  #$10\n"
      "0002  97 20                 STAA  $20\n"
      "0004  39                    RTS\n"
      "\nSEMBOLLER:\n"
      "BASLA     0000\n";
  EXPECT_EQ(out, expected);
  const std::string lst = (dir_ / "prog.lst").string();
  EXPECT_EQ(Run({"--listing", file, "-o", lst}), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(FileContents(lst), expected);
}

TEST_F(BatchTest, ListingAndSRecordsAreNotWrittenWhenThereAreErrors) {
  // A lone NOP is a valid instruction, so the missing start label is what makes this program fail.
  const std::string file = Write("prog.m68", "         NOP\n");
  const std::string o = (dir_ / "out").string();
  EXPECT_EQ(Run({"--listing", file, "-o", o}), 1);
  EXPECT_FALSE(fs::exists(o));
  EXPECT_EQ(Run({"--srec", file}), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find(":1: BAŞLA etiketi bulunamadı (PC'nin ilk değeri belirsiz)"),
            std::string::npos);
}

// A full table stops the compile without an error record; the batch modes
// must not hand out the half-assembled program as a success.
TEST_F(BatchTest, AFullTableIsReportedAndNothingIsWritten) {
  // The expected messages carry no line number, because a full table belongs to the compile as a
  // whole.
  struct Case {
    std::string lines;
    const char* message;
  } cases[] = {
      {"BASLA    NOP\n", ": Çok ileri ref. var!\n"},
      {"BASLA    NOP\n", ": Çok sembol var!\n"},
  };
  // Each line refers to SONRA before it is defined. The definition at the end keeps an
  // undefined-label error from being the reason for failure.
  for (int i = 0; i < 510; ++i) cases[0].lines += "         LDAA  SONRA\n";
  cases[0].lines += "SONRA    RTS\n";
  for (int i = 0; i < 520; ++i) {
    std::string label = "L" + std::to_string(i);
    // Pads the label to 9 characters, so "L0" and "L519" both leave NOP starting in column 10.
    label.resize(9, ' ');
    cases[1].lines += label + "NOP\n";
  }
  for (const Case& c : cases) {
    const std::string file = Write("prog.m68", c.lines);
    EXPECT_EQ(Run({"--check", file}), 1);
    EXPECT_EQ(err, file + c.message);
    EXPECT_EQ(Run({"--srec", file}), 1);
    EXPECT_EQ(out, "");
  }
}

TEST_F(BatchTest, SRecordsToAFile) {
  const std::string file = Write("prog.m68", "         ORG   $4000\n" + std::string(kGoodProgram));
  const std::string s19 = (dir_ / "prog.s19").string();
  EXPECT_EQ(Run({"--srec", file, "-o", s19}), 0);
  // The S0 record holds the name prog.m68 in ASCII. In the S1 record the count 08 covers 2 address
  // bytes, 5 data bytes and the checksum. The bytes from the count on add up to 1CE, and the
  // complement of CE is 31. S9 gives the start address 4000.
  EXPECT_EQ(FileContents(s19),
            "S00B000070726F672E6D363833\n"
            "S1084000861097203931\n"
            "S9034000BC\n");
}

TEST_F(BatchTest, ProcessorFromExtensionOrOption) {
  const std::string txt = Write("prog.txt", kGoodProgram);
  // The example processor (no assembler yet here) finds no start label.
  EXPECT_EQ(Run({"--check", txt}), 1);
  // The example processor's message says PS where the M6800's says PC, which shows which processor
  // was chosen.
  EXPECT_NE(err.find("PS'nin"), std::string::npos);
  // The option overrides the extension, whether it stands before or after the mode.
  EXPECT_EQ(Run({"--check", txt, "--cpu", "m6800"}), 0);
  EXPECT_EQ(Run({"--cpu", "m6800", "--check", txt}), 0);
  Core core;
  AttachProcessors(core);
  EXPECT_EQ(CpuForPath(core, "a.Z80"), kCpuZ80);
  EXPECT_EQ(CpuForPath(core, "a.exm"), kCpuExample);
  EXPECT_EQ(CpuForPath(core, "a.M68"), kCpuM6800);
  // An extension that no processor claims falls back to the example processor.
  EXPECT_EQ(CpuForPath(core, "a.txt"), kCpuExample);
}

// Exit code 2 means that the command could not be carried out, as opposed to 1 for errors in the
// program. The cases include a directory given as the source, an output path in a missing
// directory, and --cpu without a mode.
TEST_F(BatchTest, BadUsageAndUnreadableFilesExitWith2) {
  const std::string file = Write("prog.m68", kGoodProgram);
  EXPECT_EQ(Run({"--check"}), 2);
  EXPECT_EQ(Run({"--bogus", file}), 2);
  EXPECT_NE(err.find("--bogus"), std::string::npos);
  EXPECT_EQ(Run({"--check", file, "--cpu", "6502"}), 2);
  EXPECT_EQ(Run({"--check", (dir_ / "missing.m68").string()}), 2);
  EXPECT_NE(err.find("missing.m68"), std::string::npos);
  EXPECT_EQ(Run({"--check", dir_.string()}), 2);
  EXPECT_EQ(Run({"--listing", file, "-o", (dir_ / "no/such/dir/x").string()}), 2);
  EXPECT_EQ(Run({"--cpu", "z80"}), 2);
}

TEST_F(BatchTest, HelpInBothLanguages) {
  EXPECT_EQ(Run({"--help"}), 0);
  for (const char* word : {"--check", "--listing", "--srec", "--cpu", "--help", "Kullanım", "Usage",
                           "m6800|z80|example"}) {
    EXPECT_NE(out.find(word), std::string::npos) << word;
  }
}

// Buffer lines have a fixed width and are padded with blanks. For an all-blank line
// find_last_not_of returns npos, and adding 1 wraps it to 0, which gives an empty string.
std::string LineOf(const SourceText& t, int i) {
  std::string s(t.Line(i), kLineWidth);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Files saved by some editors begin with a UTF-8 byte-order mark; it is no
// character of the first line.
TEST_F(BatchTest, ByteOrderMarkIsNotPartOfTheFirstLine) {
  const std::string file =
      Write("prog.m68", "\xEF\xBB\xBF* açıklama\n" + std::string(kGoodProgram));
  EXPECT_EQ(Run({"--check", file}), 0);
  EXPECT_EQ(err, "");
}

TEST(BatchSource, LineEndsCtrlZAndLimits) {
  SourceText t;
  // The literal is split after \x1A because a hex escape takes in all following hex digits and
  // would swallow the A and F of AFTER. Ctrl-Z ends the text, so AFTER is not read.
  FillSourceTextFromBytes(t,
                          "ONE\r\nTWO\nTHREE\x1A"
                          "AFTER\n");
  EXPECT_EQ(t.lineCount, 3);
  EXPECT_EQ(LineOf(t, 0), "ONE");
  EXPECT_EQ(LineOf(t, 1), "TWO");
  EXPECT_EQ(LineOf(t, 2), "THREE");
  std::string many;
  // Too many lines, each too long: the surplus lines are dropped and each kept line is cut to 78
  // characters.
  for (int i = 0; i < 900; ++i) many += std::string(90, 'A' + i % 26) + "\n";
  FillSourceTextFromBytes(t, many);
  EXPECT_EQ(t.lineCount, kMaxLines);
  EXPECT_EQ(LineOf(t, 0), std::string(78, 'A'));
  // Empty input still leaves one blank line, and nothing of the earlier text remains in it.
  FillSourceTextFromBytes(t, "");
  EXPECT_EQ(t.lineCount, 1);
  EXPECT_EQ(LineOf(t, 0), "");
}

// In code page 857 Ş is a single byte that is not valid UTF-8 after an ASCII letter, so the two
// encodings can be told apart. Both must give the same buffer contents.
TEST(BatchSource, Utf8OrCodePage857) {
  SourceText t;
  FillSourceTextFromBytes(t, "BAŞLA    NOP\n");  // UTF-8
  EXPECT_EQ(LineOf(t, 0), Cp("BAŞLA    NOP"));
  FillSourceTextFromBytes(t, Cp("BAŞLA    NOP\n"));  // code page 857 bytes
  EXPECT_EQ(LineOf(t, 0), Cp("BAŞLA    NOP"));
}

}  // namespace
}  // namespace tz
