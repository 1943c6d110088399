// The compile window, the summary line and the error walk on the status row.
#include "asm/compile_ui.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/batch_source.h"
#include "app/commands.h"
#include "app/editor_screen.h"
#include "tests/support/harness.h"
#include "tests/support/source_lines.h"
#include "tests/support/test_files.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// Loads the lines through the same byte loader the batch source uses, one LF after each, and sets
// the processor. The path supplies the name shown in the compile window. The name field for a
// listing takes its proposal from file.fsPath, which stays unset here, so tests of that proposal
// set it themselves.
void SetM6800Program(Workbench& wb, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\n";
  FillSourceTextFromBytes(wb.core.text, bytes);
  wb.core.targetCpu = kCpuM6800;
  wb.core.file.path = "/home/ogrenci/PROG.M68";
}

// Forty error-free lines, then errors on lines 40 (4), 41 (4) and 45 (1).
std::vector<std::string> ProgramWithErrors() {
  // Indexes count from zero: the label line is 0, the loop adds 1 to 44 with BAD at 40 and 41, and
  // the LDAA pushed last becomes 45. The tests rely on these positions for the cursor line and for
  // the order of the three errors.
  std::vector<std::string> lines = {SourceLine("BASLA", "NOP")};
  for (int i = 1; i < 45; ++i) lines.push_back(SourceLine("", i == 40 || i == 41 ? "BAD" : "NOP"));
  lines.push_back(SourceLine("", "LDAA", "5*2"));
  return lines;
}

// Row takes a screen row, a first column and a width. The frame is 23 cells from column 29, so the
// texts inside it start at column 30 or 31.
TEST(CompileWindow, ShowsFileLineAndErrorCountsAndTheSuccessLine) {
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "LDAA", "#1"), SourceLine("", "RTS")});
  // No key: the run ends in the wait after the summary.
  EXPECT_EQ(h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); }), -1);
  const Palette& pal = h.wb->kit.screen.pal;
  EXPECT_EQ(h.Row(8, 29, 23), "╔════ Derleniyor ═════╗");
  EXPECT_EQ(h.Row(9, 29, 23), "║ Dosya: PROG.M68     ║");
  // The number of lines, not the last line's index.
  EXPECT_EQ(h.Row(10, 31, 16), "Satır Sayısı: 2 ");
  // The width takes in the blank after the digit, so a count with a second digit would fail the
  // comparison too.
  EXPECT_EQ(h.Row(11, 31, 16), "Hata Sayısı : 0 ");
  EXPECT_EQ(h.Row(12, 30, 21), " Derleme tamamlandı  ");
  // One cell stands for each colour: the first cell of the summary, the D of "Dosya" at column 31,
  // and the frame's top left corner.
  EXPECT_EQ(h.Attr(12, 30), pal.SummaryText);
  EXPECT_EQ(h.Attr(9, 31), pal.ProgressText);
  EXPECT_EQ(h.Attr(8, 29), pal.ProgressFrame);
  // The bottom line says what to press next.
  EXPECT_EQ(h.Row(13, 29, 23), "╚═ F8-İzle Esc-Kapat ═╝");
}

