// Exercise checks: the check file's lines and errors, each kind of
// expectation passing and failing on the M6800, step limits and endless
// programs, and the --test command line with its TAP and JUnit reports read
// back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_source.h"
#include "core/check_file.h"
#include "core/check_run.h"
#include "core/core.h"
#include "targets/registry.h"
#include "tests/support/batch_fixture.h"
#include "tests/support/test_files.h"
#include "text/convert.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// Result of one parse in a form the tests can compare: the CheckFile as filled in, and its errors
// with messages already turned from code page 857 into UTF-8, so they can be matched against the
// Turkish literals below.
struct Parsed {
  CheckFile file;
  std::vector<std::pair<int, std::string>> errors;  // line, UTF-8 message
};

// Parses check file text with no program at hand. The Core gets its processors first because
// register, flag and end names are looked up for the processor that the text names. Errors do not
// fail anything here; callers look at p.errors themselves.
Parsed Parse(const std::string& text) {
  auto core = std::make_unique<Core>();
  AttachProcessors(*core);
  Parsed p;
  for (const CheckFileError& e : ParseCheckFile(*core, text, p.file)) {
    p.errors.emplace_back(e.line, Cp857ToUtf8(e.message));
  }
  return p;
}

TEST(CheckFileParse, EveryKindOfLine) {
  // The text mixes spellings on purpose: upper and lower case keywords, Turkish letters and their
  // plain forms (sınır and sinir, yığın and yigin), hex as $05 and 0CH, binary as %1000, and
  // equals signs with and without spaces.
  const Parsed p = Parse(
      "\xEF\xBB\xBF# a comment line\n"
      "İŞLEMCİ m6800   ; the processor\n"
      "sinir 500\n"
      "yığın $7000\n"
      "\n"
      "durum  İlk durum  \r\n"  // a DOS line end too
      "  kur ACCA=$05 ACCB = 7 IX=TABLO+2 C=1 bayrak Z = 1\n"
      "  kur bellek $40 = 1 2 3 kelime 50H = $1234 bellek $60..$6F = -1\n"
      "  sınır 20\n"
      "  PUAN 25   ; what the case is worth\n"
      "  yigin %1000\n"
      "  bekle ACCA = 0CH bitiş swi adım <= 10 adım = 4\n"
      "  bekle bellek TABLO-1..TABLO+2 = 0 1 2 3 bitiş sınır\n"
      "durum İkinci\n");
  // The streamed operands are evaluated only when the assertion fails, so errors[0] is read only
  // if there is an error to show.
  ASSERT_TRUE(p.errors.empty()) << p.errors[0].first << ": " << p.errors[0].second;
  const CheckFile& f = p.file;
  EXPECT_EQ(f.cpu, kCpuM6800);
  // These are the file's own values, which stay as they are although the first case gives its own
  // limit and stack further down.
  EXPECT_EQ(f.stepLimit, 500u);
  EXPECT_TRUE(f.stackGiven);
  EXPECT_EQ(f.stack, 0x7000);
  ASSERT_EQ(f.cases.size(), 2u);
  const CheckCase& c = f.cases[0];
  EXPECT_EQ(c.name, "İlk durum");
  EXPECT_EQ(c.line, 6);
  EXPECT_EQ(c.stepLimit, 20u);
  EXPECT_EQ(c.stack, 8);
  // Five registers and flags from the first kur line plus three memory items from the second.
  // Several items on one line become separate entries in the order written.
  ASSERT_EQ(c.setUp.size(), 8u);
  EXPECT_EQ(c.setUp[0].kind, CheckItemKind::kRegister);
  EXPECT_EQ(c.setUp[0].value, 5);
  EXPECT_EQ(c.setUp[1].value, 7);
  // A symbol cannot be resolved while parsing, so TABLO+2 is kept as the name and an offset of 2
  // until a program supplies the address.
  EXPECT_EQ(c.setUp[2].address.symbol, "TABLO");
  EXPECT_EQ(c.setUp[2].address.value, 2);
  EXPECT_EQ(c.setUp[3].kind, CheckItemKind::kFlag);  // C without "bayrak": the M6800 has no C register
  EXPECT_EQ(c.setUp[4].kind, CheckItemKind::kFlag);
  EXPECT_EQ(c.setUp[5].kind, CheckItemKind::kBytes);
  EXPECT_EQ(c.setUp[5].count, 3u);
  EXPECT_EQ(c.setUp[6].kind, CheckItemKind::kWords);
  EXPECT_EQ(c.setUp[6].address.value, 0x50);
  EXPECT_EQ(c.setUp[6].values, std::vector<uint16_t>{0x1234});
  // $60..$6F covers 16 bytes but one value was given. The count holds the length of the range and
  // the list keeps the single value to repeat; -1 is stored as the byte FF.
  EXPECT_EQ(c.setUp[7].count, 16u);
  EXPECT_EQ(c.setUp[7].values, std::vector<uint16_t>{0xFF});
  ASSERT_EQ(c.expect.size(), 6u);
  EXPECT_EQ(c.expect[0].value, 0x0C);
  EXPECT_EQ(c.expect[1].kind, CheckItemKind::kEnd);
  // Ends that belong to the processor are held by index, SWI being 0 on the M6800. The step limit
  // is no instruction and has kEndStepLimit instead, as the last expectation shows.
  EXPECT_EQ(c.expect[1].index, 0);
  EXPECT_EQ(c.expect[2].kind, CheckItemKind::kStepsAtMost);
  EXPECT_EQ(c.expect[3].kind, CheckItemKind::kStepsExactly);
  EXPECT_EQ(c.expect[3].steps, 4u);
  // The offset -1 is kept in 16 bits, so it reads FFFF here and adding it to a symbol's address
  // wraps round to one less.
  EXPECT_EQ(c.expect[4].address.value, 0xFFFF);
  EXPECT_TRUE(c.expect[4].symbolicRange);
  // TABLO-1..TABLO+2 has the same symbol at both ends, so its length is known without the program:
  // offsets -1, 0, 1 and 2 make four bytes.
  EXPECT_EQ(c.expect[4].count, 4u);
  EXPECT_EQ(c.expect[5].index, kEndStepLimit);
  EXPECT_EQ(f.cases[1].stepLimit, 0u);  // the file's
  EXPECT_EQ(c.points, 25);
  EXPECT_EQ(f.cases[1].points, 1);  // not given: one point
  // 25 for the first case plus the default 1 for the second.
  EXPECT_EQ(PossiblePoints(f), 26);
}

