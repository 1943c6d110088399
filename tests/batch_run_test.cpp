/*
 * Runs the batch execution command in-process by passing RunBatchExecutionTo a made-up argument
 * list, then compares its exit code, standard output and error output with exact expected text. A
 * test first writes a source program or a binary machine-state image into its own temporary
 * directory, then calls Run with the options under study. Some tests chain runs: one run saves a
 * state file and the next loads it, so the order of those calls matters. The expected register
 * lines follow from executing the small programs by hand.
 */
#include "cli/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/source_lines.h"
#include "tests/support/test_files.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// Reads back what was written through the same stream. The rewind is needed because writing leaves
// the position at the end, and C requires a reposition between writing and reading. A stream with
// nothing written gives an empty string.
std::string ReadAll(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

// What one run leaves behind. In these tests rc is 0 after a run, 1 when the source does not
// assemble and 2 for bad options or unreadable files.
struct BatchResult {
  int rc;
  std::string out;
  std::string err;
};

// The test framework builds a new fixture for each test, so files left by one test cannot be seen
// by another.
class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestDirectory("tezgah_run_"); }
  // Removes the sources together with any state files that the runs saved.
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  // A source file; each entry is label, mnemonic, operand in their columns.
  std::string Source(const std::string& name,
                     const std::vector<std::vector<std::string>>& lines) const {
    // The stream closes when the function returns, so the file is complete on disk before the
    // returned path is given to Run.
    std::ofstream out(PathOf(name));
    // An entry needs at least a label and a mnemonic, since the first two fields are read
    // unchecked. {"DONGU", "DECA"} has two fields and gets an empty operand.
    for (const auto& l : lines) out << SourceLine(l[0], l[1], l.size() > 2 ? l[2] : "") << "\n";
    return PathOf(name);
  }
  // Takes the arguments by value because argv needs writable character pointers and the program
  // name has to be put in front.
  static BatchResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), "tezgah");
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not grow or be changed from here
    // until the call has returned.
    for (auto& a : args) argv.push_back(a.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    BatchResult r;
    r.rc = RunBatchExecutionTo(static_cast<int>(argv.size()), argv.data(), out, err);
    // Both texts must be read before the fclose calls, because a tmpfile is deleted when it is
    // closed.
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return r;
  }

  fs::path dir_;
};