// The key that closes the success box is carried out when it is an editor
// command key (F8 traces at once); any other key only closes the box.
TEST(CompileWindow, AnEditorCommandKeyClosingTheSuccessBoxIsCarriedOut) {
  // The flag extended decides whether key goes in as a scan code or as a plain character; traces
  // says whether the trace screen must be up when the script runs out.
  struct Case {
    const char* what;
    bool extended;
    uint8_t key;
    bool traces;
  } cases[] = {
      {"F8 traces", true, scan::kF8, true},
      {"F7 traces", true, scan::kF7, true},
      {"F5 only closes", true, scan::kF5, false},
      {"a letter only closes", false, 'q', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    // With the about box off, the scripted F9 is the first key the editor loop has to deal with,
    // and the key after it closes the success box.
    h.wb->showAboutAtStart = false;
    SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP"), SourceLine("", "BRA", "BASLA")});
    h.term.Ext(scan::kF9);
    if (c.extended) {
      h.term.Ext(c.key);
    } else {
      h.term.Key(c.key);
    }
    EXPECT_EQ(h.Run([](Workbench& wb) { RunEditor(wb); }), -1);
    // The word in row 1 tells the trace screen from the editor. The box must be gone in both
    // outcomes, and compiling must not mark the text as modified.
    EXPECT_EQ(h.Row(1).find("İZLE") != std::string::npos, c.traces) << h.Row(1);
    EXPECT_EQ(h.Row(12, 30, 21).find("Derleme"), std::string::npos);
    EXPECT_EQ(h.wb->core.text.textModified, false);
  }
}

// A 24-line file counts 24; a name longer than the field keeps its end behind
// the mark every other field uses, inside the frame.
TEST(CompileWindow, CountsEveryLineAndShortensALongName) {
  Harness h;
  std::vector<std::string> lines = {SourceLine("BASLA", "NOP")};
  for (int i = 1; i < 24; ++i) lines.push_back(SourceLine("", "NOP"));
  SetM6800Program(*h.wb, lines);
  h.wb->core.file.path = "/home/ogrenci/COKUZUNPROGRAMADI.M68";
  h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); });
  // The name field holds 13 cells. COKUZUNPROGRAMADI.M68 has 21 characters, so three dots and its
  // last 10 characters fill the field exactly, up to the frame. PROG.M68 in the test above leaves
  // 5 blanks instead.
  EXPECT_EQ(h.Row(9, 29, 23), "║ Dosya: ...RAMADI.M68║");
  EXPECT_EQ(h.Row(10, 31, 17), "Satır Sayısı: 24 ");
}

TEST(CompileWindow, SuccessWaitsForAKeyThenRedrawsTheEditor) {
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  h.term.Key(' ');
  // The flag is set after the command returns. If the command were still waiting when the keys ran
  // out, Run would end with the flag false, so it separates a finished command from an interrupted
  // one.
  bool done = false;
  h.Run([&](Workbench& wb) {
    CommandCompile(wb.Compile());
    done = true;
  });
  EXPECT_TRUE(done);
  EXPECT_TRUE(h.term.keys.empty());
  EXPECT_EQ(h.Row(12, 30, 21).find("Derleme"), std::string::npos);
  // The closing space is used up and not put back into the key queue, so it cannot end up as typed
  // text in the editor.
  EXPECT_EQ(h.wb->kit.keys.count, 0);
}

TEST(CompileWindow, QuietCompileDoesNotWaitAfterSuccess) {
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  bool ok = false;
  // No key is scripted, so a wait after the summary would end the run before ok is assigned. The
  // flag for the quiet mode must also be down again afterwards, or the next ordinary compile would
  // skip its wait.
  h.Run([&](Workbench& wb) { ok = QuietCompileForTrace(wb.Compile()); });
  EXPECT_TRUE(ok);
  EXPECT_FALSE(h.wb->compile.quietCompile);
}

// Three tables overflow in turn: errors from 150 unknown mnemonics, forward references from 510
// uses of a label that is not defined, and symbols from 501 different labels. The summary line
// must name the table that filled up.
TEST(CompileSummary, TableOverflowTexts) {
  struct Case {
    int lines;
    std::string line;
    const char* summary;
  } cases[] = {
      {150, SourceLine("", "BAD"), " Çok hata oluştu!    "},
      {510, SourceLine("", "LDAA", "LATER"), " Çok ileri ref. var! "},
  };
  for (const Case& c : cases) {
    Harness h;
    SetM6800Program(*h.wb, std::vector<std::string>(c.lines, c.line));
    h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); });
    EXPECT_EQ(h.Row(12, 30, 21), c.summary);
  }
  Harness h;
  std::vector<std::string> labels;
  // The labels run from L0 to L500 and none of them is BASLA, which is why one error is counted
  // next to the overflow. Its digit stands at column 45, right after the 14 characters of the
  // caption that starts at column 31.
  for (int i = 0; i < 501; ++i) labels.push_back(SourceLine("L" + std::to_string(i), "NOP"));
  SetM6800Program(*h.wb, labels);
  h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); });
  EXPECT_EQ(h.Row(12, 30, 21), " Çok sembol var!     ");
  // The start label is looked up all the same: error 40.
  EXPECT_EQ(h.Row(11, 45, 3), "1  ");
}