TEST(CheckFileParse, EveryErrorWithItsLine) {
  // Each row is one bad line that must give exactly one error. $100 and -129 lie just outside what
  // eight bits can hold. Ranges on a single symbol are measured at parse time: TABLO..TABLO+3 is
  // four bytes against seven values, and TABLO..TABLO+2 is three bytes, which cannot be split into
  // words. A word at $FFFF fails because its second byte would lie past the end of memory.
  struct Case {
    const char* lines;  // after "işlemci m6800\ndurum A\n" (lines 1 and 2)
    const char* message;
  } cases[] = {
      {"bekle ACCQ = 1", "Bu işlemcide böyle bir yazmaç ya da bayrak yok: ACCQ"},
      {"bekle bayrak Q = 1", "Bu işlemcide böyle bir bayrak yok: Q"},
      {"bekle C = 2", "Bayrak 0 ya da 1 olur: 2"},
      {"kur ACCA = $100", "Değer sığmıyor: $100"},
      {"kur ACCA = -129", "Değer sığmıyor: -129"},
      {"kur IX = 12G", "Geçersiz sayı: 12G"},
      {"kur ACCA 5", "= işareti bekleniyordu 5"},
      {"kur ACCA =", "Değer eksik"},
      {"kur bellek $40 =", "Değer eksik"},
      {"kur bellek $40..$3F = 0", "Geçersiz aralık"},
      {"kur bellek $40..$43 = 1 2", "Aralığın uzunluğu ile değer sayısı tutmuyor"},
      {"kur kelime $40..$42 = 1", "Geçersiz aralık"},
      {"kur bellek $10000 = 1", "Geçersiz adres: $10000"},
      {"kur bellek TABLO..TABLO+3 = 1 2 3 4 5 6 7", "Aralığın uzunluğu ile değer sayısı tutmuyor"},
      {"bekle bellek TABLO+3..TABLO = 0", "Geçersiz aralık"},
      {"kur kelime TABLO..TABLO+2 = 0", "Geçersiz aralık"},
      {"kur bellek $FFFE = 1 2 3 4 5", "Değerler belleğin sonunu ($FFFF) aşıyor"},
      {"bekle kelime $FFFF = 1", "Değerler belleğin sonunu ($FFFF) aşıyor"},
      {"kur bitiş SWI", "Bu yalnız bekle satırında olur: bitiş"},
      {"bekle bitiş HALT", "Böyle bir bitiş yok: HALT (SINIR, SWI, WAI, TANIMSIZ)"},
      {"bekle adım < 5", "= işareti bekleniyordu <"},
      {"bekle adım <= 0", "Adım sayısı sıfırdan büyük bir ondalık sayı olmalı"},
      {"sınır lots", "Adım sayısı sıfırdan büyük bir ondalık sayı olmalı"},
      {"sınır 1000000001", "Adım sınırı en çok 1000000000 olabilir"},
      {"yığın $5FFF 1", "Fazladan yazılmış: 1"},
      {"işlemci z80", "İşlemci bir kez belirtilir"},
      {"durum A", "Bu adda bir durum zaten var: A"},
      {"durum ; no name", "Durumun adı eksik"},
      {"kontrol ACCA", "Satır işlemci, sınır, yığın, durum, puan, kur ya da bekle ile başlamalı: kontrol"},
      {"kur ACCA = \xFF", "Satır UTF-8 değil"},
      {"puan 0", "Puan 1 ile 10000 arasında bir ondalık sayı olmalı"},
      {"puan 10001", "Puan 1 ile 10000 arasında bir ondalık sayı olmalı"},
      {"puan $10", "Puan 1 ile 10000 arasında bir ondalık sayı olmalı"},
      {"puan", "Puan 1 ile 10000 arasında bir ondalık sayı olmalı"},
      {"puan 5 6", "Fazladan yazılmış: 6"},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(std::string("işlemci m6800\ndurum A\n") + c.lines + "\n");
    ASSERT_EQ(p.errors.size(), 1u) << c.lines;
    EXPECT_EQ(p.errors[0].first, 3) << c.lines;
    EXPECT_EQ(p.errors[0].second, c.message) << c.lines;
  }
}

TEST(CheckFileParse, FileLevelErrorsAndTheirLines) {
  // Each text has one error even where more could be said: the file with just a comment lacks both
  // a processor and a case, but only the processor is reported. Errors about something absent
  // carry the file's last line, which is 2 for the comment and the blank line after it.
  struct Case {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"işlemci 6502\n", 1, "Böyle bir işlemci yok: 6502"},
      {"# nothing\n\n", 2, "İşlemci belirtilmemiş (işlemci m6800, z80 ya da example)"},
      {"işlemci m6800\n", 1, "Dosyada hiç durum yok"},
      {"durum A\n", 1, "İşlemci belirtilmemiş (işlemci m6800, z80 ya da example)"},
      {"işlemci m6800\nkur ACCA=1\ndurum A\n", 2, "Bu satır bir durumun içinde olmalı (önce: durum AD)"},
      {"işlemci m6800\ndurum A\npuan 5\npuan 6\n", 4, "Bir durumun puanı bir kez belirtilir"},
      {"işlemci m6800\npuan 5\ndurum A\n", 2, "Bu satır bir durumun içinde olmalı (önce: durum AD)"},
      {"işlemci m6800\ndurum A\nişlemci m6800\n", 3, "İşlemci bir kez belirtilir"},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.text);
    ASSERT_EQ(p.errors.size(), 1u) << c.text;
    EXPECT_EQ(p.errors[0].first, c.line) << c.text;
    EXPECT_EQ(p.errors[0].second, c.message) << c.text;
  }
  // Every bad line is reported, not only the first.
  const Parsed p = Parse("işlemci m6800\ndurum A\nkur X=1\nbekle ACCA=1\nbekle Y=2\n");
  ASSERT_EQ(p.errors.size(), 2u);
  EXPECT_EQ(p.errors[0].first, 3);
  EXPECT_EQ(p.errors[1].first, 5);
}

// A small program: ACCA := the byte at SAYI plus ACCB, stored at SONUC; an
// endless loop when ACCB is FF; an undefined opcode when ACCB is FE.
const char kProgram[] =
    "         ORG   $4000\n"
    "BASLA    CMPB  #$FF\n"
    "SONSUZ   BEQ   SONSUZ\n"
    "         CMPB  #$FE\n"
    "         BNE   DEVAM\n"
    "         FCB   0\n"
    "DEVAM    ADDB  SAYI\n"
    "         TBA\n"
    "         STAA  SONUC\n"
    "         LDX   #$1234\n"
    "         STX   KELIME\n"
    "         SWI\n"
    "SAYI     FCB   2\n"
    "SONUC    RMB   1\n"
    "KELIME   RMB   2\n";

