// Context help: reading the help file's index, paging through a section, the
// TAB rule and the 20000-byte limit, the failure messages, F1 on every screen
// and inside the viewer, where the file is found, and the shipped TEZ.YRD.
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/editor_screen.h"
#include "app/workbench.h"
#include "kit/keys.h"
#include "platform/data_files.h"
#include "tests/support/harness.h"
#include "tests/support/test_files.h"
#include "text/convert.h"
#include "text/texts.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// A scripted terminal that keeps the top 25 rows of every page it was shown,
// so that a box that has closed again can still be found.
class RecordingTerminal : public ScriptedTerminal {
 public:
  void Present(const TextPage& page, int lastRow, int cursorRow, int cursorCol) override {
    ScriptedTerminal::Present(page, lastRow, cursorRow, cursorCol);
    std::string cp;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < TextPage::kCols; ++c) cp.push_back(static_cast<char>(page.At(r, c).ch));
      cp.push_back('\n');
    }
    screens.push_back(cp);
  }
  bool Showed(const std::string& utf8) const {
    for (const std::string& s : screens) {
      if (Cp857ToUtf8(s).find(utf8) != std::string::npos) return true;
    }
    return false;
  }
  // Cells of a row of the n-th page shown, as UTF-8.
  std::string RowOf(size_t n, int row, int col, int count) const {
    return Cp857ToUtf8(screens.at(n).substr(static_cast<size_t>(row * 81 + col),
                                            static_cast<size_t>(count)));
  }
  std::vector<std::string> screens;  // code page 857, rows ended by '\n'
};

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class HelpTest : public ::testing::Test {
 protected:
  HelpTest() : dir(MakeTestDirectory("tz_help_")) { AttachTerminal(*h.wb, &term); }
  ~HelpTest() override { fs::remove_all(dir); }

  std::string Write(const std::string& bytes, const std::string& name = "TEZ.YRD") {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Loads the index; true when it ran without a message box (none is
  // dismissed, so a message ends the script).
  bool Load(const std::string& path) {
    try {
      LoadHelpIndex(h.wb->kit, index, path);
    } catch (const ScriptEnd&) {
      return false;
    }
    return true;
  }
  int Show(int context) {
    return h.Run([&](Workbench& wb) { ShowContextHelp(wb.kit, index, context); });
  }
  std::string Row(int row, int col, int count) const { return h.Row(row, col, count); }

  Harness h;
  RecordingTerminal term;
  fs::path dir;
  HelpIndex index;
};

TEST_F(HelpTest, IndexReadsHeadersAndPositions) {
  const std::string file = Crlf({"preamble, ignored", "##0:2,4,3,20", "editor", "#not a header",
                                 "##7:5,6,7,8", "regs", "##0:1,1,1,1", "later header wins",
                                 "##-", "##3:9,9,9,9"});
  ASSERT_TRUE(Load(Write(file)));
  const HelpEntry& e0 = index.entries[0];
  EXPECT_EQ(e0.row, 1);
  EXPECT_EQ(e0.col, 1);
  EXPECT_EQ(e0.height, 1);
  EXPECT_EQ(e0.width, 1);
  // Two bytes before the first text line: on the CR LF that ends the header.
  EXPECT_EQ(file.substr(static_cast<size_t>(e0.pos), 4), "\r\nla");
  const HelpEntry& e7 = index.entries[7];
  EXPECT_EQ(e7.row, 5);
  EXPECT_EQ(e7.col, 6);
  EXPECT_EQ(e7.height, 7);
  EXPECT_EQ(e7.width, 8);
  EXPECT_EQ(file.substr(static_cast<size_t>(e7.pos), 6), "\r\nregs");
  // After "##-" nothing is read.
  EXPECT_EQ(index.entries[3].height, 0);
  EXPECT_EQ(index.entries[3].pos, 0);
}

TEST_F(HelpTest, MalformedHeadersStopTheIndexWithTheirMessage) {
  struct Case {
    std::string header;
    const char* message;
  } cases[] = {
      {"##2:1,2,3", text::kHelpFileError},
      {"##x", text::kHelpFileError},
      {"##" + std::to_string(HelpIndex::kSections) + ":1,1,1,1", text::kHelpTooManySections},
      {"##-1:1,1,1,1", nullptr},  // a minus sign ends the index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    index = HelpIndex{};
    term.screens.clear();
    term.Key(' ');
    Load(Write(Crlf({"##1:3,3,3,3", "text", c.header, "##4:4,4,4,4", "more"})));
    EXPECT_EQ(index.entries[1].height, 3);  // read before the bad header: kept
    EXPECT_EQ(index.entries[4].height, 0);  // after it: not read
    if (c.message != nullptr) {
      EXPECT_TRUE(term.Showed(Cp857ToUtf8(c.message)));
    } else {
      EXPECT_TRUE(term.screens.empty());
    }
    term.keys.clear();
  }
}

TEST_F(HelpTest, MissingFileLeavesTheIndexEmptyWithoutAWord) {
  ASSERT_TRUE(Load((dir / "none.yrd").string()));
  ASSERT_TRUE(Load(""));
  for (const HelpEntry& e : index.entries) {
    EXPECT_EQ(e.height, 0);
    EXPECT_EQ(e.pos, 0);
  }
}

// A section of n numbered lines in a window of 4 rows at row 3, column 10.
std::string NumberedSection(int n) {
  std::vector<std::string> lines{"##0:3,10,4,20"};
  for (int i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i));
  lines.push_back("##1:1,1,1,1");
  lines.push_back("other");
  return Crlf(lines);
}

TEST_F(HelpTest, PagingStopsAtTheSectionsEnds) {
  ASSERT_TRUE(Load(Write(NumberedSection(10))));
  // PgUp on the first page, PgDn twice (the second stops with the last line on
  // the last row), then PgDn and Down at the end, Up, PgUp back to the top and
  // once more.
  term.Ext(scan::kPgUp).Ext(scan::kPgDn).Ext(scan::kPgDn).Ext(scan::kPgDn).Ext(scan::kDown);
  term.Ext(scan::kUp).Ext(scan::kPgUp).Ext(scan::kPgUp).Ext(scan::kPgUp).Key(27);
  EXPECT_EQ(Show(0), -1);
  // The first text row (row 4) of each page shown.
  std::vector<std::string> tops;
  for (size_t n = 0; n < term.screens.size(); ++n) tops.push_back(term.RowOf(n, 4, 11, 7));
  const std::vector<std::string> expected = {"line 0 ", "line 0 ", "line 4 ", "line 6 ",
                                             "line 6 ", "line 6 ", "line 5 ", "line 1 ",
                                             "line 0 ", "line 0 "};
  EXPECT_EQ(tops, expected);
  // The last page ends on the last line: no blank row below it.
  EXPECT_EQ(term.RowOf(3, 7, 11, 7), "line 9 ");
}

TEST_F(HelpTest, PgDnFromAPageEndingOnTheLastLineMovesNoFurther) {
  ASSERT_TRUE(Load(Write(NumberedSection(8))));
  term.Ext(scan::kPgDn).Ext(scan::kPgDn);
  EXPECT_EQ(Show(0), -1);
  ASSERT_EQ(term.screens.size(), 3u);
  EXPECT_EQ(term.RowOf(2, 4, 11, 7), "line 4 ");
  EXPECT_EQ(term.RowOf(2, 7, 11, 7), "line 7 ");
}

TEST_F(HelpTest, ShortSectionShowsBlankRowsAndDoesNotScroll) {
  ASSERT_TRUE(Load(Write(NumberedSection(2))));
  term.Ext(scan::kDown).Ext(scan::kPgDn);
  EXPECT_EQ(Show(0), -1);
  EXPECT_EQ(Row(4, 11, 20), "line 0              ");
  EXPECT_EQ(Row(5, 11, 20), "line 1              ");
  EXPECT_EQ(Row(6, 11, 20), std::string(20, ' '));
  EXPECT_EQ(Row(7, 11, 20), std::string(20, ' '));
  // The frame: top at row 3, column 10, 20 columns inside, titled, shadowed.
  EXPECT_EQ(Row(3, 10, 1), "╔");
  EXPECT_EQ(Row(3, 31, 1), "╗");
  EXPECT_EQ(Row(8, 10, 1), "╚");
  EXPECT_NE(Row(3, 10, 22).find(" YARDIM "), std::string::npos);
  EXPECT_EQ(h.Attr(3, 10), 0x3F);
  EXPECT_EQ(h.Attr(4, 11), 0x30);
  EXPECT_EQ(h.Attr(7, 30), 0x30);
  EXPECT_EQ(h.Attr(9, 33), kShadowAttr);
}

TEST(HelpPage, TabsAdvanceToTheNextMultipleOfFourAndLongLinesAreCut) {
  Harness h;
  Screen& s = h.wb->kit.screen;
  const std::string text = "\r\n\tA\r\nab\tC\r\nabcd\tE\r\n0123456789ABCDEFGHIJKL\r\n##";
  HelpPage page{text};
  const HelpEntry e{0, 0, 5, 12, 0};
  EXPECT_EQ(DrawHelpPage(s, e, page, 0), 0);
  EXPECT_EQ(h.Row(1, 1, 12), "    A       ");
  EXPECT_EQ(h.Row(2, 1, 12), "ab  C       ");
  EXPECT_EQ(h.Row(3, 1, 12), "abcd    E   ");
  EXPECT_EQ(h.Row(4, 1, 13), "0123456789AB║");
  EXPECT_EQ(h.Row(5, 1, 12), std::string(12, ' '));
  EXPECT_TRUE(page.endOnPage);
}

TEST(HelpPage, LfLineEndsWork) {
  Harness h;
  const std::string text = "5\nfirst\nsecond\n##";
  HelpPage page{text};
  const HelpEntry e{0, 0, 3, 10, 0};
  DrawHelpPage(h.wb->kit.screen, e, page, 1);
  EXPECT_EQ(h.Row(1, 1, 10), "second    ");
  EXPECT_TRUE(page.endOnPage);
}

TEST_F(HelpTest, ASectionIsShownUpToItsTwentyThousandthByte) {
  // 300 lines of 98 characters: line 203 holds the 20000th byte.
  std::vector<std::string> lines{"##0:0,0,4,40"};
  for (int i = 0; i < 300; ++i) {
    char head[16];
    std::snprintf(head, sizeof head, "%03d ", i);
    lines.push_back(head + std::string(94, 'x'));
  }
  ASSERT_TRUE(Load(Write(Crlf(lines))));
  // 2 bytes of the header's line end, then 100 bytes a line: line 199 ends at
  // byte 20002, so lines 0..198 are whole, line 199 has 98 bytes, and
  // nothing follows it.
  for (int i = 0; i < 49; ++i) term.Ext(scan::kPgDn);
  term.Ext(scan::kDown).Ext(scan::kDown).Ext(scan::kDown).Ext(scan::kDown);
  EXPECT_EQ(Show(0), -1);
  const size_t last = term.screens.size() - 1;
  EXPECT_EQ(term.RowOf(last, 1, 1, 4), "196 ");
  EXPECT_EQ(term.RowOf(last, 4, 1, 40), "199 " + std::string(36, 'x'));
}

TEST_F(HelpTest, AUtf8HelpFileIsShownInCodePage857) {
  // As the source form is kept: UTF-8 with LF line ends.
  ASSERT_TRUE(Load(Write("##0:0,0,2,30\nİzleme ekranı: ÇĞÖŞÜ\nçğöşü ıi\n##1:1,1,1,1\nx\n")));
  EXPECT_EQ(Show(0), -1);
  EXPECT_EQ(term.RowOf(0, 1, 1, 20), "İzleme ekranı: ÇĞÖŞÜ");
  EXPECT_EQ(term.RowOf(0, 2, 1, 8), "çğöşü ıi");
  // Code page 857 bytes that are no valid UTF-8 stay as they are.
  term.screens.clear();
  ASSERT_TRUE(Load(Write(Crlf({"##0:0,0,2,30", Cp("Yığın göstergesi"), "##-"}))));
  EXPECT_EQ(Show(0), -1);
  EXPECT_EQ(term.RowOf(0, 1, 1, 16), "Yığın göstergesi");
}

TEST_F(HelpTest, FailuresWhenF1IsPressed) {
  ASSERT_TRUE(Load(Write(NumberedSection(3))));
  index.path = (dir / "gone.yrd").string();
  term.Key(' ');
  EXPECT_EQ(Show(0), -1);
  EXPECT_TRUE(term.Showed(Cp857ToUtf8(text::kHelpFileMissing)));
  // A file that cannot be read (here a directory) is damaged.
  fs::create_directory(dir / "adir");
  index.path = (dir / "adir").string();
  term.screens.clear();
  term.Key(' ');
  EXPECT_EQ(Show(0), -1);
  EXPECT_TRUE(term.Showed(Cp857ToUtf8(text::kHelpFileDamaged)));
  EXPECT_FALSE(term.Showed("YARDIM"));
}

TEST_F(HelpTest, F1InsideTheViewerDoesNothingAndClosingRestoresScreenAndCursor) {
  ASSERT_TRUE(Load(Write(NumberedSection(3))));
  Screen& s = h.wb->kit.screen;
  PutText(s, 5, 12, "under the window", 0x17);
  SetCursor(s, 7, 9);
  const TextPage before = s.page;
  int nested = 0;
  h.wb->openHelp = [&](Workbench& wb, int c) {
    ++nested;
    ShowContextHelp(wb.kit, index, c);
  };
  term.Ext(scan::kF1).Key('a').Key(27).Key('z');
  EXPECT_EQ(h.Run([&](Workbench& wb) {
    ShowContextHelp(wb.kit, index, 0);
    EXPECT_EQ(ReadKey(wb.kit, kHelpEditor), 'z');
  }), -1);
  EXPECT_EQ(nested, 1);  // the viewer's own F1 asked with context -1
  ASSERT_EQ(term.screens.size(), 4u);
  EXPECT_EQ(term.screens[0], term.screens[1]);
  EXPECT_EQ(term.screens[1], term.screens[2]);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < TextPage::kCols; ++c) {
      ASSERT_TRUE(s.page.At(r, c) == before.At(r, c)) << r << "," << c;
    }
  }
  EXPECT_EQ(GetCursor(s).row, 7);
  EXPECT_EQ(GetCursor(s).col, 9);
}

