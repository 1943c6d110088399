// The file and directory picker on a temporary directory tree.
#include "help/picker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/harness.h"
#include "text/texts.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// A tree in a temporary directory, made current for the test.
class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // literal.
    char tmpl[] = "/tmp/tezgah-pick-XXXXXX";
    root_ = mkdtemp(tmpl);
    before_ = fs::current_path();
    // Directories come first because SUB/inner.z80 needs its parent. The names mix upper and lower
    // case, hidden entries, a missing extension and a name too long for its cell.
    for (const char* dir : {"SUB", "sub2", ".hidden"}) fs::create_directory(root_ / dir);
    for (const char* file : {"a.z80", "B.Z80", "c.m68", "noext", ".dotfile",
                             "a-very-long-file-name.z80", "SUB/inner.z80"}) {
      std::ofstream(root_ / file) << "x\n";
    }
    fs::current_path(root_);
  }
  // Leaves the tree before deleting it, so the process is not left in a removed directory.
  void TearDown() override {
    fs::current_path(before_);
    fs::remove_all(root_);
  }
  std::string Root() const { return root_.string(); }

  // Returns 0 for a chosen file and -1 for Esc. The starting value -2 survives when the script
  // runs out before PickFile returns, which tells a test that the dialog was still open.
  int Pick(Harness& h, std::string& path, bool save = false) {
    int result = -2;
    h.Run([&](Workbench& wb) { result = PickFile(wb.kit, wb.picker, text::kPickLoadTitle, path, save); });
    return result;
  }

  fs::path root_, before_;
};

// Marks directories with a slash, so one comparison checks both the order and the kind of each
// entry.
std::vector<std::string> Names(const std::vector<FileListEntry>& list) {
  std::vector<std::string> v;
  for (const auto& e : list) v.push_back(e.name + (e.isDirectory ? "/" : ""));
  return v;
}

TEST_F(PickerTest, ListsDirectoriesFirstThenMatchingFilesInByteOrder) {
  std::vector<FileListEntry> list;
  ASSERT_TRUE(ReadFileList(Root(), "*.*", false, list));
  // Byte order puts capitals before small letters, so B.Z80 precedes a.z80, and '-' before '.', so
  // the long name precedes a.z80 too. Names with a leading dot are left out, except the parent
  // entry. "*.*" also takes noext, which has no dot.
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"../", "SUB/", "sub2/", "B.Z80", "a-very-long-file-name.z80",
                                      "a.z80", "c.m68", "noext"}));
  ASSERT_TRUE(ReadFileList(Root(), "*.z80", false, list));
  // The mask ignores case and applies to files; directories stay listed so that the user can still
  // walk.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"../", "SUB/", "sub2/", "B.Z80",
                                                   "a-very-long-file-name.z80", "a.z80"}));
  ASSERT_TRUE(ReadFileList(Root(), "?.M68", false, list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"../", "SUB/", "sub2/", "c.m68"}));
  ASSERT_TRUE(ReadFileList(Root(), "*.*", true, list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"../", "SUB/", "sub2/"}));
  EXPECT_FALSE(ReadFileList(Root() + "/none", "*.*", false, list));
}

TEST_F(PickerTest, DrawsTheDialogWithCutLongNames) {
  Harness h;
  std::string path;
  EXPECT_EQ(Pick(h, path), -2);  // the script ends inside the dialog
  EXPECT_NE(h.Row(4).find(" Yüklenecek Dosya "), std::string::npos);
  EXPECT_EQ(h.Row(6, 12, 12), "Dosya adı : ");
  EXPECT_EQ(h.Row(6, 25, 10), ".. (dizin)");
  EXPECT_EQ(h.Row(8, 12, 12), "Gösterilen: ");
  const std::string shown = Root() + "/*.*";
  EXPECT_EQ(h.Row(8, 25, static_cast<int>(shown.size())), shown);
  EXPECT_EQ(h.Row(10, 11, 14), " ..           ");
  EXPECT_EQ(h.Row(11, 11, 14), " SUB          ");
  // Entry i of the first column is on row 10 + i, so this is entry 4. A cell is a blank and 13
  // characters; a longer name keeps 12 and ends in '~'.
  EXPECT_EQ(h.Row(14, 11, 14), " a-very-long-~");
  EXPECT_EQ(h.Row(9, 25, 1), "┬");
  // Junctions with the double frame (shown with their box-drawing glyphs).
  EXPECT_EQ(h.Ch(20, 40), 0xCF);
  EXPECT_EQ(h.Ch(9, 10), 0xC7);
  // In code page 857 the byte 0xC7 is a letter, so the cell's box flag has to say that a line
  // glyph is meant.
  EXPECT_TRUE(h.wb->kit.screen.page.At(9, 10).box);
  const Palette& p = h.wb->kit.screen.pal;
  EXPECT_EQ(h.Attr(10, 11), p.PickerCursor);
  EXPECT_EQ(h.Attr(11, 11), p.PickerList);
  EXPECT_EQ(h.Attr(6, 24), p.PickerField);
}