// Runs single cases against the program above without the command line. base_ holds the processors
// and the source text; RunCheckCase takes them along with the parsed case and returns the outcome,
// which Mismatches turns into one UTF-8 string.
class CheckRunTest : public ::testing::Test {
 protected:
  CheckRunTest() : base_(std::make_unique<Core>()) {
    AttachProcessors(*base_);
    // Only the text is loaded here. Assembling happens inside RunCheckCase, so a test can put
    // another source into base_->text before it runs a case.
    FillSourceTextFromBytes(base_->text, kProgram);
  }
  // Runs the one case of "işlemci m6800\n" + text.
  CheckCaseResult RunCase(const std::string& text) {
    const Parsed p = Parse("işlemci m6800\n" + text);
    EXPECT_TRUE(p.errors.empty()) << (p.errors.empty() ? "" : p.errors[0].second);
    // EXPECT_TRUE lets the function go on after a parse error, so cases[0] must not be touched
    // when the parse left no case.
    if (p.file.cases.empty()) return {};
    return RunCheckCase(*base_, base_->text, p.file, p.file.cases[0]);
  }
  // An empty string means that nothing was reported against the case. Several mismatches come
  // joined by a semicolon and a space, in the order of the expectations.
  std::string Mismatches(const std::string& text) {
    return Cp857ToUtf8(JoinMismatches(RunCase(text)));
  }
  std::unique_ptr<Core> base_;
};

TEST_F(CheckRunTest, EachKindOfExpectationPassesAndFails) {
  // Each row runs with ACCB = 3. SAYI holds 2, so ACCB and then ACCA become 5 and 5 is stored at
  // SONUC. From ORG $4000 the code puts SWI at 4016, SAYI at 4017, SONUC at 4018 and KELIME at
  // 4019. PC stays on the SWI, and nine instructions run before it, so the SWI itself is not
  // counted as a step. The range SAYI..KELIME+1 holds 02 05 12 34: all four differ from 0, of
  // which the first is spelled out and the other three are counted.
  struct Case {
    const char* expect;
    const char* mismatch;  // empty: passes
  } cases[] = {
      {"bekle ACCA = 5 ACCB = 5", ""},
      {"bekle ACCA = 7", "ACCA=05, beklenen 07"},
      {"bekle IX = $1234 PC = $4016 SP = $5FFF", ""},
      {"bekle IX = 0", "IX=1234, beklenen 0000"},
      {"bekle Z = 0 N = 0 bayrak C = 0", ""},
      {"bekle bayrak Z = 1", "Z=0, beklenen 1"},
      {"bekle bellek SONUC = 5", ""},
      {"bekle bellek SONUC = 6", "bellek 4018=05, beklenen 06"},
      {"bekle bellek SAYI..SONUC = 2 5 bellek KELIME = $12 $34", ""},
      {"bekle bellek SAYI..KELIME+1 = 0", "bellek 4017=02, beklenen 00 (ve 3 farklı değer daha)"},
      {"bekle kelime KELIME = $1234", ""},
      {"bekle kelime KELIME = $3412", "bellek 4019=1234, beklenen 3412"},
      {"bekle bitiş SWI", ""},
      {"bekle bitiş WAI", "bitiş SWI, beklenen WAI"},
      {"bekle adım <= 9", ""},
      {"bekle adım <= 8", "adım 9, beklenen en çok 8"},
      {"bekle adım = 10", "adım 9, beklenen 10"},
      {"bekle ACCA = 7 ACCB = 7", "ACCA=05, beklenen 07; ACCB=05, beklenen 07"},
      {"bekle bellek YOK = 1", "programda böyle bir sembol yok: YOK"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mismatches(std::string("durum A\n kur ACCB = 3\n ") + c.expect + "\n"), c.mismatch)
        << c.expect;
  }
}

TEST_F(CheckRunTest, SetUpReachesRegistersFlagsMemoryAndTheStack) {
  // SAYI set to 10 by the set-up: 3 + 10.
  EXPECT_EQ(Mismatches("durum A\n kur ACCB=3 bellek SAYI = 10\n bekle ACCA = 13\n"), "");
  // The M6800 keeps the high byte of a word first, so $0A00 puts 10 at SAYI and 0 at SONUC, and
  // the sum is 13 as in the line above. Both show that the set-up is applied after the program's
  // own bytes are in memory, or the FCB 2 would win.
  EXPECT_EQ(Mismatches("durum A\n kur ACCB=3 kelime SAYI = $0A00\n bekle ACCA = 13\n"), "");
  EXPECT_EQ(Mismatches("durum A\n kur ACCB=3 bayrak I = 1\n bekle I = 1 CCR = $10\n"), "");
  EXPECT_EQ(Mismatches("yığın $7000\ndurum A\n bekle SP = $7000\n"), "");
  // A stack given inside the case is used in the same way as one given for the whole file on the
  // line above.
  EXPECT_EQ(Mismatches("durum A\n yığın $1234\n bekle SP = $1234\n"), "");
  // A set-up with a symbol the program lacks does not run.
  const CheckCaseResult r = RunCase("durum A\n kur IX = YOK\n");
  EXPECT_FALSE(r.passed);
  // An unresolved symbol in the set-up fails the case before the first instruction, so no half
  // prepared machine is run.
  EXPECT_EQ(r.steps, 0u);
  // Each case starts from a fresh machine: nothing of a case before it stays.
  const Parsed p = Parse("işlemci m6800\ndurum A\n kur bellek $80 = 9\ndurum B\n bekle bellek $80 = 0\n");
  ASSERT_TRUE(p.errors.empty());
  // The result is of no interest; the call is there to write 9 at $80 before case B runs from the
  // same base_ and expects 0 in that byte.
  RunCheckCase(*base_, base_->text, p.file, p.file.cases[0]);
  EXPECT_TRUE(RunCheckCase(*base_, base_->text, p.file, p.file.cases[1]).passed);
}

TEST_F(CheckRunTest, StepLimitsBoundEndlessPrograms) {
  // An endless loop stops at the limit: a failure unless the case expects it.
  EXPECT_EQ(Mismatches("sınır 1000\ndurum A\n kur ACCB = $FF\n"), "adım sınırına ulaşıldı: 1000");
  // The case's limit of 50 replaces the file's 1000, and since the case expects to end at the
  // limit, reaching it is a pass.
  EXPECT_EQ(Mismatches("sınır 1000\ndurum A\n kur ACCB = $FF\n sınır 50\n bekle bitiş sınır\n"), "");
  const CheckCaseResult r = RunCase("durum A\n kur ACCB = $FF\n bekle bitiş SWI\n");
  // With no limit in the file or in the case, the default applies and the loop runs exactly that
  // many steps.
  EXPECT_EQ(r.steps, kDefaultCheckStepLimit);
  // A case that names an end gets the mismatch between the two ends, not the general message about
  // the limit seen in the first check of this test.
  EXPECT_EQ(Cp857ToUtf8(JoinMismatches(r)), "bitiş SINIR, beklenen SWI");
  // A program that ends is not held to the limit it did not reach.
  EXPECT_EQ(Mismatches("durum A\n kur ACCB = 1\n bekle bitiş sınır\n"), "bitiş SWI, beklenen SINIR");
  // An undefined opcode is a stopping instruction of its own.
  EXPECT_EQ(Mismatches("durum A\n kur ACCB = $FE\n bekle bitiş tanımsız PC = $4008\n"), "");
}