TEST(ErrorWalk, SummaryThenTheFirstErrorOnTheStatusRow) {
  Harness h;
  SetM6800Program(*h.wb, ProgramWithErrors());
  h.term.Key(' ');  // past the summary
  h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); });
  const int last = h.wb->kit.screen.lastRow;
  const std::string row = h.Row(last);
  // The error number is right-aligned in five cells and the colon follows, so the message starts
  // at column 7. Number and hint share the mark colour; the message between them has its own.
  EXPECT_EQ(row.find("    1: Böyle bir komut yok: BAD  "), 0u);
  EXPECT_EQ(h.Row(last, 68), "  ALT F7/F8 ");
  EXPECT_EQ(h.Attr(last, 0), h.wb->kit.screen.pal.ErrorLineMark);
  EXPECT_EQ(h.Attr(last, 8), h.wb->kit.screen.pal.ErrorLineText);
  EXPECT_EQ(h.Attr(last, 71), h.wb->kit.screen.pal.ErrorLineMark);
  // Line 40 is below the window: the text scrolls so that it is the last row.
  EXPECT_EQ(h.wb->core.text.cursorLine, 40);
  EXPECT_EQ(h.wb->core.text.topLine, 20);
  EXPECT_EQ(h.wb->core.text.cursorColumn, 9);
  EXPECT_EQ(h.wb->kit.screen.cursorRow, 22);
  EXPECT_EQ(h.wb->kit.screen.cursorCol, 10);
}

TEST(ErrorWalk, AltF7AndAltF8StopAtTheEnds) {
  Harness h;
  SetM6800Program(*h.wb, ProgramWithErrors());
  // The space closes the summary. Alt-F7 on the first error stays there, two Alt-F8 reach errors 2
  // and 3, and the third one stays on 3. The cursor into the list counts from zero, so it ends at
  // 2 while the row shows 3.
  h.term.Key(' ').Ext(scan::kAltF7).Ext(scan::kAltF8).Ext(scan::kAltF8).Ext(scan::kAltF8);
  h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); });
  const std::string row = h.Row(h.wb->kit.screen.lastRow);
  EXPECT_EQ(row.find("    3: Kullanılan işaret herhangi bir anlam taşımıyor: 5*2 "), 0u);
  EXPECT_EQ(h.wb->core.errors.errorCursor, 2);
  // Column 15 is the operand field, where the faulty 5*2 stands; for an unknown mnemonic the
  // cursor goes to column 9 instead.
  EXPECT_EQ(h.wb->core.text.cursorColumn, 15);
  // Alt-F7 from the menu goes back by one without compiling.
  h.Run([](Workbench& wb) { CommandPrevError(wb.Compile()); });
  EXPECT_EQ(h.Row(h.wb->kit.screen.lastRow).find("    2: "), 0u);
  EXPECT_EQ(h.wb->core.text.cursorLine, 41);
}

TEST(ErrorWalk, AnOrdinaryKeyIsGivenBackAndTheStatusLineRestored) {
  Harness h;
  SetM6800Program(*h.wb, ProgramWithErrors());
  h.term.Key(' ').Key('k');
  bool returned = false;
  h.Run([&](Workbench& wb) {
    CommandCompile(wb.Compile());
    returned = true;
  });
  EXPECT_TRUE(returned);
  // The walk consumes Alt-F7 and Alt-F8 itself. A key it has no use for ends it and waits in the
  // queue for the editor loop, so the user's first typed letter is not lost.
  ASSERT_EQ(h.wb->kit.keys.count, 1);
  EXPECT_EQ(h.wb->kit.keys.queue[0], 'k');
  // A second, untouched harness draws the expected status line, so the test need not repeat that
  // line's text.
  Harness plain;
  DrawStatusLine(*plain.wb);
  EXPECT_EQ(h.Row(h.wb->kit.screen.lastRow), plain.Row(plain.wb->kit.screen.lastRow));
}

