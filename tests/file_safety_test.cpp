// No work lost, no file harmed: recovery files, saving under faults and
// hostile files (links, read-only files, full file systems, FIFOs), every
// output of the listing and the batch modes, and the picker's directories.
// Each test works in a directory of its own and makes its faults itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/compile.h"
#include "core/core.h"
#include "core/listing.h"
#include "core/machine_state.h"
#include "cli/batch.h"
#include "cli/batch_run.h"
#include "core/source_file.h"
#include "editor/source_file_ui.h"
#include "help/picker.h"
#include "platform/posix.h"
#include "app/editor_screen.h"
#include "targets/registry.h"
#include "tests/support/harness.h"
#include "tests/support/test_files.h"
#include "text/texts.h"
#include "tests/support/command_line.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// By default the superuser passes permission checks, so a case that relies on a mode bit to cause
// a refusal proves nothing when run as root. Such cases ask this and skip themselves.
bool IsRoot() {
  return geteuid() == 0;
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// this returns and later code may stat or read it. An existing file is truncated in place and
// keeps its inode and links. A failed open or write isn't reported, so the directory must exist
// and be writable.
void Spit(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Looks at the name itself and not at what a link points to, because of lstat. The mask drops the
// file type and leaves the permission, set-id and sticky bits, so a plain private file gives 0600.
// If lstat fails the zeroed struct gives 0.
uint32_t ModeOf(const fs::path& p) {
  struct stat st {};
  lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// Follows links, unlike ModeOf. Two names are the same file when their numbers are equal, but a
// missing file gives 0, so comparing two missing names would also succeed.
ino_t InodeOf(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_ino;
}

// Counts one level only, without "." and "..", but with hidden names, so a leftover temporary file
// raises the count whatever it is called. Throws if the directory can't be opened.
size_t EntriesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Sets an environment variable for the scope of the object.
class ScopedEnv {
 public:
  // The name is kept as a pointer, not copied, so it must outlive the object; the callers pass
  // literals.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // had_ tells a variable that was unset from one that was set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that didn't exist before is removed again and not left empty, since programs may
    // treat the two differently.
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Makes dir the current directory for the scope of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
  ~ScopedCwd() { fs::current_path(before_); }

 private:
  fs::path before_;
};

// The members are public because the lambdas in the case tables reach them through a FileSafety
// reference, and because tests with several cases call TearDown and SetUp themselves to get a new
// directory for each case. The calls still pair up with the framework's own: the first TearDown
// removes the directory it made, and its last TearDown removes the one from the final SetUp.
class FileSafety : public ::testing::Test {
 public:
  void SetUp() override { dir_ = MakeTestDirectory("tezgah_safety_"); }
  void TearDown() override {
    std::error_code ec;
    // Some cases leave directories with mode 0 or 0555, which would stop remove_all from emptying
    // them. The body restores each directory's owner bits before the iterator steps into it, so
    // closed directories can be entered on the same pass.
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec)) {
      // is_directory follows links, so links are ruled out separately; otherwise the permissions
      // of a directory outside the test's own could be changed.
      if (e.is_directory() && !e.is_symlink()) {
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path P(const std::string& name) const { return dir_ / name; }
  fs::path dir_;
};

void ModifiedText(Core& core, const std::string& fsPath, const char* line) {
  core.file.fsPath = fsPath;
  std::memcpy(core.text.Line(0), line, std::strlen(line));
  core.text.textModified = true;
}

// --- Recovery files --------------------------------------------------------------

TEST_F(FileSafety, RecoveryFilesAreFreshNeverThroughALinkAndAlwaysSomewhere) {
  // The loop calls arrange first, then writes the recovery file, then compares with expected and
  // runs check. An empty check is skipped. All three get the fixture as an argument because the
  // directory is replaced for each case.
  struct Case {
    const char* what;
    std::function<std::string(FileSafety&)> arrange;  // returns the source path
    std::function<fs::path(FileSafety&)> expected;    // where the text must go
    std::function<void(FileSafety&)> check;           // what else must hold
  };
  // 255 bytes is the longest file name common Linux file systems take, so adding any suffix to
  // this one would make the creation fail.
  const std::string longName(255, 'n');
  const Case cases[] = {
      {"a second crash takes the next free name",
       [](FileSafety& t) {
         // The plain recovery name is already taken by an earlier crash, so the new text has to go
         // to the name ending in ".1" and the earlier one must survive.
         Spit(t.P("prog.z80.kurtarma"), "FIRST\n");
         return t.P("prog.z80").string();
       },
       [](FileSafety& t) { return t.P("prog.z80.kurtarma.1"); },
       [](FileSafety& t) { EXPECT_EQ(FileContents(t.P("prog.z80.kurtarma")), "FIRST\n"); }},
      {"a planted link is not followed and its target not touched",
       [](FileSafety& t) {
         Spit(t.P("victim"), "PRECIOUS\n");
         // Opening the recovery name in the ordinary way would follow the link and truncate the
         // victim. The name has to count as taken, with the link itself left in place.
         fs::create_symlink(t.P("victim"), t.P("prog.z80.kurtarma"));
         return t.P("prog.z80").string();
       },
       [](FileSafety& t) { return t.P("prog.z80.kurtarma.1"); },
       [](FileSafety& t) {
         EXPECT_EQ(FileContents(t.P("victim")), "PRECIOUS\n");
         EXPECT_TRUE(fs::is_symlink(t.P("prog.z80.kurtarma")));
       }},
      {"a dangling planted link is not followed either",
       [](FileSafety& t) {
         // A check that follows links would call this name free, and creating the file through it
         // would make "made-by-link". The name must count as taken even though its target doesn't
         // exist.
         fs::create_symlink(t.P("made-by-link"), t.P("prog.z80.kurtarma"));
         return t.P("prog.z80").string();
       },
       [](FileSafety& t) { return t.P("prog.z80.kurtarma.1"); },
       [](FileSafety& t) { EXPECT_FALSE(fs::exists(t.P("made-by-link"))); }},
      {"a 255-byte name is cut to leave room for the suffix",
       [longName](FileSafety& t) { return t.P(longName).string(); },
       [longName](FileSafety& t) {
         // ".kurtarma" is 9 bytes, so the first 246 bytes of the name stay and 246 + 9 gives
         // exactly 255 again.
         return t.P(longName.substr(0, 255 - std::strlen(".kurtarma")) + ".kurtarma");
       },
       nullptr},
      {"source directory, current directory and home gone: $TMPDIR",
       [](FileSafety& t) {
         fs::create_directory(t.P("tmp"));
         fs::create_directory(t.P("cwd"));
         fs::current_path(t.P("cwd"));
         // Linux lets a process remove the directory it stands in; after that, relative names
         // can't be created there. Together with the "gone" directory, which is never made, and
         // the missing home, this leaves $TMPDIR as the one usable place.
         fs::remove(t.P("cwd"));  // the current directory is deleted
         setenv("HOME", t.P("no-home").c_str(), 1);
         setenv("TMPDIR", t.P("tmp").c_str(), 1);
         return t.P("gone/prog.z80").string();
       },
       [](FileSafety& t) { return t.P("tmp/prog.z80.kurtarma"); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty directory: a recovery file from the case before would occupy the
    // plain name and shift the expected one to a numbered name.
    TearDown();
    SetUp();
    // Both variables point into the test directory, so a fallback can't write into the real home
    // or the shared temporary directory. They are restored at the end of each pass, which also
    // undoes the setenv calls made by arrange.
    ScopedEnv home("HOME", dir_.string());
    ScopedEnv tmp("TMPDIR", dir_.string());
    // Taken before arrange, because a case may delete the current directory and fs::current_path
    // would then throw.
    const fs::path before = fs::current_path();
    Core core;
    const std::string source = c.arrange(*this);
    ModifiedText(core, source, "UNSAVED");
    std::string written;
    const bool ok = WriteRecoveryFile(core, &written);
    // Goes back before the first assertion: ASSERT_TRUE returns from the test on failure and would
    // leave the following tests in a deleted directory.
    fs::current_path(before);
    ASSERT_TRUE(ok);
    EXPECT_EQ(written, c.expected(*this).string());
    // The first line records the full source path, which is how a recovery file stored away from
    // its source is matched to it later. The text follows with trailing blanks cut.
    EXPECT_EQ(FileContents(written), "* tezgah kurtarma, kaynak: " + source + "\nUNSAVED\n");
    // The text may be private, so only the owner may read it, whatever mode the source had.
    EXPECT_EQ(ModeOf(written), 0600u);
    if (c.check) c.check(*this);
  }
}

TEST_F(FileSafety, TheNewestRecoveryFileIsFoundForTheNotice) {
  // Neither directory is created, so these places hold no recovery files and both files below have
  // to land beside the source.
  ScopedEnv home("HOME", P("home").string());
  ScopedEnv tmp("TMPDIR", P("tmp").string());
  const std::string source = P("prog.m68").string();
  // Having no recovery file is an ordinary answer, given as an empty string, even when the source
  // itself doesn't exist.
  EXPECT_EQ(NewestRecoveryFile(source), "");
  Core core;
  ModifiedText(core, source, "ONE");
  std::string first, second;
  ASSERT_TRUE(WriteRecoveryFile(core, &first));
  // The first file still holds the plain name, so the second gets a different one; both stay on
  // disk for the comparison by time.
  ASSERT_TRUE(WriteRecoveryFile(core, &second));
  EXPECT_NE(first, second);
  EXPECT_EQ(NewestRecoveryFile(source), second);
  // The older one made newer by hand wins: newest by time, not by number.
  fs::last_write_time(first, fs::last_write_time(second) + std::chrono::seconds(5));
  EXPECT_EQ(NewestRecoveryFile(source), first);

  // Opening the file in the editor says so, naming it.
  Spit(source, "BASLA    NOP\n");
  Harness h;
  h.wb->showAboutAtStart = false;
  h.Run([&](Workbench& wb) { LoadSource(wb.Editor(), &source); });  // the script ends in the box
  // The message is looked for on one row just above the middle of the screen: a lastRow of 24, for
  // example, gives row 11. Moving the box or changing its height means changing this line.
  const std::string row = h.Row(h.wb->kit.screen.lastRow / 2 - 1);
  EXPECT_NE(row.find("Bu dosyanın kurtarma dosyası var: "), std::string::npos) << row;
  EXPECT_NE(row.find("prog.m68.kurtarma"), std::string::npos) << row;
}

// Recovery files elsewhere than beside the source are matched by the full path
// they record, never by the name alone; loading one gives the text it saved.
TEST_F(FileSafety, ARecoveryFileIsOfferedOnlyForTheSourceItWasWrittenFor) {
  ScopedEnv home("HOME", P("home").string());
  ScopedEnv tmp("TMPDIR", P("tmp").string());
  fs::create_directories(P("home"));
  fs::create_directories(P("a"));
  // Both sources have the same base name, so a recovery file in the home directory would fit
  // either by name. Only the recorded path can tell them apart. The "b" directory is never made,
  // as if the source had vanished since.
  const std::string a = P("a/prog.m68").string();
  const std::string b = P("b/prog.m68").string();
  const std::string inHome = P("home/prog.m68.kurtarma").string();
  Spit(inHome, "* tezgah kurtarma, kaynak: " + b + "\nFROM B\n");
  EXPECT_EQ(NewestRecoveryFile(a), "");
  EXPECT_EQ(NewestRecoveryFile(b), inHome);
  // One without the line (an older version's) counts only beside its source.
  Spit(inHome, "FROM SOMEWHERE\n");
  EXPECT_EQ(NewestRecoveryFile(a), "");
  // It has no recorded path either, but it lies beside the source, and there the name is enough.
  Spit(P("a/prog.m68.kurtarma"), "FROM A\n");
  EXPECT_EQ(NewestRecoveryFile(a), P("a/prog.m68.kurtarma").string());

  // Written and loaded back: the line is not part of the text.
  Core core;
  ModifiedText(core, a, "UNSAVED");
  std::string written;
  ASSERT_TRUE(WriteRecoveryFile(core, &written));
  // The file written now has to win over the one without a recorded path that already lies in the
  // same directory.
  EXPECT_EQ(NewestRecoveryFile(a), written);
  Harness h;
  h.wb->showAboutAtStart = false;
  h.Run([&](Workbench& wb) { LoadSource(wb.Editor(), &written); });
  // The file on disk has two lines, the recorded path and the text. A count of 1 shows that the
  // first was dropped on loading, so saving this text won't put it into the source.
  EXPECT_EQ(h.wb->core.text.lineCount, 1);
  EXPECT_EQ(std::string(h.wb->core.text.Line(0), 7), "UNSAVED");
}

// "1 - Programdan çık" in the disk box ends the program asking for the recovery
// file, which the program writes and names once the terminal is restored.
TEST_F(FileSafety, LeavingFromTheDiskErrorBoxAsksForTheRecoveryFile) {
  Harness h;
  h.wb->showAboutAtStart = false;
  // The directory "gone" is never made, so the save can't create its file and the error box opens,
  // where the queued "1" answers it.
  SetSourcePath(h.wb->core.file, P("gone/prog.exm").string());
  h.wb->core.text.textModified = true;
  h.term.Type("1");
  bool recovery = false;
  int code = 0;
  try {
    // The exit travels as an exception, which is caught here since no main loop runs. If nothing
    // is thrown, both variables keep their starting values and the checks below fail.
    SaveSource(h.wb->Editor());
  } catch (const ProgramExit& e) {
    recovery = e.saveRecovery;
    code = e.code;
  }
  EXPECT_TRUE(recovery);
  EXPECT_NE(code, 0);  // no orderly end: the text was not saved
  // An empty queue shows that the box really read the "1" and that the exit didn't come from
  // somewhere earlier.
  EXPECT_TRUE(h.term.keys.empty());
}

// --- Saving a source file ------------------------------------------------------------

TEST_F(FileSafety, SavingKeepsWhatTheFileIsAndRefusesWhatItMayNotWrite) {
  struct Case {
    const char* what;
    // A case is skipped unless the tests run as the kind of user it needs: changing a file's owner
    // takes root, while refusals by mode bits don't happen to root.
    bool needsRoot, needsNonRoot;
    std::function<fs::path(FileSafety&)> arrange;  // the path saved to
    FileWriteStatus status;
    std::function<void(FileSafety&, const fs::path&)> check;
  };
  const Case cases[] = {
      {"a read-only file of the user's own is refused and kept", false, true,
       [](FileSafety& t) {
         Spit(t.P("ro.z80"), "OLD\n");
         // The directory stays writable, so a rename over the file would succeed in spite of its
         // mode. The refusal has to come from looking at the file's own permissions.
         chmod(t.P("ro.z80").c_str(), 0444);
         return t.P("ro.z80");
       },
       FileWriteStatus::kOpenFailed,
       [](FileSafety&, const fs::path& p) {
         EXPECT_EQ(FileContents(p), "OLD\n");
         EXPECT_EQ(ModeOf(p), 0444u);
       }},
      {"a hard link stays one file with the other name", false, false,
       [](FileSafety& t) {
         Spit(t.P("a.z80"), "OLD\n");
         // Replacing the file by a rename would give "a" a new inode and leave "b" with the old
         // text. The new bytes have to go into the existing inode, which the check confirms
         // through both names.
         fs::create_hard_link(t.P("a.z80"), t.P("b.z80"));
         return t.P("a.z80");
       },
       FileWriteStatus::kWritten,
       [](FileSafety& t, const fs::path& p) {
         EXPECT_EQ(FileContents(t.P("b.z80")), "NEW TEXT\n");
         EXPECT_EQ(InodeOf(p), InodeOf(t.P("b.z80")));
       }},
      {"a dangling link gets its target made", false, false,
       [](FileSafety& t) {
         fs::create_directory(t.P("real"));
         // A relative target counts from the link's directory and not from the current one.
         // Resolving it against the wrong directory would put the file elsewhere or fail.
         fs::create_symlink("real/target.z80", t.P("link.z80"));
         return t.P("link.z80");
       },
       FileWriteStatus::kWritten,
       [](FileSafety& t, const fs::path& p) {
         EXPECT_TRUE(fs::is_symlink(p));
         EXPECT_EQ(FileContents(t.P("real/target.z80")), "NEW TEXT\n");
       }},
      {"a chain of links writes the last one's target", false, false,
       [](FileSafety& t) {
         Spit(t.P("end.z80"), "OLD\n");
         fs::create_symlink("end.z80", t.P("mid.z80"));
         // One link in the chain is relative and the other is not, so each step has to be resolved
         // on its own. Stopping after the first step would replace "mid" with a plain file.
         fs::create_symlink(t.P("mid.z80"), t.P("start.z80"));
         return t.P("start.z80");
       },
       FileWriteStatus::kWritten,
       [](FileSafety& t, const fs::path&) {
         EXPECT_TRUE(fs::is_symlink(t.P("mid.z80")));
         EXPECT_EQ(FileContents(t.P("end.z80")), "NEW TEXT\n");
       }},
      {"a writable file in a directory that takes no new name is written in place", false, true,
       [](FileSafety& t) {
         fs::create_directory(t.P("ro"));
         Spit(t.P("ro/prog.z80"), "OLD\n");
         // Mode 0555 forbids new names, so a temporary file and a rename are impossible here,
         // though the file itself may still be written.
         chmod(t.P("ro").c_str(), 0555);
         return t.P("ro/prog.z80");
       },
       FileWriteStatus::kWritten,
       [](FileSafety& t, const fs::path&) { EXPECT_EQ(EntriesIn(t.P("ro")), 1u); }},
      {"another user's file keeps its owner, group and mode", true, false,
       [](FileSafety& t) {
         Spit(t.P("theirs.z80"), "OLD\n");
         chown(t.P("theirs.z80").c_str(), 65534, 65534);
         // A new file made by root would belong to root and have a mode of its own. Owner, group
         // and mode all have to come through the save, or the other user could lose access to the
         // file.
         chmod(t.P("theirs.z80").c_str(), 0664);
         return t.P("theirs.z80");
       },
       FileWriteStatus::kWritten,
       [](FileSafety&, const fs::path& p) {
         struct stat st {};
         stat(p.c_str(), &st);
         EXPECT_EQ(st.st_uid, 65534u);
         EXPECT_EQ(st.st_gid, 65534u);
         EXPECT_EQ(st.st_mode & 07777, 0664u);
       }},
      {"a 255-byte name saves", false, false,
       [](FileSafety& t) {
         // 251 + 4 gives 255 bytes, the longest name. A temporary name made by adding something to
         // this one could not be created, so the save must not depend on that.
         const fs::path p = t.P(std::string(251, 'n') + ".z80");
         Spit(p, "OLD\n");
         return p;
       },
       FileWriteStatus::kWritten, nullptr},
      {"a FIFO is no file to save into, and is not waited for", false, false,
       [](FileSafety& t) {
         // Opening a FIFO for writing normally blocks until a reader comes, and none does here. A
         // save that waited would hang the whole test run.
         mkfifo(t.P("fifo.z80").c_str(), 0600);
         return t.P("fifo.z80");
       },
       FileWriteStatus::kOpenFailed, nullptr},
      {"a link to a device is no file to save into", false, false,
       [](FileSafety& t) {
         // /dev/full can be opened, but writes to it fail for lack of space. Expecting kOpenFailed
         // and not kWriteFailed shows that the device is turned down before a byte is written.
         fs::create_symlink("/dev/full", t.P("full.z80"));
         return t.P("full.z80");
       },
       FileWriteStatus::kOpenFailed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The skip comes before the directory is replaced, so a skipped case changes nothing.
    if ((c.needsRoot && !IsRoot()) || (c.needsNonRoot && IsRoot())) continue;
    TearDown();
    SetUp();
    const fs::path p = c.arrange(*this);
    EXPECT_EQ(WriteFileAtomic(p, "NEW TEXT\n", nullptr), c.status);
    if (c.status == FileWriteStatus::kWritten) {
      // Reading follows links, so this one check serves plain files, hard links and chains of
      // links alike.
      EXPECT_EQ(FileContents(p), "NEW TEXT\n");
    }
    if (c.check) c.check(*this, p);
  }
}

// Writes to files fail past this many bytes.
constexpr rlim_t kSmallFileLimit = 16;

TEST_F(FileSafety, AFullFileSystemLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    bool hardLink;  // a second name makes the save write in place
  };
  for (const Case& c : {Case{"through the rename", false}, Case{"in place", true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Spit(P("prog.m68"), "OLD\n");
    // With a second name the file can't be replaced by a rename without splitting the pair, so
    // this case has to bring the old bytes back after a failed write in place.
    if (c.hardLink) fs::create_hard_link(P("prog.m68"), P("other.m68"));
    FileWriteStatus status;
    // The limit of 16 bytes lies between the two texts: 1000 bytes can't be written, while the 4
    // bytes of "OLD\n" still fit when they have to be put back.
    WithFileSizeLimit(kSmallFileLimit, [&] {
      status = WriteFileAtomic(P("prog.m68"), std::string(1000, 'x'), nullptr);
    });
    EXPECT_EQ(status, FileWriteStatus::kWriteFailed);
    EXPECT_EQ(FileContents(P("prog.m68")), "OLD\n");
    EXPECT_EQ(EntriesIn(dir_), c.hardLink ? 2u : 1u);  // no temporary left behind
  }
}

// A scripted editor session: queue the keys on h.term, call h.Run with what the session should do,
// then look at the text and the screen. Keys have to be queued before Run, since the script ends
// when they are used up.
struct Editor {
  Harness h;
  Editor() { h.wb->showAboutAtStart = false; }
  Workbench& wb() { return *h.wb; }
  SourceText& text() { return h.wb->core.text; }
  // Searches rows 0 to 24 one at a time, so a message that wraps over two rows isn't found. After
  // Run it sees the last screen, which is how a box left open at the end of the script is checked.
  bool ScreenHas(const std::string& s) const {
    for (int r = 0; r <= 24; ++r) {
      if (h.Row(r).find(s) != std::string::npos) return true;
    }
    return false;
  }
};

// A line has a fixed width and no terminator, so the length is given. On an all-blank line
// find_last_not_of returns npos, and npos + 1 wraps to 0, which erases everything and gives an
// empty string.
std::string FirstLine(const SourceText& t) {
  std::string s(t.Line(0), kLineWidth);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Esc in the name box that the save question opened cancels the command: the
// text stays, still modified, and nothing ends or is replaced.
TEST_F(FileSafety, EscInTheNameBoxOfTheSaveQuestionGoesBackToTheText) {
  struct Case {
    const char* what;
    std::function<void(ScriptedTerminal&)> command;
  };
  const Case cases[] = {
      {"exit", [](ScriptedTerminal& t) { t.Ext(scan::kAltX); }},
      {"Yeni", [](ScriptedTerminal& t) { t.Ext(scan::kF10).Key(13); }},
      {"Yükle", [](ScriptedTerminal& t) { t.Ext(scan::kF3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e;
    e.h.term.Type("KEEP");
    c.command(e.h.term);
    // The "e" agrees to save. The text has no file name yet, so the name box opens, and key 27 is
    // the Esc that leaves it.
    e.h.term.Type("e").Key(27);
    EXPECT_EQ(e.h.Run([](Workbench& wb) { RunEditor(wb); }), -1);  // no exit
    EXPECT_TRUE(e.h.term.keys.empty());
    EXPECT_EQ(FirstLine(e.text()), "KEEP");
    EXPECT_TRUE(e.text().textModified);
    // The title of the load picker would show that the command went on after the cancelled save.
    EXPECT_FALSE(e.ScreenHas("Yüklenecek Dosya"));
  }
}

// A text that is not the whole file, or that shows some of its characters as
// "?", would lose them over its own file: saving there asks first, and H
// leaves the file as it was.
TEST_F(FileSafety, ATextLoadedPartlyOrWithUnshownCharactersAsksBeforeItReplacesItsFile) {
  struct Case {
    const char* what;
    // The file exactly as it lies on disk. The Ctrl-Z case splits its literal in two because \x1a
    // followed by "AF" would be read as one longer hex escape.
    std::string bytes;
    const char* warning;
    const char* question;
  };
  std::string many;
  for (int i = 0; i < 900; ++i) many += "L" + std::to_string(i) + "\n";
  const char* partly = "Dosya tam yüklenmemişti; yine de aynı isimle saklansın mı? (E/H)";
  const Case cases[] = {
      {"more than 839 lines", many, "Dosya tam yüklenemedi", partly},
      {"text after a Ctrl-Z", "A\r\n\x1a" "AFTER\r\n", "Dosya tam yüklenemedi", partly},
      {"characters code page 857 lacks", "* \xCE\xB1\xCE\xB2\xCE\xB3 \xF0\x9F\x98\x80\n",
       "Dosyadaki bazı karakterler gösterilemiyor",
       "Gösterilemeyen karakterler ? olarak yazılır; yine de saklansın mı? (E/H)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = P("part.z80").string();
    for (const char* answer : {"h", "e"}) {
      // Written again for each answer, because a run that answers "e" replaces the file.
      Spit(p, c.bytes);
      Editor e;
      // The load's warning is dismissed; an edit; F2 asks; the answer.
      e.h.term.Key(' ').Ext(scan::kEnd).Type("X").Ext(scan::kF2).Type(answer);
      e.h.Run([&](Workbench& wb) {
        LoadSource(wb.Editor(), &p);
        RunEditor(wb);
      });
      EXPECT_TRUE(e.h.term.keys.empty());
      // With "h" the bytes must be untouched; with "e" they must differ, if only by the typed X.
      // One comparison covers both answers, and the modified flag follows the same rule: it is
      // cleared only by a real save.
      EXPECT_EQ(FileContents(p) == c.bytes, answer[0] == 'h') << answer;
      EXPECT_EQ(e.text().textModified, answer[0] == 'h') << answer;
    }
    // Shown at load: the warning.
    Spit(p, c.bytes);
    Editor shown;
    shown.h.Run([&](Workbench& wb) { LoadSource(wb.Editor(), &p); });
    EXPECT_TRUE(shown.ScreenHas(c.warning));
    // The question itself.
    Editor asked;
    // No edit is made here, so the question must come even for an unmodified text. The script ends
    // right after F2, which leaves the question on the screen.
    asked.h.term.Key(' ').Ext(scan::kF2);
    asked.h.Run([&](Workbench& wb) {
      LoadSource(wb.Editor(), &p);
      RunEditor(wb);
    });
    EXPECT_TRUE(asked.ScreenHas(c.question));
  }
}

// Another program changed the file after it was loaded: the save asks. H (and
// Esc) leave the other program's text, E overwrites it, Y saves under a name
// chosen in the picker and leaves the file alone. After a save of its own
// the file is known again and the next save does not ask.
TEST_F(FileSafety, AFileChangedOnDiskSinceTheLoadIsOverwrittenOnlyAfterTheQuestion) {
  const std::string p = P("prog.m68").string();
  const std::string other = "* ANOTHER PROGRAM WROTE THIS\n";
  struct Case {
    const char* what;
    std::string answer;
    bool overwritten;
  };
  const Case cases[] = {
      {"no", "h", false},
      {"Esc", "\x1b", false},
      {"yes", "e", true},
      {"new name", "y" + P("copy.m68").string() + "\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spit(p, "OLD\n");
    // Only one case creates the copy, but removing it each time makes the exists check below
    // independent of the order of the cases. Removing a missing file is no error.
    fs::remove(P("copy.m68"));
    Editor e;
    e.h.term.Type("X").Ext(scan::kF2).Type(c.answer);
    e.h.Run([&](Workbench& wb) {
      LoadSource(wb.Editor(), &p);
      // The order matters: the load must see the old file and the save the new one. The other text
      // is also longer than "OLD\n", so the change shows in the size even if both writes get the
      // same time stamp.
      Spit(p, other);  // while the text is open
      RunEditor(wb);
    });
    EXPECT_TRUE(e.h.term.keys.empty());
    // The X goes in at the start of the first line, so "OLD" becomes "XOLD". In the other cases
    // the foreign text must be there byte for byte.
    EXPECT_EQ(FileContents(p), c.overwritten ? "XOLD\n" : other);
    const bool copied = c.answer[0] == 'y';
    EXPECT_EQ(fs::exists(P("copy.m68")), copied);
    if (copied) {
      EXPECT_EQ(FileContents(P("copy.m68")), "XOLD\n");
      // Saving under a new name moves the editor to that file, so the next save goes to the copy
      // and not back to the changed original.
      EXPECT_EQ(e.wb().core.file.fsPath, P("copy.m68").string());
    }
    EXPECT_EQ(e.text().textModified, !c.overwritten && !copied);
  }
  // The question on the screen; a save of the editor's own is not asked about.
  Spit(p, "OLD\n");
  Editor asked;
  asked.h.term.Ext(scan::kF2);
  asked.h.Run([&](Workbench& wb) {
    LoadSource(wb.Editor(), &p);
    Spit(p, other);
    RunEditor(wb);
  });
  EXPECT_TRUE(asked.ScreenHas("Dosya diskte değişmiş! Üzerine yaz (E), yeni isimle sakla (Y), vazgeç (H)"));
  Spit(p, "OLD\n");
  Editor twice;
  // After A the first F2 writes "AOLD"; B goes in behind the A and the second F2 writes "ABOLD".
  // If the second save asked, the keys would run out at the question and the file would stay at
  // "AOLD".
  twice.h.term.Type("A").Ext(scan::kF2).Type("B").Ext(scan::kF2);
  twice.h.Run([&](Workbench& wb) {
    LoadSource(wb.Editor(), &p);
    RunEditor(wb);
  });
  EXPECT_EQ(FileContents(p), "ABOLD\n");
  EXPECT_FALSE(twice.ScreenHas("diskte değişmiş"));
}

// --- Listings, S-records, machine states, dumps ----------------------------------------

class CaptureHooks : public CoreHooks {
 public:
  // Copies each message into a string, so nothing depends on how long the caller's buffer lives.
  // The other hooks keep their base class behaviour, on which a case below relies.
  void Message(const char* text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// Fills the whole text with blanks first, because lines are blank-padded and not terminated; a
// shorter line would otherwise show the tail of an older one. Each line must fit the line width,
// as memcpy doesn't check it.
void SetSource(Core& core, const std::vector<std::string>& lines) {
  core.text.bytes.fill(' ');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::memcpy(core.text.Line(static_cast<int>(i)), lines[i].data(), lines[i].size());
  }
  core.text.lineCount = static_cast<int16_t>(lines.size());
}

// The editor's outputs: "Diske derle" (the listing) and the trace screen's
// machine-state save.
TEST_F(FileSafety, EditorOutputsAreWrittenWholeOrNotAtAllAndNeverOverTheSource) {
  struct Case {
    const char* what;
    bool machineState;  // else the listing
    bool toSource;
    bool fullDisk;
    const char* message;  // null: written
  };
  // 100 bytes, well over the 16-byte limit of the full-disk cases, so the save fails part of the
  // way through.
  const std::string image(100, 'I');
  const Case cases[] = {
      {"a listing is written", false, false, false, nullptr},
      {"a listing over the file open in the editor is refused", false, true, false,
       text::kOutputIsSource},
      // The hooks' default answer to a failing write is cancel.
      {"a full disk keeps the earlier listing", false, false, true, text::kOperationCancelled},
      {"a machine state is written", true, false, false, nullptr},
      {"a machine state over the file open in the editor is refused", true, true, false,
       text::kOutputIsSource},
      {"a full disk keeps the earlier machine state", true, false, true, text::kCannotWriteFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Core core;
    AttachProcessors(core);
    CaptureHooks hooks;
    core.hooks = &hooks;
    core.targetCpu = kCpuM6800;
    SetSource(core, {"BASLA    NOP", "         NOP", "         RTS"});
    // The listing is written from the result of a compile, so this must come first and be free of
    // errors. It runs for the machine-state cases too, which keeps the setup the same.
    CompileSource(core);
    ASSERT_EQ(core.errors.count, 0);
    const fs::path source = P("prog.m68"), out = P("prog.out");
    // Both files are rewritten for every case, so the directory can be kept between cases and must
    // hold exactly these two names at the end of each.
    Spit(source, "BASLA    NOP\n         NOP\n         RTS\n");
    Spit(out, "EARLIER\n");
    core.file.fsPath = source.string();
    const fs::path target = c.toSource ? source : out;
    const std::string before = FileContents(target);
    bool opened = false;
    auto write = [&] {
      // The two functions report success in different ways, one with a result code and one with a
      // bool; both are reduced to a single flag.
      opened = c.machineState ? SaveMachineImage(core, target, image, nullptr) == FileResult::kOk
                              : WriteListingFile(core, target);
    };
    if (c.fullDisk) {
      WithFileSizeLimit(kSmallFileLimit, write);
    } else {
      write();
    }
    if (c.message == nullptr) {
      EXPECT_TRUE(opened);
      if (c.machineState) {
        EXPECT_EQ(FileContents(out), image);
      } else {
        EXPECT_NE(FileContents(out).find("SEMBOLLER:"), std::string::npos);
      }
      EXPECT_TRUE(hooks.messages.empty());
    } else {
      EXPECT_EQ(FileContents(target), before);
      // Exactly one message: a failure must be told, but not a second time by an outer layer.
      ASSERT_EQ(hooks.messages.size(), 1u);
      EXPECT_STREQ(hooks.messages[0].c_str(), c.message);
    }
    EXPECT_EQ(EntriesIn(dir_), 2u);  // no temporary left behind
  }
}

// Runs --run / --load-state with standard output at out.
CommandLineRun RunExecution(std::vector<std::string> args, std::FILE* out) {
  // The arguments are taken by value because argv needs writable strings. The program name goes in
  // before the pointers are collected, since inserting later could move the strings and leave the
  // pointers dangling.
  args.insert(args.begin(), "tezgah");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::FILE* err = std::tmpfile();
  CommandLineRun b;
  b.rc = RunBatchExecutionTo(static_cast<int>(argv.size()), argv.data(), out, err);
  // The stream was just written to, and C requires a repositioning before it is read. The rewind
  // also takes the reading back to the first message. The out stream stays with the caller and
  // isn't closed here.
  std::rewind(err);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, err)) > 0) b.err.append(buf, n);
  std::fclose(err);
  return b;
}

// A batch mode ended by a signal in the middle of a save leaves no temporary
// file behind (a child process takes the signal).
TEST_F(FileSafety, ASignalDuringABatchSaveRemovesItsTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The handlers must be in place before the temporary file exists, or a signal in between
      // would leave it behind.
      PrepareBatchSignals();
      std::string path;
      // The child leaves through _exit, so it doesn't run the parent's exit handlers or flush its
      // copied output buffers. Codes 3 and 4 tell a file that couldn't be made from a signal that
      // didn't end the process.
      if (CreateTemporaryFile(dir_.string(), path) < 0) _exit(3);
      raise(sig);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The process must die of the signal itself and not exit with a code after the clean-up, so
    // that a calling shell or script sees what ended it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(EntriesIn(dir_), 0u);
  }
}

TEST_F(FileSafety, BatchOutputsAndInputsAreCheckedAndNeverHarmAFile) {
  const std::string good = "BASLA    LDAA  #1\n         SWI\n";
  std::string many;
  for (int i = 0; i < 900; ++i) many += "         NOP\n";
  // Its S-records are longer than the file limit below, the error message is not.
  const std::string longer = "BASLA    NOP\n" + many.substr(0, 200 * 13);
  // The longer source has 201 NOPs, each at least one byte of code. S-records spell a byte as two
  // hex digits, so the output needs 402 characters or more and can't fit in 256.
  constexpr rlim_t kLimit = 256;
  struct Case {
    const char* what;
    std::function<std::vector<std::string>(FileSafety&)> arrange;
    // In these cases 2 stands for bad usage or a file that can't be used, and 1 for a source that
    // was read but isn't whole.
    int rc;
    std::string errHas;  // in the error output ("$" stands for the test directory)
    rlim_t fileLimit = 0;  // writes to files fail past this many bytes (0: no limit)
    std::function<void(FileSafety&)> check = nullptr;
  };
  const std::string notWhole = ": Dosya tam yüklenemedi: aynı isimle saklanırsa geri kalanı kaybolur!";
  const Case cases[] = {
      {"--listing -o the source is refused",
       [good](FileSafety& t) {
         Spit(t.P("p.m68"), good);
         return std::vector<std::string>{"--listing", t.P("p.m68"), "-o", t.P("p.m68")};
       },
       2, "tezgah: çıkış dosyası kaynak dosyanın kendisi / output file is the source file: ",
       0, [good](FileSafety& t) { EXPECT_EQ(FileContents(t.P("p.m68")), good); }},
      {"--srec -o a link to the source is refused",
       [good](FileSafety& t) {
         Spit(t.P("p.m68"), good);
         // The two paths differ as strings, so the check has to compare the files behind them.
         // Following the link blindly would replace the source with its own S-records.
         fs::create_symlink(t.P("p.m68"), t.P("link.s19"));
         return std::vector<std::string>{"--srec", t.P("p.m68"), "-o", t.P("link.s19")};
       },
       2, "output file is the source file", 0,
       [good](FileSafety& t) { EXPECT_EQ(FileContents(t.P("p.m68")), good); }},
      {"--srec on a full disk keeps the earlier file",
       [longer](FileSafety& t) {
         Spit(t.P("p.m68"), longer);
         Spit(t.P("p.s19"), "EARLIER\n");
         return std::vector<std::string>{"--srec", t.P("p.m68"), "-o", t.P("p.s19")};
       },
       2, "cannot write output file: ", kLimit,
       [](FileSafety& t) {
         EXPECT_EQ(FileContents(t.P("p.s19")), "EARLIER\n");
         EXPECT_EQ(EntriesIn(t.dir_), 2u);
       }},
      {"--check of more than 839 lines fails with the warning",
       [many](FileSafety& t) {
         Spit(t.P("big.m68"), many);
         return std::vector<std::string>{"--check", t.P("big.m68")};
       },
       1, "$/big.m68" + notWhole},
      {"--check of text after a Ctrl-Z fails with the warning",
       [good](FileSafety& t) {
         Spit(t.P("z.m68"), good + "\x1a" + "         BAD\n");
         return std::vector<std::string>{"--check", t.P("z.m68")};
       },
       1, "$/z.m68" + notWhole},
      {"--check of a FIFO is refused without waiting for a writer",
       [](FileSafety& t) {
         // Opening a FIFO for reading normally waits for a writer. None comes, so a check made
         // only after a plain open would hang the test.
         mkfifo(t.P("fifo.m68").c_str(), 0600);
         return std::vector<std::string>{"--check", t.P("fifo.m68")};
       },
       2, "normal dosya değil / not a regular file"},
      {"--check of a device is refused",
       [](FileSafety&) { return std::vector<std::string>{"--check", "/dev/zero"}; }, 2,
       "/dev/zero: normal dosya değil"},
      // An empty output name is bad usage, never standard output or nothing.
      {"--listing -o ''", [](FileSafety&) { return std::vector<std::string>{"--listing", "p.m68", "-o", ""}; },
       2, "dosya adı boş olamaz / file name must not be empty: -o"},
      {"--srec -o ''", [](FileSafety&) { return std::vector<std::string>{"--srec", "p.m68", "-o", ""}; },
       2, "file name must not be empty: -o"},
      {"--ihex -o ''", [](FileSafety&) { return std::vector<std::string>{"--ihex", "p.m68", "-o", ""}; },
       2, "file name must not be empty: -o"},
      {"--test -o ''",
       [](FileSafety&) { return std::vector<std::string>{"--test", "c.tzk", "p.m68", "-o", ""}; }, 2,
       "file name must not be empty: -o"},
      {"--save-state ''",
       [](FileSafety&) { return std::vector<std::string>{"--run", "p.m68", "--save-state", ""}; }, 2,
       "file name must not be empty: --save-state"},
      {"--listing ''", [](FileSafety&) { return std::vector<std::string>{"--listing", ""}; }, 2,
       "file name must not be empty: --listing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The cases with an empty name create no p.m68, so the expected message shows that the name is
    // turned down without needing the source.
    const std::vector<std::string> args = c.arrange(*this);
    CommandLineRun b;
    if (c.fileLimit != 0) {
      WithFileSizeLimit(c.fileLimit, [&] { b = RunCommandLine(args); });
    } else {
      b = RunCommandLine(args);
    }
    EXPECT_EQ(b.rc, c.rc);
    std::string expected = c.errHas;
    // The table is built before the loop makes a new directory for each case, so the path can't be
    // written into it. Only a "$" at the very start is replaced.
    if (expected.starts_with("$")) expected = dir_.string() + expected.substr(1);
    EXPECT_NE(b.err.find(expected), std::string::npos) << b.err;
    if (c.check) c.check(*this);
  }
}

TEST_F(FileSafety, RunOutputsAreCheckedAndStateMessagesNameTheFile) {
  // Its 31 bytes serve two ends: a source that can be run, and a file far too short to be a
  // machine state. No case may change it, so one comparison after the loop is enough.
  Spit(P("p.m68"), "BASLA    LDAA  #1\n         SWI\n");
  // Opening /dev/full succeeds and the failure comes with the writing. Since stdio buffers, it may
  // show only at a flush, so the program has to check its output at the end as well.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::FILE* out;
    int rc;
    std::string errHas;
  };
  std::FILE* fine = std::tmpfile();
  const Case cases[] = {
      {"--run with a full standard output", {"--run", P("p.m68"), "--dump", "0:100"}, full, 2,
       "tezgah: standart çıkışa yazılamadı / cannot write standard output"},
      {"--save-state over the source is refused",
       {"--run", P("p.m68"), "--save-state", P("p.m68")},
       fine,
       2,
       "output file is the source file: " + P("p.m68").string()},
      {"a short machine state names its file",
       {"--cpu", "m6800", "--load-state", P("p.m68")},
       fine,
       2,
       "tezgah: " + P("p.m68").string() + ": Dosyadan okuyamıyorum!"},
      {"a machine state that cannot be saved names its file",
       {"--run", P("p.m68"), "--save-state", P("none/s.bin")},
       fine,
       2,
       "tezgah: " + P("none/s.bin").string() + ": Dosyayı açamadım!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandLineRun b = RunExecution(c.args, c.out);
    EXPECT_EQ(b.rc, c.rc);
    EXPECT_NE(b.err.find(c.errHas), std::string::npos) << b.err;
  }
  EXPECT_EQ(FileContents(P("p.m68")), "BASLA    LDAA  #1\n         SWI\n");
  std::fclose(full);
  std::fclose(fine);
}

// --- The picker's directories ------------------------------------------------------

TEST_F(FileSafety, ThePickerNeverStandsInAnotherDirectoryForOneItCannotUse) {
  struct Case {
    const char* what;
    bool needsNonRoot;
    std::function<void(FileSafety&, ScriptedTerminal&)> arrange;
    std::string shown;       // a message the picker must show
    int result;              // what PickFile returns at the end of the script
    // Left empty when the picker gives no path back; the output string must then still be empty
    // too.
    std::string path = "";   // the path it returns ("$" the test directory)
  };
  const Case cases[] = {
      {"a deleted current directory is told, and a relative name is not taken from /", false,
       [](FileSafety& t, ScriptedTerminal& k) {
         // The process stands in a directory that no longer exists. The relative name typed
         // afterwards must not be resolved against some other directory, so the picker may not
         // accept it.
         fs::create_directory(t.P("cwd"));
         fs::current_path(t.P("cwd"));
         fs::remove(t.P("cwd"));
         k.Key(' ').Type("prog.z80").Key(13);  // dismisses the notice; a relative name
       },
       "Bulunduğunuz dizin artık yok! Başka bir dizin seçin.", -2},
      {"after the notice an absolute path is taken", false,
       [](FileSafety& t, ScriptedTerminal& k) {
         fs::create_directory(t.P("cwd"));
         fs::current_path(t.P("cwd"));
         fs::remove(t.P("cwd"));
         k.Key(' ').Type(t.P("prog.z80").string()).Key(13);
       },
       "", 0, "$/prog.z80"},
      {"a directory the user may not open is told as such", true,
       [](FileSafety& t, ScriptedTerminal& k) {
         fs::create_directory(t.P("closed"));
         // Mode 0 shuts out the owner as well, but not root, hence the skip. TearDown gives the
         // bits back so the directory can be removed.
         chmod(t.P("closed").c_str(), 0);
         fs::current_path(t.dir_);
         k.Type("closed/x.z80").Key(13);
       },
       "Dizine giremiyorum!", -2},
      {"a missing directory is still told as missing", false,
       [](FileSafety& t, ScriptedTerminal& k) {
         fs::current_path(t.dir_);
         k.Type("nowhere/x.z80").Key(13);
       },
       "Bu isimde dizin yok!", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && IsRoot()) continue;
    TearDown();
    SetUp();
    const fs::path before = fs::current_path();
    Harness h;
    c.arrange(*this, h.term);
    std::string path;
    // Starts at a value that stays if the script runs out while the picker is still open, so the
    // cases expecting -2 check that no name was accepted.
    int result = -2;
    h.Run([&](Workbench& wb) { result = PickFile(wb.kit, wb.picker, text::kPickSaveTitle, path, true); });
    // An empty message counts as found, for the case where the picker has closed and only its
    // result matters.
    bool shown = c.shown.empty();
    for (int r = 0; r <= 24 && !shown; ++r) shown = h.Row(r).find(c.shown) != std::string::npos;
    // Restored before the next pass, whose TearDown removes the test directory that the process
    // may still be standing in.
    fs::current_path(before);
    EXPECT_TRUE(shown) << c.shown;
    EXPECT_EQ(result, c.result);
    std::string expected = c.path;
    if (expected.starts_with("$")) expected = dir_.string() + expected.substr(1);
    EXPECT_EQ(path, expected);
  }
}

}  // namespace
}  // namespace tz