TEST_F(CheckRunTest, TheObserverStopsAnEndlessCase) {
  // Asks for a stop the first time it is consulted and counts the calls, so the test can tell that
  // the run really did ask.
  struct StopAtOnce : RunObserver {
    int asked = 0;
    bool StopRequested() override { return ++asked > 0; }
  } observer;
  // The highest limit a check file accepts. If the observer were not consulted during the run,
  // this loop would go on for a billion steps.
  const Parsed p = Parse("işlemci m6800\nsınır 1000000000\ndurum A\n kur ACCB = $FF\n bekle ACCA = 0\n");
  ASSERT_TRUE(p.errors.empty());
  const CheckCaseResult r = RunCheckCase(*base_, base_->text, p.file, p.file.cases[0], &observer);
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.passed);
  EXPECT_GT(observer.asked, 0);
  // The number of steps depends on how often the run asks its observer, so the test fixes only an
  // upper bound far below the limit, and the message is built from r.steps.
  EXPECT_LT(r.steps, 1000000u);
  EXPECT_EQ(Cp857ToUtf8(JoinMismatches(r)), "kullanıcı durdurdu, işletilen komut: " + std::to_string(r.steps));
}

TEST_F(CheckRunTest, AProgramWithErrorsFailsEveryCase) {
  // Replaces the fixture's program with one that uses an undefined symbol. The case expects
  // nothing and would pass on a program that assembles, so the failure comes from the assembly
  // alone.
  FillSourceTextFromBytes(base_->text, "BASLA    LDAA  YOK\n");
  EXPECT_EQ(Mismatches("durum A\n"), "program derlenemedi");
}

// The example processor: registers and flags by its own names, its memory
// operands, and its three ends (DUR, SON, leaving the text) and the limit.
TEST(CheckRunExample, ExpectationsAndEndsOfTheExampleProcessor) {
  // Built by hand because this is a plain TEST with another processor and its own source text, not
  // one on CheckRunTest.
  auto base = std::make_unique<Core>();
  AttachProcessors(*base);
  FillSourceTextFromBytes(base->text,
                          "BAŞLA    YÜK   A, <SAYI>\n"
                          "         TOP   A, B\n"
                          "         YAZ   A, <$0200>\n"
                          "         KAR   A, $FF\n"
                          "         DEE   SONSUZ\n"
                          "         KAR   A, $FE\n"
                          "         DEE   DURDUR\n"
                          "         KAR   A, $FD\n"
                          "         DEE   SONA\n"
                          "         SON\n"
                          "SONSUZ   BAĞ   SONSUZ\n"
                          "DURDUR   DUR\n"
                          "SAYI     EŞT   $0100\n"
                          "SONA     GEÇ\n");
  struct Case {
    const char* lines;
    const char* mismatch;
  } cases[] = {
      {"kur B = 3 bellek SAYI = 2\nbekle A = 5 AB = $0503 bellek $0200 = 5 bitiş SON", ""},
      {"kur B = 3 bellek SAYI = 2\nbekle A = 6 bayrak S = 1", "A=05, beklenen 06; S=0, beklenen 1"},
      {"kur B = 3 kelime SAYI = $0200\nbekle A = 5 PS = 9", ""},
      {"kur B = 3 bellek <SAYI> = 2\nbekle bellek <$0200> = 5", ""},
      {"kur B = 1 bellek SAYI = $FD\nbekle bitiş SON", "bitiş DUR, beklenen SON"},
      {"kur B = 1 bellek SAYI = $FC\nbekle bitiş DIŞARI", ""},
      {"kur B = 1 bellek SAYI = $FE\nsınır 100\nbekle bitiş sınır adım = 100", ""},
      {"kur B = 1 bellek SAYI = $FE\nsınır 100", "adım sınırına ulaşıldı: 100"},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(std::string("işlemci example\ndurum A\n") + c.lines + "\n");
    // Stops the whole test at a bad row, because the next statement reads cases[0].
    ASSERT_TRUE(p.errors.empty()) << c.lines << ": " << p.errors[0].second;
    const CheckCaseResult r = RunCheckCase(*base, base->text, p.file, p.file.cases[0]);
    EXPECT_EQ(Cp857ToUtf8(JoinMismatches(r)), c.mismatch) << c.lines;
  }
  // The example processor has no register C flag clash: C is its register.
  EXPECT_EQ(Parse("işlemci example\ndurum A\nbekle C = 5\n").file.cases[0].expect[0].kind,
            CheckItemKind::kRegister);
}

// The Z80: C and H are registers unless "bayrak" says, words lie low byte
// first, and HALT ends a run.
TEST(CheckRunZ80, RegistersFlagsWordsAndHalt) {
  auto base = std::make_unique<Core>();
  AttachProcessors(*base);
  FillSourceTextFromBytes(base->text,
                          "         ORG   4000H\n"
                          "BASLA    LD    A,C\n"
                          "         ADD   A,B\n"
                          "         LD    (SONUC),A\n"
                          "         LD    (KELIME),HL\n"
                          "         HALT\n"
                          "SONUC    DEFB  0\n"
                          "KELIME   DEFS  2\n");
  // 2 + 3 leaves 5 in A, and four instructions run before the HALT, which is not counted. HL =
  // 1234H is stored as 34H 12H yet still reads 1234H as a word. 0FFH + 1 gives 0 with carry and
  // zero set, while register C keeps 0FFH, so the flag and the register of that name are told
  // apart in one line. In the last row the flag prints as one digit and register H as two.
  struct Case {
    const char* lines;
    const char* mismatch;
  } cases[] = {
      {"kur C = 2 B = 3 HL = 1234H\nbekle A = 5 bellek SONUC = 5 kelime KELIME = 1234H bitiş HALT", ""},
      {"kur C = 2 B = 3 HL = 1234H\nbekle bellek KELIME = 34H 12H adım = 4", ""},
      {"kur C = 0FFH B = 1\nbekle bayrak C = 1 bayrak Z = 1 A = 0 C = 0FFH", ""},
      {"kur C = 1 B = 1\nbekle bayrak C = 1 H = 1", "C=0, beklenen 1; H=00, beklenen 01"},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(std::string("işlemci z80\ndurum A\n") + c.lines + "\n");
    ASSERT_TRUE(p.errors.empty()) << c.lines << ": " << p.errors[0].second;
    const CheckCaseResult r = RunCheckCase(*base, base->text, p.file, p.file.cases[0]);
    EXPECT_EQ(Cp857ToUtf8(JoinMismatches(r)), c.mismatch) << c.lines;
  }
}

// --- the command line ------------------------------------------------------

// A case name with what TAP and XML must escape.
const std::string kOddName = "Sonsuz \"<&>\\";

// Drives the command line through files. checks, good and bad are empty until WriteExercise is
// called, so each test calls it first; Run then leaves the two output streams in out and err.
class CheckBatchTest : public BatchFilesTest {
 protected:
  CheckBatchTest() : BatchFilesTest("tezgah_checks_") {}