TEST_F(HelpTest, FiftyLineModeKeepsTheRowsBelowTheTop25) {
  ASSERT_TRUE(Load(Write(NumberedSection(3))));
  Screen& s = h.wb->kit.screen;
  SetLineMode(s, 50);
  PutText(s, 40, 0, "row forty", 0x07);
  const TextPage before = s.page;
  term.Key(27);
  EXPECT_EQ(Show(0), -1);
  for (int r = 0; r < 50; ++r) {
    for (int c = 0; c < TextPage::kCols; ++c) {
      ASSERT_TRUE(s.page.At(r, c) == before.At(r, c)) << r << "," << c;
    }
  }
}

// ---------------------------------------------------------------------------
// Where the file is found.

TEST_F(HelpTest, FoundInTheCurrentDirectoryThenBesideTheInstalledProgram) {
  fs::create_directories(dir / "prefix/bin");
  fs::create_directories(dir / "prefix/share/tezgah");
  fs::create_directories(dir / "elsewhere");
  const std::string installed = (dir / "prefix/share/tezgah/TEZ.YRD").string();
  std::ofstream(installed) << "##0:1,1,1,1\r\n";
  const fs::path cwd = fs::current_path();
  fs::current_path(dir / "elsewhere");
  const std::string bin = (dir / "prefix/bin").string();
  EXPECT_EQ(FindDataFile("TEZ.YRD", bin), bin + "/../share/tezgah/TEZ.YRD");
  std::ofstream("TEZ.YRD") << "##0:2,2,2,2\r\n";
  EXPECT_EQ(FindDataFile("TEZ.YRD", bin), "TEZ.YRD");
  fs::remove("TEZ.YRD");
  fs::create_directory("TEZ.YRD");  // a directory of that name is passed over
  EXPECT_EQ(FindDataFile("TEZ.YRD", bin), bin + "/../share/tezgah/TEZ.YRD");
  EXPECT_EQ(FindDataFile("TEZ.YRD", (dir / "elsewhere").string()), "");
  fs::current_path(cwd);
}