TEST_F(BatchRun, RunsAProgramToItsSwi) {
  // Assembles to 4000-400A: LDAA at 4000, DECA at 4002, BNE at 4003, LDX at 4005, STX at 4008 and
  // SWI at 400A.
  const std::string file = Source("count.m68", {{"", "ORG", "$4000"},
                                                {"BASLA", "LDAA", "#5"},
                                                {"DONGU", "DECA"},
                                                {"", "BNE", "DONGU"},
                                                {"", "LDX", "#$1234"},
                                                {"", "STX", "$0010"},
                                                {"", "SWI"}});
  // Addresses and lengths are hexadecimal: 14 means 20 bytes, printed as a row of 16 and a row of
  // 4.
  const BatchResult r = Run({"--run", file, "--dump", "0010:2", "--dump", "3FFE:14"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.err, "Program SWI komutu ile durdu\n");
  // STEPS is 1 for LDAA, 5 times 2 for the loop and 2 for LDX and STX, which makes 13. The SWI is
  // not counted and PC stays on it.
  EXPECT_EQ(r.out,
            "ACCA=00 ACCB=00 IX=1234 SP=5FFF PC=400A CCR=00 STEPS=13\n"
            "0010: 12 34\n"
            "3FFE: 00 00 86 05 4A 26 FD CE 12 34 DF 10 3F 00 00 00\n"
            "400E: 00 00 00 00\n");
}

// --explain: one line for each instruction executed, then the registers as
// without it; the same state at the end.
TEST_F(BatchRun, ExplainTellsEachInstruction) {
  const std::string file = Source("explain.m68", {{"", "ORG", "$4000"},
                                                  {"BASLA", "LDAA", "#2"},
                                                  {"DONGU", "DECA"},
                                                  {"", "BNE", "DONGU"},
                                                  {"", "STAA", "$0010"},
                                                  {"", "SWI"}});
  // The run without --explain is the reference for the messages and the final registers.
  const BatchResult plain = Run({"--run", file});
  const BatchResult r = Run({"--run", file, "--explain"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.err, plain.err);
  std::vector<std::string> lines;
  // Splits at line feeds. Text after the last line feed would be dropped, so each output line has
  // to be a finished one to be counted.
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(r.out.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 7u) << r.out;  // six instructions and the registers
  // rfind with position 0 matches only at the start, so this is a prefix test. The wording inside
  // the brackets is left open.
  EXPECT_EQ(lines[0].rfind("LDAA #2: ACCA 00 -> 02 | N=0 (", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("DECA: ACCA 02 -> 01 | N=0 (", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("BNE DONGU: dallandı: 4002", 0), 0u) << lines[2];
  // The second DECA takes ACCA from 01 to 00, which sets Z and lets the next BNE fall through.
  EXPECT_NE(lines[3].find("Z=1 ("), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], "BNE DONGU: değişiklik yok");  // not taken: no flag changes
  // ACCA is 00 here with Z already set, so the store alters no register and no flag.
  EXPECT_EQ(lines[5].rfind("STAA $0010: değişiklik yok", 0), 0u) << lines[5];
  // Splitting took the line feed off, so it is put back before comparing with the whole output of
  // the plain run.
  EXPECT_EQ(lines[6] + "\n", plain.out);
}

// --break stops where the trace screen's run would: after a step, with PC on
// the breakpoint's instruction, not yet executed.
TEST_F(BatchRun, BreakpointsStopTheRun) {
  const std::string file = Source("count.m68", {{"", "ORG", "$4000"},
                                                {"BASLA", "LDAA", "#5"},
                                                {"DONGU", "DECA"},
                                                {"", "BNE", "DONGU"},
                                                {"", "LDX", "#$1234"},
                                                {"", "STX", "$0010"},
                                                {"", "SWI"}});
  struct Case {
    std::vector<std::string> breaks;
    std::string out;
  };
  // DONGU is 4002. DONGU+1 is therefore the BNE at 4003, reached after LDAA and one DECA, and
  // DONGU-2 is the start address 4000. Address 4005 is reached after 1 + 5 * 2 = 11 steps, with Z
  // set by the last DECA (CCR=04).
  const std::vector<Case> cases = {
      {{"DONGU"}, "ACCA=05 ACCB=00 IX=0000 SP=5FFF PC=4002 CCR=00 STEPS=1\n"},
      // A symbol in any case, with an offset; the second pass of the loop
      // stops there again only when the run goes on, so the first one stops.
      {{"dongu+1"}, "ACCA=04 ACCB=00 IX=0000 SP=5FFF PC=4003 CCR=00 STEPS=2\n"},
      // Hexadecimal, either case; the first reached stops, given twice it is one.
      {{"400a", "4005", "4005"}, "ACCA=00 ACCB=00 IX=0000 SP=5FFF PC=4005 CCR=04 STEPS=11\n"},
      // The start is tested only after a step: a loop that never comes back
      // runs on to its SWI.
      {{"DONGU-2"}, "ACCA=00 ACCB=00 IX=1234 SP=5FFF PC=400A CCR=00 STEPS=13\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--run", file};
    for (const std::string& b : c.breaks) args.insert(args.end(), {"--break", b});
    const BatchResult r = Run(args);
    EXPECT_EQ(r.rc, 0) << c.breaks[0];
    EXPECT_EQ(r.out, c.out) << c.breaks[0];
    // Stopping on a breakpoint prints no message. The SWI message is expected just for the case
    // whose PC ends on the SWI at 400A.
    EXPECT_EQ(r.err, c.out.find("PC=400A") != std::string::npos ? "Program SWI komutu ile durdu\n" : "")
        << c.breaks[0];
  }
  const std::string bad = "tezgah: --break onaltılık bir adres ya da programın bir sembolü olmalı "
                          "(+n/-n olabilir) / --break must be a hex address or a symbol of the "
                          "program (+n/-n allowed): ";
  // In order: an unknown name, an offset without digits, an offset that is not hexadecimal, an
  // offset without a base, an address above FFFF, and a longer name that merely begins like a
  // known symbol.
  for (const char* value : {"YOK", "DONGU+", "DONGU+G", "+4", "10000", "DONGUXYZW1"}) {
    const BatchResult r = Run({"--run", file, "--break", value});
    EXPECT_EQ(r.rc, 2) << value;
    EXPECT_EQ(r.err, bad + value + "\n") << value;
    EXPECT_EQ(r.out, "");
  }
  std::vector<std::string> many = {"--run", file};
  // Counting from 0 to 100 gives 101 different breakpoints, one over the limit. The digits are
  // read as hexadecimal, so the highest is address 0100, well below the program at 4000.
  for (int i = 0; i <= 100; ++i) many.insert(many.end(), {"--break", std::to_string(i)});
  BatchResult r = Run(many);
  EXPECT_EQ(r.rc, 2);
  EXPECT_EQ(r.err, "tezgah: en çok 100 duraksama noktası konabilir / at most 100 breakpoints can be set\n");
  // Drops the last option and its value, which leaves exactly 100 breakpoints, and that many are
  // accepted.
  many.resize(many.size() - 2);
  r = Run(many);
  EXPECT_EQ(r.rc, 0) << r.err;
}

TEST_F(BatchRun, StepLimitAndStack) {
  // JSR takes three bytes, so SWI is at 4003, ALT at 4004 and RTS at 4006.
  const std::string file = Source("sub.m68", {{"", "ORG", "$4000"},
                                              {"BASLA", "JSR", "ALT"},
                                              {"", "SWI"},
                                              {"ALT", "LDAB", "#$80"},
                                              {"", "RTS"}});
  // JSR pushes the return address 4003 with its low byte at 7FFF and its high byte at 7FFE,
  // leaving SP at 7FFD. The limit of 2 stops the run before RTS, without a message.
  BatchResult r = Run({"--run", file, "--steps", "2", "--stack", "7fff", "--dump", "7FFE:2"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "ACCA=00 ACCB=80 IX=0000 SP=7FFD PC=4006 CCR=08 STEPS=2\n"
            "7FFE: 40 03\n");
  // The state after a run can be saved and stepped on.
  r = Run({"--run", file, "--save-state", PathOf("after.bin")});
  EXPECT_EQ(r.out, "ACCA=00 ACCB=80 IX=0000 SP=5FFF PC=4003 CCR=08 STEPS=3\n");
  // The saved PC is already on the SWI, so the loaded state stops at once. STEPS counts the steps
  // of this run and starts again at 0.
  r = Run({"--load-state", PathOf("after.bin")});
  EXPECT_EQ(r.out, "ACCA=00 ACCB=80 IX=0000 SP=5FFF PC=4003 CCR=08 STEPS=0\n");
  EXPECT_EQ(r.err, "Program SWI komutu ile durdu\n");
}

TEST_F(BatchRun, AssemblyErrorsAreReportedAsInCheck) {
  // The unknown mnemonic starts in column 10, which is the column named in the message.
  const std::string file = Source("bad.m68", {{"BASLA", "LDAQ", "#1"}, {"", "SWI"}});
  const BatchResult r = Run({"--run", file});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "");
  // The label of the bad line is not defined, so the start label is missing
  // too.
  EXPECT_EQ(r.err, file + ":1:10: Böyle bir komut yok: LDAQ (LDAA mı?)\n" + file +
                       ":2: BAŞLA etiketi bulunamadı (PC'nin ilk değeri belirsiz)\n");
}

TEST_F(BatchRun, UndefinedOpcodeStopsWithItsMessage) {
  // The NOP at 4000 is executed and counted. The byte 02 at 4001 is no M6800 instruction, so PC
  // stays on it.
  const std::string file =
      Source("undef.m68", {{"", "ORG", "$4000"}, {"BASLA", "NOP"}, {"", "FCB", "$02"}});
  const BatchResult r = Run({"--run", file});
  EXPECT_EQ(r.err, "Komut kodu M6800 için tanımsız\n");
  EXPECT_EQ(r.out, "ACCA=00 ACCB=00 IX=0000 SP=5FFF PC=4001 CCR=00 STEPS=1\n");
}

// A machine-state file, stepped once, saved and stepped again from the
// saved file.
TEST_F(BatchRun, LoadStateStepsAndSaves) {
  // The image starts with memory, so an address is also its offset, and register values are set
  // from offset 65535 on. The vector starts zeroed, so whatever is not set below is 0.
  std::vector<uint8_t> image(65544);
  image[0x4000] = 0x8B;  // ADDA #$80
  image[0x4001] = 0x80;
  image[0x4002] = 0x36;  // PSHA
  image[65535] = 0x80;   // ACCA
  image[65537] = 0x00;   // PC low, high
  image[65538] = 0x40;
  image[65539] = 0xFF;  // SP
  image[65540] = 0x5F;
  {
    // The inner block closes the stream, so the whole image is on disk before Run loads it.
    std::ofstream f(PathOf("in.bin"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  }
  // Without --steps a loaded state is stepped once here. 80 + 80 gives 100, so ACCA becomes 00
  // with carry, overflow and zero set, which is CCR=07.
  BatchResult r =
      Run({"--cpu", "m6800", "--load-state", PathOf("in.bin"), "--save-state", PathOf("out.bin")});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out, "ACCA=00 ACCB=00 IX=0000 SP=5FFF PC=4002 CCR=07 STEPS=1\n");
  EXPECT_EQ(fs::file_size(PathOf("out.bin")), 65544u);
  // PSHA stores 00 at 5FFF and lowers SP. The next byte is 00, an undefined opcode, so the run
  // ends after 1 of the 5 steps allowed.
  r = Run({"--load-state", PathOf("out.bin"), "--steps", "5", "--dump", "5FFF:1"});
  EXPECT_EQ(r.out,
            "ACCA=00 ACCB=00 IX=0000 SP=5FFE PC=4003 CCR=07 STEPS=1\n"
            "5FFF: 00\n");
  EXPECT_EQ(r.err, "Komut kodu M6800 için tanımsız\n");
}

// A Z80 machine state: stepped up to its HALT, which stops the run with its
// message and is not counted.
TEST_F(BatchRun, Z80LoadStateStepsAndSaves) {
  std::vector<uint8_t> image(65562);
  const uint8_t code[] = {0x21, 0x34, 0x12,  // LD HL,1234
                          0xE5,              // PUSH HL
                          0xDD, 0xE1,        // POP IX
                          0x76};             // HALT
  // The code goes where PC will point.
  std::copy(std::begin(code), std::end(code), image.begin() + 0x4000);
  image[65537] = 0x40;  // PC 4000
  image[65538] = 0x00;  // SP 6000
  image[65539] = 0x60;
  image[65547] = 0x7F;  // A
  {
    std::ofstream f(PathOf("z80.bin"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  }
  // Two steps execute LD HL and PUSH HL, so PC is on POP IX and SP is down by 2 when the state is
  // saved.
  BatchResult r = Run({"--cpu", "z80", "--load-state", PathOf("z80.bin"), "--steps", "2",
                       "--save-state", PathOf("z80out.bin")});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "AF=7F00 BC=0000 DE=0000 HL=1234 IX=0000 IY=0000 SP=5FFE PC=4004 STEPS=2\n");
  EXPECT_EQ(fs::file_size(PathOf("z80out.bin")), 65562u);
  // Proves that the pushed word survived the save: POP IX takes 1234 from it. The two bytes stay
  // in memory below SP, low byte first.
  r = Run({"--cpu", "z80", "--load-state", PathOf("z80out.bin"), "--steps", "10", "--dump",
           "5FFE:2"});
  EXPECT_EQ(r.out,
            "AF=7F00 BC=0000 DE=0000 HL=1234 IX=1234 IY=0000 SP=6000 PC=4006 STEPS=1\n"
            "5FFE: 34 12\n");
  EXPECT_EQ(r.err, "Program HALT komutu ile durdu\n");
  // A breakpoint stops a machine state's steps before their count.
  r = Run({"--cpu", "z80", "--load-state", PathOf("z80.bin"), "--steps", "10", "--break", "4004"});
  EXPECT_EQ(r.out,
            "AF=7F00 BC=0000 DE=0000 HL=1234 IX=0000 IY=0000 SP=5FFE PC=4004 STEPS=2\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(BatchRun, UnreadableStateAndBadOptions) {
  {
    // Five bytes, far fewer than a machine state holds.
    std::ofstream f(PathOf("short.bin"), std::ios::binary);
    f << "short";
  }
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Option errors are expected even where the named files are absent or too short, so the options
  // have to be checked before a file is opened.
  const std::vector<Case> cases = {
      {{"--cpu", "m6800", "--load-state", PathOf("short.bin")},
       "tezgah: " + PathOf("short.bin") + ": Dosyadan okuyamıyorum!\n"},
      {{"--load-state", PathOf("missing.bin")},
       "tezgah: " + PathOf("missing.bin") + ": Dosyayı açamadım!\n"},
      {{"--cpu", "example", "--load-state", PathOf("short.bin")},
       "tezgah: bu işlemcinin makine durumu dosyası yok / this processor has no machine-state file\n"},
      {{"--load-state", PathOf("short.bin"), "--steps", "x1"},
       "tezgah: geçersiz sayı / invalid number: x1\n"},
      {{"--load-state", PathOf("short.bin"), "--dump", "4000"},
       "tezgah: --dump ADRES:UZUNLUK onaltılık olmalı / --dump must be ADDR:LEN in hex: 4000\n"},
      {{"--run", "a.m68", "--load-state", "b.bin"},
       "tezgah: --run ile --load-state birlikte olmaz / --run and --load-state exclude each "
       "other\n"},
      {{"--run", "a.m68", "--fast"}, "tezgah: bilinmeyen seçenek / unknown option: --fast\n"},
      {{"--run"}, "tezgah: seçeneğin değeri eksik / option needs a value: --run\n"},
  };
  for (const Case& c : cases) {
    const BatchResult r = Run(c.args);
    EXPECT_EQ(r.rc, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // Only the file name is looked for, so the rest of the message may vary.
  const BatchResult r = Run({"--run", PathOf("missing.m68")});
  EXPECT_EQ(r.rc, 2);
  EXPECT_NE(r.err.find("missing.m68"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tz