  // Two programs (one right, one wrong) and a check file of two cases.
  void WriteExercise() {
    // The first case is worth 10 points and the second the default 1, so a full score is 11. The
    // second case is an endless loop that expects to hit the file's limit of 100, and so it passes
    // by not ending.
    checks = Write("odev.tzk",
                   "işlemci m6800\nsınır 100\n"
                   "durum Toplam\n puan 10\n kur ACCB = 3\n bekle ACCA = 5 bitiş SWI\n"
                   "durum " + kOddName + "\n kur ACCB = $FF\n bekle bitiş sınır\n");
    good = Write("ali.m68", kProgram);
    std::string wrong = kProgram;
    // Swaps the 16 characters of the SAYI line for as many others, turning the constant 2 into 4.
    // The first case then gets 3 + 4 = 7 instead of 5, while the second still passes because its
    // loop comes before SAYI is read.
    wrong.replace(wrong.find("SAYI     FCB   2"), 16, "SAYI     FCB   4");
    bad = Write("ayse.m68", wrong);
  }
  std::string checks, good, bad;
};

TEST_F(CheckBatchTest, OneLinePerCaseAndASummaryPerProgram) {
  WriteExercise();
  // Exit code 0 means that all cases of all programs passed; one failed case is enough to make it
  // 1, as the second run shows.
  EXPECT_EQ(Run({"--test", checks, good}), 0);
  EXPECT_EQ(out, good + ": Toplam: GEÇTİ\n" + good + ": " + kOddName + ": GEÇTİ\n" + good +
                     ": 2 durum, 2 geçti, 0 kaldı, 11/11 puan\n");
  EXPECT_EQ(Run({"--test", checks, good, bad}), 1);
  EXPECT_NE(out.find(bad + ": Toplam: KALDI: ACCA=07, beklenen 05\n"), std::string::npos) << out;
  EXPECT_NE(out.find(bad + ": 2 durum, 1 geçti, 1 kaldı, 1/11 puan\n"), std::string::npos);
  EXPECT_EQ(err, "");
}

TEST_F(CheckBatchTest, AssemblyErrorsAndBadUsage) {
  WriteExercise();
  const std::string broken = Write("veli.m68", "BASLA    LDAA  YOK\n");
  EXPECT_EQ(Run({"--test", checks, broken}), 1);
  // Line and column both count from 1: in this source the operand YOK starts at the 16th
  // character.
  EXPECT_EQ(err, broken + ":1:16: Tanımlanmamış etiket/sembol kullanılmış: YOK\n");
  // A program that does not assemble fails each case and earns nothing, but it is still a graded
  // result with exit code 1. Exit code 2 is kept for runs that could not be carried out as asked.
  EXPECT_EQ(out, broken + ": Toplam: KALDI: program derlenemedi\n" + broken +
                     ": " + kOddName + ": KALDI: program derlenemedi\n" + broken +
                     ": 2 durum, 0 geçti, 2 kaldı, 0/11 puan\n");
  EXPECT_EQ(Run({"--test", checks}), 2);
  EXPECT_EQ(Run({"--test", checks, good, "--details"}), 2);  // only with csv
  EXPECT_EQ(Run({"--test", checks, good, "--format", "xml"}), 2);
  EXPECT_EQ(Run({"--test", checks, good, "--bogus"}), 2);
  EXPECT_EQ(Run({"--test", (dir_ / "yok.tzk").string(), good}), 2);
  // A FIFO is not waited for, and is called what it is.
  const std::string fifo = (dir_ / "boru.tzk").string();
  // Opening a FIFO for reading normally blocks until a writer opens it, and here none does, so a
  // run that simply opened the file would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Run({"--test", fifo, good}), 2);
  EXPECT_NE(err.find(fifo + ": normal dosya değil / not a regular file"), std::string::npos) << err;
  EXPECT_EQ(Run({"--test", checks, (dir_ / "yok.m68").string()}), 2);
  EXPECT_EQ(Run({"--test", checks, good, "-o", good}), 2);  // never over a program
  // The refused -o must leave the program as it was; a check made after opening the output would
  // already have emptied it.
  EXPECT_EQ(FileContents(good), kProgram);
  const std::string wrongChecks = Write("yanlis.tzk", "işlemci m6800\ndurum A\n bekle ACCQ=1\n");
  EXPECT_EQ(Run({"--test", wrongChecks, good}), 2);
  EXPECT_EQ(err, wrongChecks + ":3: Bu işlemcide böyle bir yazmaç ya da bayrak yok: ACCQ\n");
  // The check file is parsed before the programs are graded, so a mistake in it leaves standard
  // output empty.
  EXPECT_EQ(out, "");
}

// A check file whose ranges do not fit the program's symbols is the check
// file's mistake, found before any case runs: exit 2, not every program failed.
TEST_F(CheckBatchTest, RangesThatDoNotFitTheSymbolsAreCheckFileErrors) {
  WriteExercise();
  // SAYI..KELIME+1 runs from 4017 to 401A, which is four bytes for the four values given. The
  // range is accepted and the case fails only on its answer.
  const std::string fits = Write("uyar.tzk",
                                 "işlemci m6800\ndurum A\n kur bellek SAYI..KELIME+1 = 0 0 0 0\n bekle ACCA = $77\n");
  EXPECT_EQ(Run({"--test", fits, good}), 1);  // runs: the program's answer fails the case
  // Except for the last, these ranges join two different symbols, so their lengths are unknown
  // until the program is assembled. SAYI..KELIME is 4017..4019, three bytes for two values;
  // SONUC..SAYI runs from 4018 back to 4017; KELIME+$BFE5 is FFFE, where the first word fits and
  // the second does not.
  const std::string wrong = Write("aralik.tzk",
                                  "işlemci m6800\n"
                                  "durum A\n"
                                  " kur bellek SAYI..KELIME = 1 2\n"  // three bytes
                                  " bekle bellek SONUC..SAYI = 0\n"    // backwards
                                  "durum B\n"
                                  " kur kelime KELIME+$BFE5 = 1 2\n"); // FFFE: past FFFF
  EXPECT_EQ(Run({"--test", wrong, good}), 2);
  // All three mistakes are reported in one run, each with its line in the check file and not in
  // the program.
  EXPECT_EQ(err, wrong + ":3: Aralığın uzunluğu ile değer sayısı tutmuyor\n" + wrong +
                     ":4: Geçersiz aralık\n" + wrong + ":6: Değerler belleğin sonunu ($FFFF) aşıyor\n");
  EXPECT_EQ(out.find("KALDI"), std::string::npos) << out;
}

