// The DERLE item "Alıştırmayı denetle" and the check window, from scripted
// keys: the picker on the folder's check files when none has the source's
// name, the results with their mismatches and points, the scrolling
// selection, Enter on a failing case opening the trace screen with the case's
// set-up, and F1 opening the check files' help page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/editor_screen.h"
#include "cli/batch_source.h"
#include "editor/source_file_ui.h"
#include "help/help_viewer.h"
#include "platform/data_files.h"
#include "targets/m6800/m6800_cpu.h"
#include "tests/support/harness.h"
#include "tests/support/test_files.h"
#include "text/texts.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// ACCA := ACCB + 2; SWI.
const char kProgram[] =
    "         ORG   $4000\n"
    "BASLA    TBA\n"
    "         ADDA  #2\n"
    "         SWI\n";

class CheckWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDirectory("tezgah_checkwin_");
    source_ = (dir_ / "odev.m68").string();
    std::ofstream(source_) << kProgram;
    h.wb->showAboutAtStart = false;
    Core& core = h.wb->core;
    core.targetCpu = kCpuM6800;
    FillSourceTextFromBytes(core.text, kProgram);
    SetSourcePath(core.file, source_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteChecks(const std::string& text) { std::ofstream(dir_ / "odev.tzk") << text; }
  int Keys(const std::function<void(ScriptedTerminal&)>& script) {
    script(h.term);
    return h.Run([](Workbench& wb) { RunEditor(wb); });
  }
  // Row r of the window's text, without the blanks around it.
  std::string WindowRow(int r) {
    std::string row = h.Row(3 + r, 4, 72);
    row.erase(0, row.find_first_not_of(' '));
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }

  Harness h;
  fs::path dir_;
  std::string source_;
};

const char kChecks[] =
    "işlemci m6800\n"
    "durum Doğru\n kur ACCB = 3\n bekle ACCA = 5\n"
    "durum Yanlış\n kur ACCB = 5\n bekle ACCA = 9 bitiş SWI\n";

// Without a check file of the source's name the item opens the picker on the
// check files of the source's folder; the choice runs, and is where the
// picker opens the next time. The picker's own mask is left as it was.
TEST_F(CheckWindowTest, WithoutACheckFileOfItsNameThePickerOffersTheFoldersCheckFiles) {
  std::ofstream(dir_ / "hafta1.tzk") << kChecks;
  std::ofstream(dir_ / "HAFTA2.TZK") << "işlemci m6800\ndurum Tek\n puan 4\n kur ACCB = 1\n bekle ACCA = 3\n";
  std::ofstream(dir_ / "notlar.txt") << "not a check file";
  const std::string folder = fs::canonical(dir_).string();
  const auto open = [](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("a"); };
  Keys(open);
  EXPECT_NE(h.Row(4).find("Denetim Dosyası"), std::string::npos);
  const std::string shown = folder.substr(folder.size() - 30) + "/*.tzk";  // its end, as it fits
  EXPECT_NE(h.Row(8).find(shown), std::string::npos) << h.Row(8);
  EXPECT_EQ(h.Row(10, 11, 11), " ..        ");
  EXPECT_EQ(h.Row(11, 11, 11), " HAFTA2.TZK");
  EXPECT_EQ(h.Row(12, 11, 11), " hafta1.tzk");
  EXPECT_EQ(h.Row(13, 11, 11), "           ");  // notlar.txt and odev.m68 are not listed
  Keys([&](ScriptedTerminal& t) { open(t), t.Ext(scan::kDown).Key(13); });
  EXPECT_EQ(WindowRow(0), "HAFTA2.TZK: 1 durum, 1 geçti, 0 kaldı, 4/4 puan");
  EXPECT_EQ(WindowRow(1), "GEÇTİ  Tek  (4/4 puan)");
  EXPECT_EQ(h.wb->checks.lastChosen, folder + "/HAFTA2.TZK");
  EXPECT_EQ(h.wb->picker.fileMask, "*.*");
  // The next time the cursor starts on the last choice; Enter runs it again.
  Keys(open);
  EXPECT_EQ(h.Row(6, 25, 10), "HAFTA2.TZK");
  Keys([&](ScriptedTerminal& t) { open(t), t.Ext(scan::kDown).Key(13); });
  EXPECT_EQ(WindowRow(0), "hafta1.tzk: 2 durum, 1 geçti, 1 kaldı, 1/2 puan");
  // Esc in the picker goes back to the editor; a check file of the source's
  // name runs at once, without the picker.
  Keys([&](ScriptedTerminal& t) { open(t), t.Key(27); });
  EXPECT_EQ(h.Row(2).find("Alıştırma denetimi"), std::string::npos);
  EXPECT_NE(h.Row(1).find("odev.m68"), std::string::npos);
  WriteChecks(kChecks);
  Keys(open);
  EXPECT_EQ(WindowRow(0), "odev.tzk: 2 durum, 1 geçti, 1 kaldı, 1/2 puan");
}