TEST_F(PickerTest, EnterWalksIntoADirectoryAndEscRestoresTheStart) {
  Harness h;
  h.term.Ext(scan::kDown).Key(13);  // SUB
  std::string path;
  Pick(h, path);
  const std::string shown = Root() + "/SUB/*.*";
  EXPECT_EQ(h.Row(8, 25, static_cast<int>(shown.size())), shown);
  EXPECT_EQ(h.Row(11, 11, 10), " inner.z80");
  Harness h2;
  // The cursor starts at the top again inside SUB, so one Down reaches inner.z80. The script also
  // counts on starting from the root, although the previous one ran out inside SUB.
  h2.term.Ext(scan::kDown).Key(13).Ext(scan::kDown).Key(13);
  EXPECT_EQ(Pick(h2, path), 0);
  EXPECT_EQ(path, Root() + "/SUB/inner.z80");
  EXPECT_EQ(fs::current_path(), root_);
  Harness h3;
  h3.term.Ext(scan::kDown).Key(13).Key(27);
  EXPECT_EQ(Pick(h3, path), -1);
  EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(PickerTest, TypedMaskListsMatchingFilesAndStays) {
  Harness h;
  h.term.Type("*.Z80").Key(13);
  std::string path;
  Pick(h, path);
  // The mask is kept in wb.picker and not in the dialog, so it lasts as long as the workbench.
  EXPECT_EQ(h.wb->picker.fileMask, "*.Z80");
  EXPECT_EQ(h.Row(13, 11, 6), " B.Z80");
  EXPECT_EQ(h.Row(15, 11, 6), " a.z80");
  EXPECT_EQ(h.Row(16, 11, 6), "      ");
  // A later dialog keeps the mask.
  h.term.Key(27);
  Pick(h, path);
  EXPECT_EQ(h.Row(15, 11, 6), " a.z80");
}

TEST_F(PickerTest, TypedNamesAndPaths) {
  struct Case {
    const char* typed;
    std::string expected;
  };
  // "~" is expanded from HOME, so HOME has to point into the tree for the "~/c.m68" case.
  setenv("HOME", Root().c_str(), 1);
  // Results are absolute and normalised: a backslash counts as a separator, and "sub2/.." cancels
  // out. new.z80 does not exist, yet it is returned, because loading does not check for the file
  // here.
  const Case cases[] = {
      {"a.z80", Root() + "/a.z80"},
      {"SUB/inner.z80", Root() + "/SUB/inner.z80"},
      {"SUB\\inner.z80", Root() + "/SUB/inner.z80"},
      {"~/c.m68", Root() + "/c.m68"},
      {"sub2/../noext", Root() + "/noext"},
      {"new.z80", Root() + "/new.z80"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.term.Type(c.typed).Key(13);
    std::string path;
    EXPECT_EQ(Pick(h, path), 0) << c.typed;
    EXPECT_EQ(path, c.expected) << c.typed;
    EXPECT_EQ(fs::current_path(), root_);
  }
  // An absolute path typed after walking elsewhere.
  Harness h;
  h.term.Ext(scan::kDown).Key(13).Type(Root() + "/a.z80").Key(13);
  std::string path;
  EXPECT_EQ(Pick(h, path), 0);
  EXPECT_EQ(path, Root() + "/a.z80");
}

TEST_F(PickerTest, EnterOnAnEmptyTypedNameGoesBackToTheList) {
  for (const char* typed : {"", "   "}) {
    Harness h;
    h.term.Type(typed).Key(13);
    std::string path;
    // A name of blanks must not come back as a path to save to: -2 shows that the dialog is still
    // open.
    EXPECT_EQ(Pick(h, path, true), -2) << '"' << typed << '"';
    EXPECT_EQ(h.Row(6, 25, 10), ".. (dizin)") << '"' << typed << '"';
  }
}

TEST_F(PickerTest, TypedDirectoryIsEnteredAndAMissingOneIsReported) {
  Harness h;
  h.term.Type("SUB/").Key(13);
  std::string path;
  Pick(h, path);
  // The root's length varies with the temporary name, so the check starts just after it.
  EXPECT_EQ(h.Row(8, 25 + static_cast<int>(Root().size()), 8), "/SUB/*.*");
  EXPECT_EQ(h.Row(6, 25, 10), ".. (dizin)");  // back in list mode
  Harness bad;
  bad.term.Type("NOSUCH/X.Z80").Key(13);
  Pick(bad, path);
  bool shown = false;
  // Searches the whole screen, so the test does not depend on where the message box is placed.
  for (int r = 0; r < 25; ++r)
    shown |= bad.Row(r).find("Bu isimde dizin yok!") != std::string::npos;
  EXPECT_TRUE(shown);
  Harness named;  // a directory's name without a slash enters it too
  named.term.Type("sub2").Key(13);
  Pick(named, path);
  EXPECT_EQ(named.Row(8, 25 + static_cast<int>(Root().size()), 9), "/sub2/*.*");
}

TEST_F(PickerTest, OverwriteQuestionWithTheSaveFlag) {
  Harness h;  // x: asked again; H: back to the dialog; Esc
  h.term.Type("a.z80").Key(13).Type("x").Type("h").Key(27);
  std::string path;
  EXPECT_EQ(Pick(h, path, true), -1);
  Harness yes;
  yes.term.Type("a.z80").Key(13).Type("e");
  EXPECT_EQ(Pick(yes, path, true), 0);
  EXPECT_EQ(path, Root() + "/a.z80");
  Harness fresh;  // a new name is not asked about
  fresh.term.Type("fresh.z80").Key(13);
  // The script has no answer in it, so a question here would give -2 instead of 0.
  EXPECT_EQ(Pick(fresh, path, true), 0);
  Harness shown;
  shown.term.Type("a.z80").Key(13);
  Pick(shown, path, true);
  EXPECT_NE(shown.Row(11).find("Bu isimde mevcut dosyanın üzerine yazılsın mı? (E/H)"),
            std::string::npos);
}

TEST_F(PickerTest, NavigationStopsAtTheEndAndPagesOnlyWithEntriesLeft) {
  // Counting from 100 keeps the numbers at three digits, so byte order is also number order.
  for (int i = 0; i < 42; ++i) std::ofstream(root_ / ("f" + std::to_string(100 + i))) << "";
  // 3 directories + 5 files + 42 = 50 entries: the last is index 49.
  Harness h;
  for (int i = 0; i < 60; ++i) h.term.Ext(scan::kDown);
  h.term.Key(13);
  std::string path;
  EXPECT_EQ(Pick(h, path), 0);
  EXPECT_EQ(path, Root() + "/noext");  // byte order: "f1xx" before "noext"
  Harness right;  // Right from column 3 moves the page by 10 while entries remain
  // Columns hold 10 entries and a page has four. Three Rights go from entry 0 to 30, the fourth
  // scrolls the page to start at 10 with the cursor on 40, and the rest do nothing, as there is no
  // entry 50.
  for (int i = 0; i < 6; ++i) right.term.Ext(scan::kRight);
  Pick(right, path);
  // f100 is entry 7, after three directories and four files, so entry 10 is f103.
  EXPECT_EQ(right.Row(10, 11, 5), " f103");                          // entry 10 leads the page
  EXPECT_EQ(right.Attr(10, 56), right.wb->kit.screen.pal.PickerCursor);  // entry 40
  Harness up;  // Up at the very first entry does nothing; Home returns there
  up.term.Ext(scan::kUp).Ext(scan::kRight).Ext(scan::kHome);
  Pick(up, path);
  EXPECT_EQ(up.Row(10, 11, 3), " ..");
  EXPECT_EQ(up.Attr(10, 11), up.wb->kit.screen.pal.PickerCursor);
  // Right had moved the cursor to the second column, at 26; the list colour there shows that Home
  // took it away.
  EXPECT_EQ(up.Attr(10, 26), up.wb->kit.screen.pal.PickerList);
}

TEST_F(PickerTest, DirectoryModeKeepsTheDirectoryReached) {
  Harness h;
  h.wb->picker.directoryMode = true;
  h.term.Ext(scan::kDown).Key(13).Key(27);
  std::string path;
  EXPECT_EQ(Pick(h, path), -1);
  // Esc still returns -1 but does not go back to the start, unlike in file mode.
  EXPECT_EQ(fs::current_path(), root_ / "SUB");
  // The second dialog expects to list the root, so the directory kept by the first has to be
  // undone.
  fs::current_path(root_);
  Harness list;
  list.wb->picker.directoryMode = true;
  Pick(list, path);
  EXPECT_EQ(list.Row(6, 12, 12), "Dizin adı : ");
  EXPECT_EQ(list.Row(6, 25, 4), "..  ");
  EXPECT_EQ(list.Row(8, 25, static_cast<int>(Root().size()) + 1), Root() + " ");
  // Row 13 is entry 3, the place of the first file in file mode; the three directories end on row
  // 12.
  EXPECT_EQ(list.Row(13, 11, 3), "   ");  // no files
}

}  // namespace
}  // namespace tz