// TAP version 13 read back: the plan, one "ok"/"not ok" line per case, in
// order, and a YAML block with the message under each failure.
TEST_F(CheckBatchTest, TapReadsBack) {
  WriteExercise();
  EXPECT_EQ(Run({"--test", checks, good, bad, "--format", "tap"}), 1);
  std::vector<std::string> lines;
  for (size_t start = 0; start < out.size();) {
    const size_t end = out.find('\n', start);
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "TAP version 13");
  EXPECT_EQ(lines[1], "1..4");
  std::vector<std::pair<bool, std::string>> results;
  // Keyed by the test's number from 1. A block follows its result line, so results.size() is the
  // number of the test it belongs to.
  std::map<int, std::string> messages;
  std::map<int, std::pair<int, int>> points;  // earned, possible
  for (const std::string& l : lines) {
    if (l.rfind("ok ", 0) == 0 || l.rfind("not ok ", 0) == 0) {
      const bool ok = l[0] == 'o';
      const size_t dash = l.find(" - ");
      ASSERT_NE(dash, std::string::npos) << l;
      // The number starts after "ok " (3 characters) or "not ok " (7), and stoi stops at the space
      // behind it. The result is not stored yet, hence the + 1. Numbering runs on across programs
      // and does not start again for the second one.
      EXPECT_EQ(std::stoi(l.substr(ok ? 3 : 7)), static_cast<int>(results.size()) + 1);
      results.emplace_back(ok, l.substr(dash + 3));
    } else if (l.rfind("  message: \"", 0) == 0) {
      // The prefix up to and including the opening quote is 12 characters; taking 13 off the
      // length also drops the closing quote. Escapes inside the message are left as written.
      messages[static_cast<int>(results.size())] = l.substr(12, l.size() - 13);
    } else if (l.rfind("  points: ", 0) == 0) {
      points[static_cast<int>(results.size())].first = std::stoi(l.substr(10));
    } else if (l.rfind("  possible: ", 0) == 0) {
      points[static_cast<int>(results.size())].second = std::stoi(l.substr(12));
    }
  }
  ASSERT_EQ(results.size(), 4u);
  EXPECT_TRUE(results[0].first);
  EXPECT_EQ(results[1].second, good + ": Sonsuz \"<&>\\\\");  // "\\" escaped
  EXPECT_FALSE(results[2].first);
  EXPECT_EQ(messages[3], "ACCA=07, beklenen 05");
  EXPECT_TRUE(results[3].first);
  // Passing tests carry points as well, so a reader can add up a score without knowing the check
  // file.
  EXPECT_EQ(points[1], std::make_pair(10, 10));
  EXPECT_EQ(points[2], std::make_pair(1, 1));
  EXPECT_EQ(points[3], std::make_pair(0, 10));  // failed: nothing earned
  // The summary line of the text report appears in TAP as a comment, which consumers of the format
  // ignore.
  EXPECT_NE(out.find("# " + bad + ": 2 durum, 1 geçti, 1 kaldı, 1/11 puan\n"), std::string::npos);
}

// A small reader of the XML the report writes: elements with attributes,
// entities decoded.
struct XmlElement {
  std::string name;
  // Values are stored decoded. The order in the source is lost, which is fine because the tests
  // look attributes up by name.
  std::map<std::string, std::string> attributes;
  // Child elements in document order. Text between tags is not kept, since the tests need only
  // elements and attributes.
  std::vector<XmlElement> children;
};

// Turns the predefined entities back into characters, so a name can be compared with what was
// written before escaping: "&lt;b&gt;" gives "<b>". The last alternative covers the apostrophe.
std::string XmlDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const size_t semi = s.find(';', i);
    const std::string e = s.substr(i + 1, semi - i - 1);
    out += e == "amp" ? '&' : e == "lt" ? '<' : e == "gt" ? '>' : e == "quot" ? '"' : '\'';
    // Leaves i on the semicolon; the loop's own increment then moves past it.
    i = semi;
  }
  return out;
}

// Reads one element and, by calling itself, its children. On success i is just behind the element.
// False means that no element starts here, usually because the parent's closing tag comes next, or
// that the markup cannot be read.
bool ReadXml(const std::string& s, size_t& i, XmlElement& el) {
  i = s.find('<', i);
  // A closing tag ends the list of children of the element being read one level up.
  if (i == std::string::npos || s[i + 1] == '/') return false;
  size_t j = s.find_first_of(" />", i + 1);
  el.name = s.substr(i + 1, j - i - 1);
  i = j;
  for (;;) {
    while (s[i] == ' ' || s[i] == '\n') ++i;
    // A self-closing element has no children and no end tag to look for, so it is complete here.
    if (s.compare(i, 2, "/>") == 0) {
      i += 2;
      return true;
    }
    if (s[i] == '>') break;
    const size_t eq = s.find('=', i);
    // Skips the equals sign and the opening quote. If there was no equals sign, npos + 2 wraps to
    // 1, so the search is harmless and the next line rejects the element.
    const size_t close = s.find('"', eq + 2);
    if (eq == std::string::npos || s[eq + 1] != '"' || close == std::string::npos) return false;
    // The first quote found ends the value, since a quote inside it must be written as &quot;.
    // Decoding has to come after the cut, or a decoded quote would end the value early.
    el.attributes[s.substr(i, eq - i)] = XmlDecode(s.substr(eq + 2, close - eq - 2));
    i = close + 1;
  }
  ++i;
  for (;;) {
    XmlElement child;
    // Works on a copy of the position, because a failed attempt still moves it; i advances only
    // past children that were read whole.
    size_t k = i;
    if (!ReadXml(s, k, child)) break;
    el.children.push_back(std::move(child));
    i = k;
  }
  const std::string end = "</" + el.name + ">";
  // The children are already behind i, so a nested element of the same name cannot be mistaken for
  // the end of this one.
  const size_t at = s.find(end, i);
  if (at == std::string::npos) return false;
  i = at + end.size();
  return true;
}

// A <properties> element as "name=value" pairs in order.
std::string Properties(const XmlElement& el) {
  EXPECT_EQ(el.name, "properties");
  std::string out;
  for (const XmlElement& p : el.children) {
    EXPECT_EQ(p.name, "property");
    // The element is const, so the map is read with at(). A missing attribute throws, which the
    // test framework reports as a failure.
    out += (out.empty() ? "" : " ") + p.attributes.at("name") + "=" + p.attributes.at("value");
  }
  return out;
}