// F1 in the check window opens the help page on check files.
TEST_F(CheckWindowTest, F1OpensTheCheckFilesHelpPage) {
  WriteChecks(kChecks);
  LoadHelpIndex(h.wb->kit, h.wb->help, ExecutableDirectory() + "/data/TEZ.YRD");
  Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("a").Ext(scan::kF1); });
  EXPECT_NE(h.Row(3).find("ALIŞTIRMA DENETİMİ"), std::string::npos) << h.Row(3);
  bool picker = false;
  for (int r = 3; r < 23; ++r) picker = picker || h.Row(r).find("*.tzk dosyalarından") != std::string::npos;
  EXPECT_TRUE(picker);
}

TEST_F(CheckWindowTest, ResultsWithMismatchesAndEnterTracesTheFailingCase) {
  WriteChecks(kChecks);
  const auto open = [](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("a"); };
  h.wb->core.stackInitAddress = 0x7000;  // the stack dialog's setting is not the check's
  Keys(open);
  EXPECT_NE(h.Row(2).find("Alıştırma denetimi"), std::string::npos);
  EXPECT_EQ(WindowRow(0), "odev.tzk: 2 durum, 1 geçti, 1 kaldı, 1/2 puan");
  EXPECT_EQ(WindowRow(1), "GEÇTİ  Doğru");
  EXPECT_EQ(WindowRow(2), "KALDI  Yanlış");
  EXPECT_EQ(WindowRow(3), "ACCA=07, beklenen 09");
  const Palette& p = h.wb->kit.screen.pal;
  EXPECT_EQ(h.Attr(4, 10), p.PickerCursor);  // the first case is selected
  // Enter on a passing case does nothing; on the failing one it opens the
  // trace screen with ACCB = 5 and PC on the start label.
  Keys([&](ScriptedTerminal& t) { open(t), t.Key(13).Ext(scan::kDown).Key(13); });
  EXPECT_NE(h.Row(1).find("M6800 - İZLE"), std::string::npos);
  EXPECT_EQ(M6800Of(h.wb->core).accb, 5);
  EXPECT_EQ(M6800Of(h.wb->core).pc, 0x4000);
  EXPECT_EQ(M6800Of(h.wb->core).sp, 0x5FFF);
  // F9 runs it to the SWI (its message box waits for a key); Esc leaves the
  // trace screen back into the window, Esc again to the editor.
  Keys([&](ScriptedTerminal& t) { open(t), t.Ext(scan::kDown).Key(13).Ext(scan::kF9).Key(' ').Key(27); });
  EXPECT_EQ(M6800Of(h.wb->core).acca, 7);
  EXPECT_EQ(WindowRow(2), "KALDI  Yanlış");
  Keys([&](ScriptedTerminal& t) { open(t), t.Key(27); });
  EXPECT_EQ(h.Row(2).find("Alıştırma denetimi"), std::string::npos);
}

TEST_F(CheckWindowTest, TheFilesErrorsAreShownWithTheirLines) {
  WriteChecks("işlemci m6800\ndurum A\n bekle ACCQ = 1\n");
  Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("a"); });
  EXPECT_EQ(h.Row(3, 4, 66), "odev.tzk:3: Bu işlemcide böyle bir yazmaç ya da bayrak yok: ACCQ  ");
  EXPECT_EQ(h.Attr(3, 10), h.wb->kit.screen.pal.PickerList);  // nothing to choose
}

TEST_F(CheckWindowTest, ALongListScrollsWithTheSelection) {
  std::string checks = "işlemci m6800\n";
  for (int i = 0; i < 40; ++i) {
    checks += "durum D" + std::to_string(i) + "\n kur ACCB = " + std::to_string(i) +
              "\n bekle ACCA = " + std::to_string(i + 2) + "\n";
  }
  WriteChecks(checks);
  const auto open = [](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("a"); };
  Keys([&](ScriptedTerminal& t) { open(t), t.Ext(scan::kEnd); });
  // 19 rows inside the frame (rows 3 .. 21); the last case on the last one.
  EXPECT_EQ(WindowRow(18), "GEÇTİ  D39");
  EXPECT_EQ(h.Attr(21, 10), h.wb->kit.screen.pal.PickerCursor);
  Keys([&](ScriptedTerminal& t) { open(t), t.Ext(scan::kEnd).Ext(scan::kHome); });
  EXPECT_EQ(WindowRow(0), "odev.tzk: 40 durum, 40 geçti, 0 kaldı, 40/40 puan");
  EXPECT_EQ(WindowRow(1), "GEÇTİ  D0");
  EXPECT_EQ(h.Attr(4, 10), h.wb->kit.screen.pal.PickerCursor);
  Keys([&](ScriptedTerminal& t) { open(t), t.Ext(scan::kPgDn); });
  EXPECT_EQ(WindowRow(18), "GEÇTİ  D18");
  EXPECT_EQ(h.Attr(21, 10), h.wb->kit.screen.pal.PickerCursor);
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

TEST_F(CheckWindowTest, F1OpensTheCheckWindowsOwnPage) {
  WriteChecks(kChecks);
  std::vector<int> seen;
  h.wb->openHelp = [&](Workbench&, int c) { seen.push_back(c); };
  Keys([](ScriptedTerminal& t) { t.Ext(scan::kAltR).Type("a").Ext(scan::kF1); });
  EXPECT_EQ(seen, std::vector<int>{kHelpChecks});
}

}  // namespace
}  // namespace tz