TEST(ErrorWalk, AnotherExtendedKeyIsGivenBackWithItsPrefix) {
  Harness h;
  SetM6800Program(*h.wb, ProgramWithErrors());
  h.term.Key(' ').Ext(scan::kF2);
  h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); });
  // An extended key takes two places in the queue, a zero and then its scan code. In the other
  // order, or without the zero, F2 would be read back as a plain character.
  ASSERT_EQ(h.wb->kit.keys.count, 2);
  EXPECT_EQ(h.wb->kit.keys.queue[0], 0);
  EXPECT_EQ(h.wb->kit.keys.queue[1], scan::kF2);
}

TEST(ErrorWalk, ALineThatNoLongerExistsShowsCode6OnTheLastLine) {
  Harness h;
  SetM6800Program(*h.wb, ProgramWithErrors());
  h.term.Key(' ').Key('\x1b');
  h.Run([](Workbench& wb) { CommandCompile(wb.Compile()); });
  h.wb->core.text.lineCount = 10;  // the text became shorter
  // Keys the first walk put back are dropped here; one left over could end the second walk.
  h.wb->kit.keys.count = 0;
  h.wb->core.errors.errorCursor = 0;
  h.Run([](Workbench& wb) { ShowCompileResult(wb.Compile(), false); });
  EXPECT_EQ(h.Row(h.wb->kit.screen.lastRow).find("    1: Hatanın olduğu satır artık yok "), 0u);
  EXPECT_EQ(h.wb->core.errors.records[0].line, 9);
  EXPECT_EQ(h.wb->core.errors.records[0].code, 6);
  EXPECT_EQ(h.wb->core.text.cursorColumn, 0);
}

// A fresh core already holds one record saying that nothing has been compiled. Stepping to the
// next error shows it as number 1 and starts no compile.
TEST(ErrorWalk, NotCompiledYetRecordIsShownWithoutCompiling) {
  Harness h;
  h.Run([](Workbench& wb) { CommandNextError(wb.Compile()); });
  EXPECT_EQ(h.Row(h.wb->kit.screen.lastRow).find("    1: Program henüz derlenmedi "), 0u);
}

TEST(ErrorLine, LongMessageIsClippedAtThePage) {
  Harness h;
  // The index 99 shows as 100. The number part takes 7 cells and the message 60, so the text ends
  // in column 66, just short of the hint.
  h.wb->core.errors.errorCursor = 99;
  ShowErrorLine(h.wb->Compile(), Cp("Özel anlamı olan kelimeler etiket/sembol olarak kullanılamaz").c_str());
  const std::string row = h.Row(h.wb->kit.screen.lastRow);
  EXPECT_EQ(row.find("  100: Özel anlamı olan kelimeler etiket/sembol olarak kullanılamaz"), 0u);
  // The hint's first character is clipped at the page's right edge.
  EXPECT_EQ(h.Row(h.wb->kit.screen.lastRow, 69), " ALT F7/F8 ");
}

namespace fs = std::filesystem;