// ---------------------------------------------------------------------------
// The shipped help file.

int DisplayWidth(const std::string& cp857Line) {
  int col = 0;
  for (char ch : cp857Line) col = ch == '\t' ? (col / 4 + 1) * 4 : col + 1;
  return col;
}

// Every help context (each screen, box and dialog) has its page in the file.
TEST_F(HelpTest, ShippedFileHasAPageForEveryContextInsideRows0To24) {
  const std::string path = ExecutableDirectory() + "/data/TEZ.YRD";
  const std::string bytes = FileContents(path);
  ASSERT_FALSE(bytes.empty()) << path;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
    }
  }
  ASSERT_TRUE(Load(path));
  for (int k = 0; k < HelpIndex::kSections; ++k) {
    SCOPED_TRACE("section " + std::to_string(k));
    const HelpEntry& e = index.entries[static_cast<size_t>(k)];
    ASSERT_GT(e.pos, 0);
    ASSERT_GT(e.height, 0);
    ASSERT_GT(e.width, 0);
    const bool shadow = e.width < 76;
    EXPECT_GE(e.row, 0);
    EXPECT_GE(e.col, 0);
    EXPECT_LE(e.row + e.height + 1 + (shadow ? 1 : 0), 24);
    EXPECT_LE(e.col + e.width + 1 + (shadow ? 2 : 0), 79);
    // Every text line fits the window; the section fits the buffer.
    const size_t start = static_cast<size_t>(e.pos) + 2;
    const size_t end = bytes.find("##", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(end - start, kHelpTextBytes);
    size_t p = start;
    while (p < end) {
      const size_t eol = bytes.find("\r\n", p);
      const std::string line = bytes.substr(p, eol - p);
      EXPECT_LE(DisplayWidth(line), e.width) << Cp857ToUtf8(line);
      p = eol + 2;
    }
    // And it opens: the window shows the section's first line.
    term.screens.clear();
    term.Key(27);
    EXPECT_EQ(Show(k), -1);
    ASSERT_EQ(term.screens.size(), 1u);
    const std::string first = bytes.substr(start, bytes.find("\r\n", start) - start);
    EXPECT_EQ(term.RowOf(0, e.row + 1, e.col + 1, static_cast<int>(first.size())),
              Cp857ToUtf8(first));
  }
  // The first page names both places of the example programs.
  const size_t about = static_cast<size_t>(index.entries[kHelpAbout].pos);
  const std::string aboutPage = bytes.substr(about, bytes.find("##", about) - about);
  EXPECT_NE(aboutPage.find("examples/"), std::string::npos);
  EXPECT_NE(aboutPage.find("share/doc/tezgah/examples"), std::string::npos);
}