TEST_F(CheckBatchTest, JunitReadsBack) {
  WriteExercise();
  const std::string xml = (dir_ / "rapor.xml").string();
  EXPECT_EQ(Run({"--test", checks, good, bad, "--format", "junit", "-o", xml}), 1);
  // With -o the report goes to the file and standard output stays empty.
  EXPECT_EQ(out, "");
  const std::string text = FileContents(xml);
  ASSERT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  // Starts behind the XML declaration, which ReadXml would otherwise take for an element.
  size_t i = text.find('\n');
  XmlElement root;
  ASSERT_TRUE(ReadXml(text, i, root)) << text;
  EXPECT_EQ(root.name, "testsuites");
  EXPECT_EQ(root.attributes["tests"], "4");
  EXPECT_EQ(root.attributes["failures"], "1");
  ASSERT_EQ(root.children.size(), 2u);
  // A copy that is not const, so operator[] can be used: a missing attribute then reads as an
  // empty string and fails the comparison.
  XmlElement second = root.children[1];
  EXPECT_EQ(second.name, "testsuite");
  EXPECT_EQ(second.attributes["name"], bad);
  EXPECT_EQ(second.attributes["failures"], "1");
  // The suite's properties, then its cases, each with its own.
  ASSERT_EQ(second.children.size(), 3u);
  EXPECT_EQ(Properties(second.children[0]), "points=1 possible=11");
  XmlElement toplam = second.children[1];
  EXPECT_EQ(toplam.attributes["name"], "Toplam");
  // A failed case has its properties and a failure element; the passing case below has the
  // properties alone.
  ASSERT_EQ(toplam.children.size(), 2u);
  EXPECT_EQ(Properties(toplam.children[0]), "points=0 possible=10");
  EXPECT_EQ(toplam.children[1].name, "failure");
  EXPECT_EQ(toplam.children[1].attributes["message"], "ACCA=07, beklenen 05");
  XmlElement odd = second.children[2];
  // The decoded name must equal the original, quotes, angle brackets, ampersand and backslash
  // included.
  EXPECT_EQ(odd.attributes["name"], kOddName);
  ASSERT_EQ(odd.children.size(), 1u);
  EXPECT_EQ(Properties(odd.children[0]), "points=1 possible=1");
  EXPECT_EQ(Properties(root.children[0].children[0]), "points=11 possible=11");
}

// A folder of submissions: sources of the check file's processor in any case
// of extension, a folder per student (its one source at any depth), other
// files left out, everything in name order.
TEST_F(CheckBatchTest, FoldersOfSubmissions) {
  WriteExercise();
  std::string wrong = kProgram;
  wrong.replace(wrong.find("SAYI     FCB   2"), 16, "SAYI     FCB   4");
  const fs::path root = dir_ / "ogrenciler";
  // deniz and emre stay empty and stand for students who handed in nothing. can gets its source
  // one level further down.
  for (const char* folder : {"ali", "can/odev3", "deniz", "emre", "veli"}) {
    fs::create_directories(root / folder);
  }
  // Shares its stem with the empty folder deniz, so the two must be graded as separate entries;
  // the folder comes first in the expected order.
  Write("ogrenciler/deniz.M68", kProgram);  // a file directly in the folder
  Write("ogrenciler/ali/Odev3.M68", kProgram);
  Write("ogrenciler/ali/notlar.txt", "not a program");
  Write("ogrenciler/can/odev3/son.m68", wrong);
  // Two sources in one folder: nothing is picked for the student. Both names are listed and all
  // points are lost.
  Write("ogrenciler/veli/a.m68", kProgram);
  Write("ogrenciler/veli/b.M68", kProgram);
  Write("ogrenciler/bilgi.z80", "not this processor's");
  Write("ogrenciler/.gizli.m68", "hidden");
  const std::string r = root.string();
  // The path ends in a slash here, while the expected lines are built with a single one, so the
  // slash must not be doubled in the names.
  EXPECT_EQ(Run({"--test", checks, r + "/"}), 2);  // veli's folder is ambiguous
  const std::string expected =
      r + "/ali: Toplam: GEÇTİ\n" +
      r + "/ali: " + kOddName + ": GEÇTİ\n" +
      r + "/ali: 2 durum, 2 geçti, 0 kaldı, 11/11 puan\n" +
      r + "/can: Toplam: KALDI: ACCA=07, beklenen 05\n" +
      r + "/can: " + kOddName + ": GEÇTİ\n" +
      r + "/can: 2 durum, 1 geçti, 1 kaldı, 1/11 puan\n" +
      r + "/deniz: klasörde program yok / no program in the folder\n" +
      r + "/deniz: 2 durum, 0 geçti, 2 kaldı, 0/11 puan\n" +
      r + "/deniz.M68: Toplam: GEÇTİ\n" +
      r + "/deniz.M68: " + kOddName + ": GEÇTİ\n" +
      r + "/deniz.M68: 2 durum, 2 geçti, 0 kaldı, 11/11 puan\n" +
      r + "/emre: klasörde program yok / no program in the folder\n" +
      r + "/emre: 2 durum, 0 geçti, 2 kaldı, 0/11 puan\n" +
      r + "/veli: klasörde birden çok program var / several programs in the folder: a.m68, b.M68\n" +
      r + "/veli: 2 durum, 0 geçti, 2 kaldı, 0/11 puan\n";
  EXPECT_EQ(out, expected);
  // In the text report, problems with single submissions stand among the results on standard
  // output, so standard error stays empty.
  EXPECT_EQ(err, "");
  // Without the ambiguous folder: a failing case, and an empty folder, give 1.
  fs::remove(root / "veli/b.M68");
  // With one source left, veli is graded. The exit code falls from 2 to 1 because missing work
  // counts as failed, while an ambiguous folder counts as a problem of the run.
  EXPECT_EQ(Run({"--test", checks, r}), 1);
  EXPECT_NE(out.find(r + "/veli: 2 durum, 2 geçti, 0 kaldı, 11/11 puan\n"), std::string::npos);
  // A folder that holds no program of the processor is an error of the run.
  fs::create_directories(dir_ / "bos");
  Write("bos/x.z80", "");
  // The folder without a program makes the exit code 2, yet the program named after it is still
  // graded.
  EXPECT_EQ(Run({"--test", checks, (dir_ / "bos").string(), good}), 2);
  EXPECT_EQ(err, "tezgah: klasörde denetim dosyasının işlemcisine ait program yok / no program "
                 "for the check file's processor in: " + (dir_ / "bos").string() + "\n");
  EXPECT_NE(out.find(good + ": 2 durum, 2 geçti"), std::string::npos);
}

// A program that cannot be read: one line naming it and why, every case
// failed; a program whose extension names another processor: one warning for
// all of them, and it is assembled for the check file's processor.
TEST_F(CheckBatchTest, UnreadableProgramsAndOtherProcessorsExtensions) {
  WriteExercise();
  const std::string missing = (dir_ / "yok.m68").string();
  EXPECT_EQ(Run({"--test", checks, missing, good}), 2);
  // Compares everything printed before the first mention of the good program: the reason and the
  // summary, with no line per case. The good program is run even though the one before it could
  // not be read.
  EXPECT_EQ(out.substr(0, out.find(good)),
            missing + ": program okunamadı: No such file or directory\n" + missing +
                ": 2 durum, 0 geçti, 2 kaldı, 0/11 puan\n");
  EXPECT_EQ(err, "");
  // In a report for tools, standard error says it once.
  EXPECT_EQ(Run({"--test", checks, missing, "--format", "tap"}), 2);
  EXPECT_EQ(err, missing + ": program okunamadı: No such file or directory\n");
  EXPECT_NE(out.find("not ok 1 - " + missing + ": Toplam\n  ---\n  message: \"program okunamadı: "),
            std::string::npos)
      << out;

  const std::string z1 = Write("ali.z80", kProgram);
  const std::string z2 = Write("ayse.EXM", kProgram);
  const std::string other = Write("veli.asm", kProgram);  // no processor's: no word
  EXPECT_EQ(Run({"--test", checks, z1, good, z2, other}), 0);
  // Both names go into a single warning, in the order given, and the warning does not change the
  // exit code. The upper case extension .EXM is recognised as well.
  EXPECT_EQ(err, "tezgah: uyarı: denetim dosyası m6800 için; uzantısı başka bir işlemciyi "
                 "gösteren programlar da m6800 için derlenir / warning: the check file is for "
                 "m6800; programs with another processor's extension are assembled for it: " +
                     z1 + ", " + z2 + "\n");
  EXPECT_NE(out.find(z2 + ": 2 durum, 2 geçti, 0 kaldı, 11/11 puan"), std::string::npos);
}