// A temporary directory with a print command of its own first on PATH.
class ListingCommandTest : public ::testing::Test {
 protected:
  // The test directory goes in front of the old PATH instead of replacing it: a script called lpr
  // there is found first, while cat and touch in its body still come from the system.
  void SetUp() override {
    dir_ = MakeTestDirectory("tezgah_listing_");
    oldPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // The stream is a temporary, so the script is written and closed at the end of its statement,
  // before it gets its execute permission and before anything runs it. The body receives the
  // listing on standard input.
  void InstallPrinter(const std::string& body) {
    const fs::path lpr = dir_ / "lpr";
    std::ofstream(lpr) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(lpr, fs::perms::owner_all);
  }
  fs::path dir_;
  std::string oldPath_;
};

// Without an ORG the code starts at 0000, and 01 is the M6800 opcode of NOP. The symbol table
// follows after a blank line.
const char kListing[] =
    "0000  01           BASLA    NOP\n"
    "\nSEMBOLLER:\n"
    "BASLA     0000\n";

TEST_F(ListingCommandTest, CompileToFileWritesTheListingWithoutWaiting) {
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  const fs::path out = dir_ / "prog.lst";
  bool done = false;
  h.Run([&](Workbench& wb) {
    CommandCompileToFile(wb.Compile(), out.string());
    done = true;
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(FileContents(out), kListing);
}

// "Diske derle" proposes the source's name with ".lst" (Enter takes it, a
// typed name replaces it) and adds ".lst" to a name typed without one.
TEST_F(ListingCommandTest, DiskeDerleProposesTheSourceNameWithLst) {
  struct Case {
    const char* what;
    std::string typed;  // empty: Enter on the proposal
    const char* written;
  } cases[] = {
      {"the proposal taken", "", "prog.lst"},
      {"a name without an extension gets .lst", "liste", "liste.lst"},
      {"a name with its own extension stays", "liste.txt", "liste.txt"},
      {"an upper-case name gets .LST", "LISTE", "LISTE.LST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
    // The proposal comes from this path. Typed names are given with the full directory, so the
    // listing lands in the test directory and not in the working directory.
    h.wb->core.file.fsPath = (dir_ / "prog.m68").string();
    if (!c.typed.empty()) h.term.Type((dir_ / c.typed).string());
    h.term.Key(13);
    bool done = false;
    h.Run([&](Workbench& wb) {
      DispatchMenuCommand(wb, MenuSetId::kMain, MenuCommandId::kAssembleToFile);
      done = true;
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(FileContents(dir_ / c.written), kListing);
    fs::remove(dir_ / c.written);
  }
  // The proposal stands in the name field.
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  h.wb->core.file.fsPath = (dir_ / "prog.m68").string();
  // With no key scripted the run ends while the name box is still open, which leaves the proposal
  // on the screen to be searched for.
  h.Run([](Workbench& wb) { DispatchMenuCommand(wb, MenuSetId::kMain, MenuCommandId::kAssembleToFile); });
  bool shown = false;
  for (int r = 0; r < 25; ++r) shown = shown || h.Row(r).find("prog.lst") != std::string::npos;
  EXPECT_TRUE(shown);
}

// The program lacks the start label, so it has an error. The space passes the summary and Esc
// leaves the error walk; no file may appear, not even an empty one.
TEST_F(ListingCommandTest, CompileToFileWithErrorsWritesNothing) {
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("", "NOP")});
  const fs::path out = dir_ / "prog.lst";
  h.term.Key(' ').Key('\x1b');
  h.Run([&](Workbench& wb) { CommandCompileToFile(wb.Compile(), out.string()); });
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ListingCommandTest, OutputFileThatCannotBeCreated) {
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  // The disk box first: "2" retries once, "4" gives up.
  h.term.Key('2').Key('4');
  h.Run([&](Workbench& wb) { CommandCompileToFile(wb.Compile(), (dir_ / "no/such/x").string()); });
  EXPECT_TRUE(h.wb->core.operationCancelled);
  // Both keys used up means the box was asked twice, once for the retry and once for giving up.
  EXPECT_TRUE(h.term.keys.empty());
  bool shown = false;
  for (int r = 0; r <= h.wb->kit.screen.lastRow; ++r) {
    shown = shown || h.Row(r).find("Çıkış dosyasını açamadım") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

TEST_F(ListingCommandTest, PrintPipesTheListingToLpr) {
  InstallPrinter("cat > \"" + (dir_ / "printed").string() + "\"");
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  bool done = false;
  h.Run([&](Workbench& wb) {
    CommandCompileAndPrint(wb.Compile());
    done = true;
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(FileContents(dir_ / "printed"), kListing);
}

TEST_F(ListingCommandTest, FailingPrinterReportsTheCancel) {
  // The script reads its whole input before failing, so the failure is the exit status 3 and not a
  // pipe closed under the writer. It prints no complaint, so the device box is the first to ask
  // for a key.
  InstallPrinter("cat >/dev/null; exit 3");
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  // The device box: "4" cancels.
  h.term.Key('4');
  h.Run([&](Workbench& wb) { CommandCompileAndPrint(wb.Compile()); });
  bool shown = false;
  for (int r = 0; r <= h.wb->kit.screen.lastRow; ++r) {
    shown = shown || h.Row(r).find("İşlem iptal edildi") != std::string::npos;
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(h.wb->core.operationCancelled);
}

TEST_F(ListingCommandTest, FailingPrinterShowsTheDeviceBoxAndRetries) {
  // The flag file carries the state from one run of the script to the next. The first run creates
  // it and exits with 1; after "2" the second run finds it and stores its input, which must be the
  // complete listing again.
  const fs::path flag = dir_ / "failed-once";
  // Fails the first time, prints the second.
  InstallPrinter("if [ -e \"" + flag.string() + "\" ]; then cat > \"" +
                 (dir_ / "printed").string() + "\"; else cat >/dev/null; touch \"" + flag.string() +
                 "\"; exit 1; fi");
  Harness h;
  SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
  h.term.Key('2');
  bool done = false;
  h.Run([&](Workbench& wb) {
    CommandCompileAndPrint(wb.Compile());
    done = true;
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(FileContents(dir_ / "printed"), kListing);
}


// The print command's complaint shows in a box before the device box; none of
// it reaches the terminal. A command that is missing is named the same way.
TEST_F(ListingCommandTest, PrinterErrorTextShowsInABoxNotOnTheTerminal) {
  struct Case {
    const char* printer;  // script body; null: no lpr on PATH at all
    const char* shown;
  };
  const Case cases[] = {
      {"cat >/dev/null; echo 'lpr: Error - no default destination available.' >&2; "
       "echo 'second line' >&2; echo 'request id' ; exit 1",
       "lpr: Error - no default destination available."},
      {nullptr, "Yazdırma komutu (lpr) çalıştırılamadı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    fs::remove(dir_ / "lpr");
    if (c.printer != nullptr) {
      InstallPrinter(c.printer);
    } else {
      // PATH is narrowed to the test directory alone, because otherwise an lpr installed on the
      // system would be found and run.
      setenv("PATH", dir_.string().c_str(), 1);
    }
    Harness h;
    SetM6800Program(*h.wb, {SourceLine("BASLA", "NOP")});
    // The script ends while the reason's box waits for its key.
    testing::internal::CaptureStderr();
    // The script also writes "request id" to standard output, so both streams are captured; the
    // capture covers the output of child processes as well.
    testing::internal::CaptureStdout();
    h.Run([&](Workbench& wb) { CommandCompileAndPrint(wb.Compile()); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    int row = -1;
    for (int r = 0; r <= h.wb->kit.screen.lastRow; ++r) {
      if (h.Row(r).find(c.shown) != std::string::npos) row = r;
      // The first line of the complaint is shown and the rest is left out. The box is just that
      // line between its top frame and the prompt for a key.
      EXPECT_EQ(h.Row(r).find("second line"), std::string::npos);
    }
    ASSERT_GE(row, 0);
    EXPECT_NE(h.Row(row - 1).find("╔═"), std::string::npos);
    EXPECT_NE(h.Row(row + 1).find("Bir tuşa basın"), std::string::npos);
    // After a key the device box asks what to do; "4" cancels.
    h.term.Key(' ').Key('4');
    h.Run([&](Workbench& wb) { CommandCompileAndPrint(wb.Compile()); });
    EXPECT_TRUE(h.wb->core.operationCancelled);
    // The next case needs the full search path again, since its script calls cat. If an assertion
    // leaves the loop early, TearDown restores PATH.
    setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
}

}  // namespace
}  // namespace tz