// ---------------------------------------------------------------------------
// F1 on every screen: each reader passes its own context.

const std::vector<std::string> kLoop = {
    "         ORG   $4000",
    "BASLA    BRA   BASLA",
};

TEST(HelpContexts, F1OnEveryScreenAsksForThatScreensSection) {
  Harness h;
  std::vector<int> seen;
  h.wb->openHelp = [&](Workbench&, int c) { seen.push_back(c); };
  Core& core = h.wb->core;
  core.targetCpu = kCpuM6800;
  SourceText& t = core.text;
  for (size_t i = 0; i < kLoop.size(); ++i) {
    std::memset(t.Line(static_cast<int>(i)), ' ', kLineWidth);
    std::memcpy(t.Line(static_cast<int>(i)), kLoop[i].data(), kLoop[i].size());
  }
  t.lineCount = static_cast<int16_t>(kLoop.size());
  ScriptedTerminal& k = h.term;
  k.Ext(scan::kF1).Key(' ');                     // about box, then closed
  k.Ext(scan::kF1);                              // editor
  k.Ext(scan::kF10).Ext(scan::kF1).Key(27);      // menu
  k.Ext(scan::kAltI).Key('Y').Ext(scan::kF1).Key(27);  // stack address dialog
  k.Ext(scan::kF3).Ext(scan::kF1).Key(27);       // picker
  k.Ext(scan::kF8);                              // trace screen
  k.Ext(scan::kF1);                              // trace
  k.Key(9).Ext(scan::kF1);                       // registers
  k.Key(9).Ext(scan::kF1);                       // flags
  k.Key(9).Ext(scan::kF1);                       // stack
  k.Key(9).Ext(scan::kF1);                       // memory
  k.Key(9).Ext(scan::kF9).Ext(scan::kF1).Key(27);  // running, stopped with Esc
  k.Key(27);                                     // back to the editor
  EXPECT_EQ(h.Run([](Workbench& wb) { RunEditor(wb); }), -1);
  const std::vector<int> expected = {kHelpAbout,     kHelpEditor, kHelpMenu,  kHelpStackAddress,
                                     kHelpPicker,    kHelpTrace,  kHelpRegisters, kHelpFlags,
                                     kHelpStack,     kHelpMemory, kHelpRunning};
  EXPECT_EQ(seen, expected);
}