// A reader of RFC 4180 written apart from the writer: fields split at commas,
// quoted fields with doubled quotes, commas and line ends inside, records
// ended by CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& s, bool& wellFormed) {
  // Finished records, with the record and the field being built below. Example: a,"b ""c""",
  // followed by CR LF gives one record of three fields: a, then b "c", then an empty one.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  wellFormed = true;
  size_t i = 0;
  // A quote opens a quoted field only as its first character; later in a plain field it makes the
  // text malformed.
  bool atFieldStart = true;
  while (i < s.size()) {
    const char c = s[i];
    if (atFieldStart && c == '"') {
      ++i;
      for (;;) {
        // The input ended inside quotes. The unfinished record is dropped and the complete ones
        // are returned.
        if (i >= s.size()) {
          wellFormed = false;
          return rows;
        }
        if (s[i] == '"') {
          // Two quotes in a row stand for one in the value; a single one closes the field.
          if (i + 1 < s.size() && s[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += s[i++];
      }
      atFieldStart = false;
      // After the closing quote only a comma, a line end or the end of the input may follow.
      // Reading goes on regardless, so a failing test can show what was understood.
      if (i < s.size() && s[i] != ',' && s[i] != '\r') wellFormed = false;
      continue;
    }
    if (c == ',') {
      row.push_back(std::move(field));
      // A moved-from string has no specified content, so it is cleared before the next field is
      // collected. The same holds for the row further down.
      field.clear();
      atFieldStart = true;
      ++i;
    } else if (c == '\r') {
      if (i + 1 >= s.size() || s[i + 1] != '\n') wellFormed = false;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      atFieldStart = true;
      i += 2;
    } else {
      if (c == '"' || c == '\n') wellFormed = false;  // only inside quotes
      field += c;
      atFieldStart = false;
      ++i;
    }
  }
  // Something left over here means that the text stopped before the line end of its last record.
  if (!row.empty() || !field.empty()) wellFormed = false;  // the last record ends in CR LF
  return rows;
}

// The gradebook read back: a header of the program, the cases and the total;
// a row per program; the names with commas and quotes kept whole.
TEST_F(CheckBatchTest, CsvGradebookReadsBack) {
  WriteExercise();
  fs::create_directories(dir_ / "sınıf/Öz, \"Can\"");
  Write("sınıf/Öz, \"Can\"/odev.M68", kProgram);
  // A program found through its folder is named by the folder, not by the source inside it, so
  // this is the text expected in the first column.
  const std::string student = (dir_ / "sınıf/Öz, \"Can\"").string();
  const std::string csv = (dir_ / "notlar.csv").string();
  EXPECT_EQ(Run({"--test", checks, good, bad, (dir_ / "sınıf").string(), "--format", "csv", "-o",
                 csv}),
            1);
  const std::string text = FileContents(csv);
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);  // UTF-8, said for spreadsheets
  bool ok = false;
  // The byte order mark takes three bytes and is no part of the first field, so it is cut off
  // before reading.
  const auto rows = ReadCsv(text.substr(3), ok);
  EXPECT_TRUE(ok) << text;
  using Row = std::vector<std::string>;
  ASSERT_EQ(rows.size(), 4u) << text;
  EXPECT_EQ(rows[0], (Row{"Program", "Toplam", kOddName, "Toplam puan"}));
  // One column per case with the points earned, then their sum: 10 + 1 = 11. The wrong program
  // below keeps the single point of the loop case.
  EXPECT_EQ(rows[1], (Row{good, "10", "1", "11"}));
  EXPECT_EQ(rows[2], (Row{bad, "0", "1", "1"}));
  EXPECT_EQ(rows[3], (Row{student, "10", "1", "11"}));

  // With details: after each program's row, a row per case with its verdict
  // in the case's column.
  EXPECT_EQ(Run({"--test", checks, bad, "--format", "csv", "--details"}), 1);
  const auto detailed = ReadCsv(out.substr(3), ok);
  EXPECT_TRUE(ok) << out;
  // The header, the program's row and one row for each of its two cases.
  ASSERT_EQ(detailed.size(), 4u) << out;
  EXPECT_EQ(detailed[1], (Row{bad, "0", "1", "1"}));
  EXPECT_EQ(detailed[2], (Row{bad, "KALDI: ACCA=07, beklenen 05", "", ""}));
  EXPECT_EQ(detailed[3], (Row{bad, "", "GEÇTİ", ""}));

  // A name a spreadsheet would take for a formula stays text.
  const std::string formula = Write("formul.tzk", "işlemci m6800\ndurum =HYPERLINK(\"x\",1)\n");
  // The case expects nothing, so it passes and the exit code is 0; only its name matters here.
  EXPECT_EQ(Run({"--test", formula, good, "--format", "csv"}), 0);
  const auto quoted = ReadCsv(out.substr(3), ok);
  EXPECT_TRUE(ok) << out;
  ASSERT_EQ(quoted.size(), 2u);
  // An apostrophe is put in front of the equals sign. The quotes and the comma of the name come
  // back unchanged through the CSV quoting.
  EXPECT_EQ(quoted[0], (Row{"Program", "'=HYPERLINK(\"x\",1)", "Toplam puan"}));
}

// The examples' own check files pass against the examples.
TEST(ExampleChecks, EveryExampleProgramPassesItsCheckFile) {
  // The path comes from the build, so the test does not depend on the directory it is started in.
  const fs::path examples = fs::path(TEZGAH_SOURCE_DIR) / "examples";
  // Counts the pairs that were run. Without the final check, a folder with no check files would
  // let the test pass without having tested anything.
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() != ".tzk") continue;
    fs::path program = entry.path();
    program.replace_extension();  // ornek.m68.tzk names ornek.m68
    // Stands before the capture starts, so leaving the test here does not leave standard output
    // redirected.
    ASSERT_TRUE(fs::exists(program)) << entry.path();
    // RunBatch takes pointers to writable characters, so the arguments are held in named strings
    // that outlive the call.
    std::string a0 = "tezgah", a1 = "--test", a2 = entry.path().string(), a3 = program.string();
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
    ::testing::internal::CaptureStdout();
    const int rc = RunBatch(4, argv);
    // Ends the capture before the result is judged, so the program's output can be shown with a
    // failure.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    ++checked;
  }
  EXPECT_GE(checked, 1);
}

}  // namespace
}  // namespace tz