// Every box and dialog that waits for a key answers F1 with its own page and
// goes on waiting: the compile result, the save question, the disk-error box,
// a message box and the trace screen's dialogs.
TEST(HelpContexts, F1InEveryBoxAndDialogAsksForItsOwnPage) {
  Harness h;
  std::vector<int> seen;
  h.wb->openHelp = [&](Workbench&, int c) { seen.push_back(c); };
  h.wb->showAboutAtStart = false;
  Core& core = h.wb->core;
  core.targetCpu = kCpuM6800;
  SourceText& t = core.text;
  for (size_t i = 0; i < kLoop.size(); ++i) {
    std::memset(t.Line(static_cast<int>(i)), ' ', kLineWidth);
    std::memcpy(t.Line(static_cast<int>(i)), kLoop[i].data(), kLoop[i].size());
  }
  t.lineCount = static_cast<int16_t>(kLoop.size());
  t.textModified = true;
  core.file.fsPath = "/nonexistent-tezgah-dir/prog.m68";
  core.file.path = core.file.fsPath;
  ScriptedTerminal& k = h.term;
  k.Ext(scan::kF9).Ext(scan::kF1).Key(27);       // compile result
  k.Ext(scan::kAltX).Ext(scan::kF1).Key(27);     // save question, cancelled
  k.Ext(scan::kF2).Ext(scan::kF1).Key('4');      // disk-error box
  k.Ext(scan::kF1).Key(' ');                     // the message after it
  k.Ext(scan::kF8);                              // trace screen
  k.Ext(scan::kCtrlF5).Ext(scan::kF1).Key(27);   // breakpoint address
  k.Ext(scan::kAltS).Ext(scan::kF1).Type("NOSUCH").Key(13);  // add watch: symbol
  k.Ext(scan::kF1).Key('1').Key(13);             // add watch: byte count
  k.Ext(scan::kF1).Key(' ');                     // "Tanımsız sembol!"
  k.Key(9).Key(9).Key(9).Key(9);                 // to the memory window
  k.Key(7).Ext(scan::kF1).Key(27);               // go to address
  k.Key(' ').Ext(scan::kF1).Key(27);             // new value
  EXPECT_EQ(h.Run([](Workbench& wb) { RunEditor(wb); }), -1);
  const std::vector<int> expected = {kHelpCompileResult, kHelpQuestion,  kHelpDeviceError,
                                     kHelpMessage,       kHelpBreakpointAddress,
                                     kHelpAddWatch,      kHelpAddWatch,  kHelpMessage,
                                     kHelpGoToAddress,   kHelpNewValue};
  EXPECT_EQ(seen, expected);
}

TEST(HelpContexts, F1InTheErrorDisplay) {
  Harness h;
  std::vector<int> seen;
  h.wb->openHelp = [&](Workbench&, int c) { seen.push_back(c); };
  h.wb->showAboutAtStart = false;
  h.wb->core.targetCpu = kCpuM6800;
  h.term.Type("         NOSUCH").Ext(scan::kF9).Key(' ').Ext(scan::kF1);
  EXPECT_EQ(h.Run([](Workbench& wb) { RunEditor(wb); }), -1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), kHelpErrors);
}

}  // namespace
}  // namespace tz
