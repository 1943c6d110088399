// Source files: reading and writing in both encodings and line-end styles, the
// atomic save and its failures, the recovery file, and the editor's file
// commands on a temporary directory.
#include "core/source_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/core.h"
#include "editor/source_file_ui.h"
#include "kit/critical_error.h"
#include "app/editor_screen.h"
#include "tests/support/harness.h"
#include "tests/support/test_files.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are on disk before the next line runs. Binary mode keeps CR LF and Ctrl-Z exactly as given.
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// A line is a fixed run of kLineWidth cells without a terminator, so the length is passed and the
// padding is cut off. For an all-blank line the search gives npos, npos + 1 wraps to 0, and
// erase(0) leaves "".
std::string LineText(const SourceText& t, int i) {
  std::string s(t.Line(i), kLineWidth);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A directory that lives as long as the object. Declare it before whatever uses its files, as its
// destructor removes everything in it.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/tezgah-src-XXXXXX";
    path = mkdtemp(tmpl);
  }
  // Owner rights are added first because a directory without them can't be emptied. The error_code
  // overloads keep a failed cleanup from throwing out of the destructor.
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  // Only joins strings and creates nothing, so a name may hold further directories that don't
  // exist, as in "no/such/dir.z80".
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Root passes over permission bits, so a test that provokes EACCES with chmod can't get its
// failure when this is true.
bool IsRoot() {
  return geteuid() == 0;
}

// One row of the table: the bytes to parse, the text and file state expected from them, and the
// bytes a save then gives. The defaults at the end let a row stop after its last unusual value.
struct RoundTrip {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // UTF-8
  SourceEncoding encoding;
  bool crlf;
  std::string written;  // what saving gives back
  bool notWhole = false;
  // How many characters the load replaced by "?" because code page 857 has none for them: 1 for
  // "A中B".
  int unmappable = 0;
  // What the load says the save will give back differently.
  bool mixedLineEnds = false;
  bool trailingSpaces = false;
  bool ctrlZDropped = false;
};

// Lines are numbered from 0 and each ends in LF: Many(3) is "L0\nL1\nL2\n", so the last line of
// Many(n) is L(n-1).
std::string Many(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "L" + std::to_string(i) + "\n";
  return s;
}

// Each row is parsed and formatted again from the same text and file state. Whatever the save
// needs beyond the lines, such as encoding, line-end style, byte-order mark and a missing last
// line end, must therefore survive in those two objects.
TEST(SourceBytes, ReadAndWrittenBack) {
  const std::string cp857Crlf = "BASLA    YUK   A,\x9F\r\n\r\n* \x80\x87\r\n";  // ş, Ç, ç
  const std::string long80 = std::string(80, 'x') + "\n";
  // The values after the written bytes are positional: notWhole, unmappable, mixedLineEnds,
  // trailingSpaces, ctrlZDropped. So "false, 0, false, true" sets trailingSpaces alone. Adding a
  // field to RoundTrip anywhere but at the end shifts these rows.
  const RoundTrip cases[] = {
      {"UTF-8 with LF",
       "BASLA    LDA   #1     ; şğü\nX\n",
       {"BASLA    LDA   #1     ; şğü", "X"},
       SourceEncoding::kUtf8,
       false,
       "BASLA    LDA   #1     ; şğü\nX\n"},
      {"code page 857 with CR LF",
       cp857Crlf,
       {"BASLA    YUK   A,ş", "", "* Çç"},
       SourceEncoding::kCp857,
       true,
       cp857Crlf},
      {"trailing spaces are not written, as the load says",
       "A   \n  \n",
       {"A", ""},
       SourceEncoding::kUtf8,
       false,
       "A\n\n",
       false, 0, false, true},
      {"an empty file is one empty line", "", {""}, SourceEncoding::kUtf8, false, "\n"},
      {"a last line without a line end counts and gets none",
       "A\nB",
       {"A", "B"},
       SourceEncoding::kUtf8,
       false,
       "A\nB"},
      {"CR LF without a last line end",
       "A\r\nB",
       {"A", "B"},
       SourceEncoding::kCp857,
       true,
       "A\r\nB"},
      {"mixed line ends become the first line's, as the load says",
       "A\r\nB\nC\r\n",
       {"A", "B", "C"},
       SourceEncoding::kCp857,
       true,
       "A\r\nB\r\nC\r\n",
       false, 0, true},
      {"mixed the other way round",
       "A\nB\r\n",
       {"A", "B"},
       SourceEncoding::kUtf8,
       false,
       "A\nB\n",
       false, 0, true},
      {"Ctrl-Z ends the file; text after it is not loaded whole",
       "A\r\nB\x1a"
       "C\r\n",
       {"A", "B"},
       SourceEncoding::kCp857,
       true,
       "A\r\nB",
       true},
      {"line ends and more Ctrl-Z after the Ctrl-Z are the usual tail, not saved",
       "A\r\n\x1a\r\n\x1a\x1a",
       {"A"},
       SourceEncoding::kCp857,
       true,
       "A\r\n",
       false, 0, false, false, true},
      {"a tab goes to the next field and is saved as spaces",
       "\tA\n",
       {"         A"},
       SourceEncoding::kUtf8,
       false,
       "         A\n"},
      {"invalid UTF-8 is code page 857", "\xC3\n", {"├"}, SourceEncoding::kCp857, false, "\xC3\n"},
      {"a long line is cut at 78",
       long80,
       {std::string(78, 'x')},
       SourceEncoding::kUtf8,
       false,
       std::string(78, 'x') + "\n",
       true},
      {"a UTF-8 byte-order mark is no character and is kept",
       "\xEF\xBB\xBFşA\n",
       {"şA"},
       SourceEncoding::kUtf8,
       false,
       "\xEF\xBB\xBFşA\n"},
      {"a byte-order mark of pure ASCII",
       "\xEF\xBB\xBF" "A\r\n",
       {"A"},
       SourceEncoding::kUtf8,
       true,
       "\xEF\xBB\xBF" "A\r\n"},
      {"a character code page 857 lacks",
       "A中B\n",
       {"A?B"},
       SourceEncoding::kUtf8,
       false,
       "A?B\n",
       false,
       1},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.what);
    SourceText t;
    SourceFileState f;
    SourceLoadReport report;
    ParseSourceBytes(c.bytes, t, f, report);
    // ASSERT rather than EXPECT: the loop below reads as many lines as the row expects, which
    // makes sense only if the text has that many.
    ASSERT_EQ(t.lineCount, static_cast<int>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(LineText(t, static_cast<int>(i)), Cp(c.lines[i]));
    EXPECT_EQ(f.encoding, c.encoding);
    EXPECT_EQ(f.crlf, c.crlf);
    EXPECT_EQ(report.NotWhole(), c.notWhole);
    EXPECT_EQ(report.unmappable, c.unmappable);
    EXPECT_EQ(report.mixedLineEnds, c.mixedLineEnds);
    EXPECT_EQ(report.trailingSpaces, c.trailingSpaces);
    EXPECT_EQ(report.ctrlZDropped, c.ctrlZDropped);
    EXPECT_EQ(FormatSourceBytes(t, f), c.written);
  }
}

// A pure-ASCII file counts by its line ends: CR LF came from DOS and gets a
// Turkish letter added later back in code page 857, LF (or none) in UTF-8.
TEST(SourceBytes, PureAsciiKeepsTheEncodingItsLineEndsTell) {
  // Parses the bytes, changes one letter and formats again, which shows the encoding chosen for a
  // text that held nothing but ASCII.
  struct Case {
    const char* what;
    std::string bytes;
    SourceEncoding encoding;
    std::string written;  // after "ş" is put at the start of line 0
  };
  // The literals are split after \x9F because the A that follows is a hex digit and would be taken
  // into the escape.
  const Case cases[] = {
      {"CR LF", "BASLA    NOP\r\nSON      RTS\r\n", SourceEncoding::kCp857,
       "\x9F" "ASLA    NOP\r\nSON      RTS\r\n"},
      {"CR LF, Ctrl-Z at the end", "A\r\n\x1a", SourceEncoding::kCp857, "\x9F\r\n"},
      {"LF", "BASLA    NOP\nSON      RTS\n", SourceEncoding::kUtf8,
       "ş" "ASLA    NOP\nSON      RTS\n"},
      {"no line end", "A", SourceEncoding::kUtf8, "ş"},
      {"an empty file", "", SourceEncoding::kUtf8, "ş\n"},
      {"a lone CR is no line end", "A\rB\n", SourceEncoding::kUtf8, "ş\rB\n"},
      {"the first line end decides", "A\nB\r\n", SourceEncoding::kUtf8, "ş\nB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SourceText t;
    SourceFileState f;
    SourceLoadReport report;
    ParseSourceBytes(c.bytes, t, f, report);
    EXPECT_EQ(f.encoding, c.encoding);
    // The buffer holds code page 857 whatever the file's encoding is, so one byte is stored in
    // both cases. Only the formatting differs: "A\r\n" plus Ctrl-Z comes back as 9F 0D 0A, while a
    // lone "A" comes back as the two UTF-8 bytes of ş.
    t.Line(0)[0] = '\x9F';  // ş in code page 857
    EXPECT_EQ(FormatSourceBytes(t, f), c.written);
  }
}

TEST(SourceBytes, MoreThan839LinesLoadsTheFirst839) {
  SourceText t;
  SourceFileState f;
  SourceLoadReport report;
  // Exactly at the limit nothing is lost, so NotWhole() must stay false; the boundary itself is
  // the case here.
  ParseSourceBytes(Many(839), t, f, report);
  EXPECT_EQ(t.lineCount, 839);
  EXPECT_FALSE(report.NotWhole());
  // Parsing into the same objects replaces the earlier text: the count stays 839 and isn't added
  // to.
  ParseSourceBytes(Many(900), t, f, report);
  EXPECT_EQ(t.lineCount, 839);
  EXPECT_TRUE(report.linesDropped);
  // Index 838 is the last line kept. Its content L838 shows that the cut is made at the end and
  // that the first lines stay in place.
  EXPECT_EQ(LineText(t, 838), "L838");
}

TEST(SourceBytes, ProcessorByExtensionIgnoresCase) {
  Core core;
  AttachProcessors(core);
  EXPECT_EQ(CpuForExtension(core, "/a/prog.m68"), kCpuM6800);
  EXPECT_EQ(CpuForExtension(core, "PROG.Z80"), kCpuZ80);
  EXPECT_EQ(CpuForExtension(core, "x.Exm"), kCpuExample);
  // -1 stands for an extension that belongs to no processor, and also for a name that has none.
  EXPECT_EQ(CpuForExtension(core, "x.asm"), -1);
  // Only the last path component counts: the ".m68" here belongs to the directory, and "prog" has
  // no extension.
  EXPECT_EQ(CpuForExtension(core, "/a.m68/prog"), -1);
  EXPECT_FALSE(HasExtension("/a.b/prog"));
  // A dot that begins the name makes a hidden file, not an extension.
  EXPECT_FALSE(HasExtension("/a/.profile"));
  EXPECT_TRUE(HasExtension("prog.txt"));
}

TEST(CriticalError, ErrnoNamesTheDosError) {
  struct Case {
    int err;
    bool writing;
    const char* text;
  };
  // The direction matters as well as the errno: EACCES is write protection when writing but a read
  // error when reading, and EIO is a read error when reading but the general error when writing.
  const Case cases[] = {
      {EROFS, true, "Yazma engeli"},         {EACCES, true, "Yazma engeli"},
      {EPERM, true, "Yazma engeli"},         {ENOSPC, true, "Yazma hatası"},
      {EDQUOT, true, "Yazma hatası"},        {EIO, false, "Okuma hatası"},
      {EACCES, false, "Okuma hatası"},       {ENXIO, true, "Sürücü hazır değil"},
      {ENODEV, false, "Sürücü hazır değil"}, {EIO, true, "Genel hata"},
      {EFBIG, true, "Genel hata"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosErrorText(DosErrorCodeForErrno(c.err, c.writing)), Cp(c.text))
        << c.err << (c.writing ? " writing" : " reading");
  }
  // Codes without a text of their own give "---", whether just past the known ones or far beyond
  // them.
  EXPECT_EQ(DosErrorText(14), std::string("---"));
  EXPECT_EQ(DosErrorText(99), std::string("---"));
}

TEST(AtomicWrite, ReplacesTheFileKeepingItsPermissions) {
  TempDir d;
  const std::string p = d / "prog.z80";
  Spit(p, "old\n");
  // The mode is set explicitly so that the check below doesn't depend on the umask of whoever runs
  // the tests.
  chmod(p.c_str(), 0640);
  ASSERT_EQ(WriteFileAtomic(p, "new\n", nullptr), FileWriteStatus::kWritten);
  EXPECT_EQ(FileContents(p), "new\n");
  struct stat st {};
  stat(p.c_str(), &st);
  // The mask drops the file-type bits that st_mode also holds and leaves the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // One entry in the directory means that the save left no temporary file beside the source.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, WritesThroughASymbolicLink) {
  TempDir d;
  Spit(d / "real.z80", "old\n");
  fs::create_symlink(d / "real.z80", d / "link.z80");
  ASSERT_EQ(WriteFileAtomic(d / "link.z80", "new\n", nullptr), FileWriteStatus::kWritten);
  // Both halves are needed: a file renamed over the link's own name would also read as "new", but
  // the link would be gone and real.z80 would still be old.
  EXPECT_TRUE(fs::is_symlink(d / "link.z80"));
  EXPECT_EQ(FileContents(d / "real.z80"), "new\n");
}

// Writes to files fail past this many bytes.
constexpr rlim_t kSmallFileLimit = 16;

// The old file is written before the limit applies, and the 1000 bytes of the save are far over
// its 16, so each retry fails again and the handler is asked once more.
TEST(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir d;
  const std::string p = d / "prog.m68";
  Spit(p, "old text\n");
  int asked = 0;
  FileWriteStatus status;
  WithFileSizeLimit(kSmallFileLimit, [&] {
    status = WriteFileAtomic(p, std::string(1000, 'x'), [&](int, bool writing) {
      EXPECT_TRUE(writing);
      // asked is raised before the comparison: calls 1 and 2 answer retry, call 3 answers ignore.
      return ++asked < 3 ? FileErrorChoice::kRetry : FileErrorChoice::kIgnore;
    });
  });
  EXPECT_EQ(status, FileWriteStatus::kWriteFailed);
  EXPECT_EQ(asked, 3);  // two retries, then ignored: still a failure
  EXPECT_EQ(FileContents(p), "old text\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, OpenFailures) {
  TempDir d;
  // The parent directory is missing, so no file can be created there. Without a handler the
  // failure is simply returned.
  EXPECT_EQ(WriteFileAtomic(d / "no/such/dir.z80", "x", nullptr), FileWriteStatus::kOpenFailed);
  fs::create_directory(d / "sub.z80");
  // The target exists but is a directory, which can't be replaced by a file.
  EXPECT_EQ(WriteFileAtomic(d / "sub.z80", "x", nullptr), FileWriteStatus::kOpenFailed);
  // The skip returns from the test here, so the two failures that don't depend on permissions have
  // been checked already, even for root.
  if (IsRoot()) GTEST_SKIP() << "permissions do not stop root";
  fs::create_directory(d / "ro");
  // Without write permission on the directory no new file can be made in it. It stays empty, so
  // TempDir can still remove it.
  chmod((d / "ro").c_str(), 0555);
  int err = 0;
  EXPECT_EQ(WriteFileAtomic(d / "ro/x.z80", "x",
                            [&](int e, bool) {
                              err = e;
                              return FileErrorChoice::kCancel;
                            }),
            FileWriteStatus::kOpenFailed);
  // The handler must be given the errno of the failed open itself, as the text of the error box is
  // derived from it.
  EXPECT_EQ(err, EACCES);
}

TEST(ReadFile, MissingUnreadableAndRead) {
  TempDir d;
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(d / "none.z80", bytes, nullptr), FileReadStatus::kMissing);
  // A directory exists, so it isn't reported as missing, yet it has no bytes to read.
  EXPECT_EQ(ReadWholeFile(d.path, bytes, nullptr), FileReadStatus::kUnreadable);
  Spit(d / "a.z80", "abc");
  EXPECT_EQ(ReadWholeFile(d / "a.z80", bytes, nullptr), FileReadStatus::kRead);
  EXPECT_EQ(bytes, "abc");
  if (IsRoot()) GTEST_SKIP() << "permissions do not stop root";
  chmod((d / "a.z80").c_str(), 0);
  int asked = 0;
  EXPECT_EQ(ReadWholeFile(d / "a.z80", bytes,
                          [&](int, bool writing) {
                            EXPECT_FALSE(writing);
                            ++asked;
                            return FileErrorChoice::kCancel;
                          }),
            FileReadStatus::kUnreadable);
  // Cancel ends the attempt at the first question; only a retry would bring another one.
  EXPECT_EQ(asked, 1);
}

// A line limit reads only the lines a text can keep: a file many times that
// long gives just them (and says more follow); one that fits is read whole,
// and so is one with a Ctrl-Z, whose tail must be looked at.
TEST(ReadFile, ALineLimitReadsOnlyTheLinesKept) {
  TempDir d;
  // file is what lies on disk, read is the part that must come back under a limit of 3 lines, and
  // linesLeft says whether more followed it.
  struct Case {
    const char* what;
    std::string file;
    std::string read;
    bool linesLeft;
  } cases[] = {
      {"far longer", Many(20000), Many(3), true},
      {"one line more", Many(4), Many(3), true},
      {"exactly the limit", Many(3), Many(3), false},
      {"the limit without a last line end", Many(3) + "X", Many(3), true},
      {"shorter", Many(2), Many(2), false},
      {"a Ctrl-Z first", "A\x1a\n" + Many(10), "A\x1a\n" + Many(10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spit(d / "a.m68", c.file);
    std::string bytes;
    FileReadFacts facts;
    // With the limit 3, Many(3) leaves nothing behind, but Many(3) + "X" does: an unfinished
    // fourth line counts as a line left. After a Ctrl-Z the limit doesn't cut, so all eleven lines
    // come back.
    ASSERT_EQ(ReadWholeFile(d / "a.m68", bytes, nullptr, &facts, 3), FileReadStatus::kRead);
    EXPECT_EQ(bytes, c.read);
    EXPECT_EQ(facts.linesLeft, c.linesLeft);
  }
}

TEST(Recovery, WritesTheModifiedTextBesideTheSource) {
  TempDir d;
  Core core;
  AttachProcessors(core);
  core.file.fsPath = d / "prog.z80";
  std::memcpy(core.text.Line(0), "ABC", 3);
  std::string written;
  // The text already differs from an empty one, but only the textModified flag decides; without it
  // nothing is written.
  EXPECT_FALSE(WriteRecoveryFile(core, &written));  // nothing changed
  core.text.textModified = true;
  ASSERT_TRUE(WriteRecoveryFile(core, &written));
  EXPECT_EQ(written, d / "prog.z80.kurtarma");
  // The first line names the source file in the form of a comment, and the text follows it in the
  // normal saved form.
  EXPECT_EQ(FileContents(written), "* tezgah kurtarma, kaynak: " + (d / "prog.z80") + "\nABC\n");
  core.file.fsPath.clear();
  // A text without a file name gets its recovery file in the current directory, under the name the
  // editor shows for untitled texts.
  EXPECT_EQ(RecoveryPath(core), (fs::current_path() / "İSİMSİZ.kurtarma").string());
}

TEST(Recovery, GoesToTheCurrentDirectoryWhenTheSourceDirectoryTakesNoFile) {
  TempDir d, here;
  Core core;
  AttachProcessors(core);
  // Only the path is set; "gone" is never created, so writing beside the source must fail and the
  // fallback is used.
  core.file.fsPath = d / "gone/prog.z80";  // its directory does not exist
  std::memcpy(core.text.Line(0), "ABC", 3);
  core.text.textModified = true;
  const fs::path before = fs::current_path();
  fs::current_path(here.path);
  std::string written;
  const bool ok = WriteRecoveryFile(core, &written);
  // The current directory belongs to the whole process. It is restored before the ASSERT, which
  // would leave the test early, and before the directory is removed.
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(written, here / "prog.z80.kurtarma");
  EXPECT_EQ(FileContents(written), "* tezgah kurtarma, kaynak: " + (d / "gone/prog.z80") + "\nABC\n");
}

// --- The editor's file commands ------------------------------------------------

struct Editor {
  Harness h;
  // The about box is turned off so that the first scripted keys go to the text.
  Editor() { h.wb->showAboutAtStart = false; }
  Workbench& wb() { return *h.wb; }
  SourceText& text() { return h.wb->core.text; }
  // Runs the editor loop with the keys typed so far.
  int Run() {
    // Gives -1 when the keys run out and the exit code when the program ends, so -1 also means
    // that the editor was still running.
    return h.Run([](Workbench& wb) { RunEditor(wb); });
  }
  // Searches each of the 25 rows by itself, so a text broken over two rows isn't found.
  bool ScreenHas(const std::string& s) const {
    for (int r = 0; r <= 24; ++r) {
      if (h.Row(r).find(s) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(FileCommands, LoadingAMissingFileIsANewFile) {
  TempDir d;
  Editor e;
  // Set beforehand, so the check for false below proves that the load cleared the flag.
  e.text().textModified = true;  // loading clears it
  const std::string p = d / "new.m68";
  e.h.Run([&](Workbench& wb) { LoadSource(wb.Editor(), &p); });  // the script ends in the message box
  EXPECT_TRUE(e.ScreenHas("YENİ DOSYA!"));
  EXPECT_EQ(e.wb().core.targetCpu, kCpuM6800);
  EXPECT_EQ(e.wb().core.file.fsPath, p);
  EXPECT_EQ(e.text().lineCount, 1);
  EXPECT_FALSE(e.text().textModified);
  EXPECT_EQ(e.wb().core.errors.records[0].code, kErrNotCompiled);
}

TEST(FileCommands, AnUnreadableFileDoesNotReplaceTheText) {
  TempDir d;
  Editor e;
  std::memcpy(e.text().Line(0), "KEEP", 4);
  e.wb().core.file.fsPath = d / "old.z80";
  // Reading a directory gives kUnreadable and not kMissing, so this takes the error path and not
  // the new-file path.
  const std::string p = d.path;  // a directory
  e.h.Run([&](Workbench& wb) { LoadSource(wb.Editor(), &p); });
  EXPECT_TRUE(e.ScreenHas("Dosyayı açamadım!"));
  EXPECT_EQ(LineText(e.text(), 0), "KEEP");
  EXPECT_EQ(e.wb().core.file.fsPath, d / "old.z80");
  // The processor the workbench started with: a failed load must change neither it, the text nor
  // the name.
  EXPECT_EQ(e.wb().core.targetCpu, kCpuExample);
}

TEST(FileCommands, AFileNotLoadedWholeIsToldOnce) {
  TempDir d;
  Spit(d / "big.z80", Many(900));
  Editor e;
  const std::string p = d / "big.z80";
  e.h.term.Key(' ');  // dismisses the first message; the script ends at a second one, if any
  int code = e.h.Run([&](Workbench& wb) {
    LoadSource(wb.Editor(), &p);
    throw ScriptEnd{};
  });
  EXPECT_EQ(code, -1);
  // The only space was used up by the first box. Together with the single beep this shows that a
  // box did appear and that no second one followed.
  EXPECT_TRUE(e.h.term.keys.empty());
  EXPECT_EQ(e.text().lineCount, 839);
  EXPECT_EQ(e.wb().kit.screen.beeps, 1);  // one message box
  // The first editor has already dismissed its box. This one gets no keys, so it stops inside the
  // box and its text can be read from the screen.
  Editor shown;
  shown.h.Run([&](Workbench& wb) { LoadSource(wb.Editor(), &p); });
  EXPECT_TRUE(shown.ScreenHas("Dosya tam yüklenemedi"));
}

// What a save would give back differently is said at load, one box each.
TEST(FileCommands, TheLoadSaysWhatASaveChanges) {
  TempDir d;
  const std::string p = d / "mixed.z80";
  // One file that sets off all three warnings: CR LF followed by a lone LF, two spaces after the
  // A, and a Ctrl-Z at the end.
  Spit(p, "A  \r\nB\n\x1a");
  const char* warnings[] = {"Satır sonları karışık; saklanınca hepsi ilk satırınki gibi olur",
                            "Satır sonlarındaki boşluklar saklanınca silinir",
                            "Dosyanın sonundaki Ctrl-Z saklanınca yazılmaz"};
  for (int shown = 0; shown < 3; ++shown) {
    SCOPED_TRACE(warnings[shown]);
    Editor e;
    // One space dismisses each earlier box, so the run stops in the box to be checked. With shown
    // = 2 the first two are dismissed and the Ctrl-Z warning remains. The order of the array is
    // thus the order of the boxes.
    for (int i = 0; i < shown; ++i) e.h.term.Key(' ');
    e.h.Run([&](Workbench& wb) { LoadSource(wb.Editor(), &p); });
    EXPECT_TRUE(e.ScreenHas(warnings[shown]));
  }
}

TEST(FileCommands, SaveAsksForANameAddsTheExtensionAndTitlesIt) {
  TempDir d;
  Editor e;
  e.wb().core.targetCpu = kCpuZ80;
  // Types the text, presses F2, then enters a name without extension in the picker and confirms it
  // with Enter. The chosen processor supplies ".z80".
  e.h.term.Type("BASLA").Ext(scan::kF2).Type(d / "prog").Key(13);
  e.Run();
  EXPECT_EQ(FileContents(d / "prog.z80"), "BASLA\n");
  EXPECT_FALSE(e.text().textModified);
  EXPECT_NE(e.h.Row(1).find("prog.z80 (Z80)"), std::string::npos);
}

// The extension follows the case of the name typed: a name in capitals gets
// it in capitals, any lower-case letter gives it in lower case.
TEST(FileCommands, TheAddedExtensionFollowsTheCaseOfTheName) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"TOPLA", "TOPLA.M68"}, {"topla", "topla.m68"}, {"Topla2", "Topla2.m68"},
               {"ODEV_3", "ODEV_3.M68"}};
  // The temporary directory's path has lower-case letters in each case, so TOPLA gets ".M68" only
  // if the directory is left out of the decision. Digits and "_" don't count as lower case, as
  // ODEV_3 shows.
  for (const auto& c : cases) {
    TempDir d;
    Editor e;
    e.wb().core.targetCpu = kCpuM6800;
    e.h.term.Type("BASLA").Ext(scan::kF2).Type(d / c.name).Key(13);
    e.Run();
    EXPECT_EQ(e.wb().core.file.fsPath, d / c.file) << c.name;
    EXPECT_EQ(FileContents(d / c.file), "BASLA\n") << c.name;
  }
  // The same rule without a save: the last component alone decides, whatever the case of the
  // directories before it.
  EXPECT_EQ(ExtensionInCaseOf("/Ev/ODEVLER/x", ".EXM"), ".exm");
  EXPECT_EQ(ExtensionInCaseOf("/ev/odevler/X", ".EXM"), ".EXM");
}

// The picker asked about "prog", which does not exist; the file written is
// prog.z80, which does: it is overwritten only on E, and H leaves it, the name
// and the modified text as they were.
TEST(FileCommands, AddingTheExtensionAsksBeforeAnExistingFileIsOverwritten) {
  TempDir d;
  Spit(d / "prog.z80", "OLD\n");
  Editor no;
  no.wb().core.targetCpu = kCpuZ80;
  // The x is no answer to the overwrite question, which must stay open until the h.
  no.h.term.Type("NEW").Ext(scan::kF2).Type(d / "prog").Key(13).Type("xh");
  no.Run();
  EXPECT_EQ(FileContents(d / "prog.z80"), "OLD\n");
  EXPECT_TRUE(no.text().textModified);
  EXPECT_TRUE(IsUntitled(no.wb().core.file));

  Editor yes;
  yes.wb().core.targetCpu = kCpuZ80;
  yes.h.term.Type("NEW").Ext(scan::kF2).Type(d / "prog").Key(13).Type("e");
  yes.Run();
  EXPECT_EQ(FileContents(d / "prog.z80"), "NEW\n");
  EXPECT_FALSE(yes.text().textModified);
  EXPECT_EQ(yes.wb().core.file.fsPath, d / "prog.z80");
}

TEST(FileCommands, SaveAndLoadGiveTheSameTextInTheSameEncoding) {
  TempDir d;
  const std::string p = d / "prog.m68";
  const std::string original = "* yorum \x9F\r\nBASLA    LDAA  #1\r\n";  // code page 857, CR LF
  Spit(p, original);
  Editor e;
  e.h.Run([&](Workbench& wb) { OpenFromCommandLine(wb.Editor(), p); });
  EXPECT_EQ(e.wb().core.targetCpu, kCpuM6800);
  // Moves to the second line and to its end, so that ş becomes its last character. It must be
  // saved as the single byte 9F with CR LF kept, since the encoding was settled at load.
  e.h.term.Ext(scan::kDown).Ext(scan::kEnd).Type("ş").Ext(scan::kF2);
  e.Run();
  EXPECT_EQ(FileContents(p), "* yorum \x9F\r\nBASLA    LDAA  #1\x9F\r\n");
  Editor again;
  again.h.Run([&](Workbench& wb) { OpenFromCommandLine(wb.Editor(), p); });
  EXPECT_EQ(LineText(again.text(), 1), Cp("BASLA    LDAA  #1ş"));
}

TEST(FileCommands, CommandLineNameIsTakenFromTheCurrentDirectory) {
  TempDir d;
  Spit(d / "prog.Z80", "NOP\n");
  // The current directory is process-wide, so it is put back before the checks. The stored path
  // must be the full one and so still hold after that change.
  const fs::path before = fs::current_path();
  fs::current_path(d.path);
  Editor e;
  e.h.Run([](Workbench& wb) {
    OpenFromCommandLine(wb.Editor(), "prog.Z80");
    // The editor loop doesn't run here, so the screen is drawn by hand to get the title into row
    // 1.
    DrawEditorScreen(wb);
  });
  fs::current_path(before);
  EXPECT_EQ(e.wb().core.file.fsPath, d / "prog.Z80");
  EXPECT_EQ(LineText(e.text(), 0), "NOP");
  EXPECT_NE(e.h.Row(1).find(" prog.Z80 (Z80) "), std::string::npos);
}

TEST(FileCommands, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  TempDir d;
  const std::string p = d / "prog.exm";
  Spit(p, "old\n");
  Editor e;
  SetSourcePath(e.wb().core.file, p);
  e.text().textModified = true;
  // 70 bytes in one line exceed the 16-byte limit, so the write fails, while the short old file
  // was written before the limit applied.
  std::memcpy(e.text().Line(0), std::string(70, 'y').data(), 70);
  // In the error box: 2 retries, 4 cancels; the script ends in the message.
  e.h.term.Type("24");
  // Starts as the opposite of what is expected. The first run stops in the message box, before
  // SaveSource returns, so only the second run can change it.
  SaveResult result = SaveResult::kSaved;
  WithFileSizeLimit(kSmallFileLimit,
                    [&] { e.h.Run([&](Workbench& wb) { result = SaveSource(wb.Editor()); }); });
  EXPECT_EQ(FileContents(p), "old\n");
  EXPECT_TRUE(e.text().textModified);
  EXPECT_TRUE(e.ScreenHas("Dosyaya yazamıyorum!"));
  EXPECT_TRUE(e.wb().core.operationCancelled);
  // And when the message is dismissed, the save reports its failure.
  Editor f;
  SetSourcePath(f.wb().core.file, p);
  f.text().textModified = true;
  std::memcpy(f.text().Line(0), std::string(70, 'y').data(), 70);
  // The 3 answers the error box and the space dismisses the message. SaveSource then returns, and
  // going on after the error still counts as a failed save.
  f.h.term.Type("3 ");
  WithFileSizeLimit(kSmallFileLimit,
                    [&] { f.h.Run([&](Workbench& wb) { result = SaveSource(wb.Editor()); }); });
  EXPECT_EQ(result, SaveResult::kFailed);
  EXPECT_TRUE(f.text().textModified);
  EXPECT_EQ(FileContents(p), "old\n");
}

TEST(FileCommands, TheDiskErrorBoxNamesTheDirectoryAndTheError) {
  TempDir d;
  Editor e;
  SetSourcePath(e.wb().core.file, "/nonexistent-tezgah-dir/prog.exm");
  e.h.Run([](Workbench& wb) { SaveSource(wb.Editor()); });  // the script ends in the box
  EXPECT_NE(e.h.Row(10).find("Disk Hatası"), std::string::npos);
  // The directory has 23 characters and the box shows 21, so it becomes "..." and the last 18.
  EXPECT_EQ(e.h.Row(11, 30, 21), "...xistent-tezgah-dir");
  EXPECT_EQ(e.h.Row(12, 30, 10), "Genel hata");
  EXPECT_EQ(e.h.Row(13, 30, 18), "1 - Programdan çık");
  EXPECT_EQ(e.h.Row(16, 30, 19), "4 - İşlemi iptal et");
}

// "Dosyayı açamadım!" after a save says why on a second line; a file that may
// not be written gets the hint to save it elsewhere under a new name.
TEST(FileCommands, CannotOpenForSavingSaysWhy) {
  struct Case {
    const char* what;
    bool readOnlyFile;  // else a folder that does not exist
    const char* reason;
  } cases[] = {
      {"no such folder", false, "Böyle bir dizin yok."},
      {"a read-only file", true, "Dosya salt okunur; \"Yeni isimle sakla\" ile başka yere saklayın."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Moves on to the next case rather than skipping the test, so that the missing-folder case
    // still counts for root.
    if (c.readOnlyFile && IsRoot()) continue;  // root may write any file
    TempDir d;
    Editor e;
    std::string path = "/nonexistent-tezgah-dir/prog.exm";
    if (c.readOnlyFile) {
      path = d / "prog.exm";
      Spit(path, "old\n");
      fs::permissions(path, fs::perms::owner_read);
    } else {
      // Only the missing folder brings up the disk box. The read-only file must reach the message
      // without a key; a box in between would stop the run there and fail the row checks.
      e.h.term.Key('4');  // the disk box comes first: cancel
    }
    SetSourcePath(e.wb().core.file, path);
    e.text().textModified = true;
    e.h.Run([](Workbench& wb) { SaveSource(wb.Editor()); });  // the script ends in the box
    EXPECT_NE(e.h.Row(11).find("Dosyayı açamadım!"), std::string::npos) << e.h.Row(11);
    EXPECT_NE(e.h.Row(12).find(c.reason), std::string::npos) << e.h.Row(12);
    EXPECT_NE(e.h.Row(13).find("Bir tuşa basın"), std::string::npos) << e.h.Row(13);
    EXPECT_TRUE(e.text().textModified);
  }
}

TEST(FileCommands, NewAndLoadKeepTheTextWhenTheSaveBeforeThemFails) {
  // Scan code 0 stands for choosing "Yeni" from the menu; F3 is the load command. Both must pass
  // through the same save question.
  for (uint8_t scanKey : {uint8_t{0}, scan::kF3}) {
    Editor e;
    SetSourcePath(e.wb().core.file, "/nonexistent-tezgah-dir/prog.exm");
    // "Yeni" from the menu, or F3; E saves, the error box cancels, the message is
    // dismissed; then the text must still be there.
    e.h.term.Type("KEEP");
    if (scanKey == 0) {
      e.h.term.Ext(scan::kF10).Key(13);
    } else {
      e.h.term.Ext(scanKey);
    }
    e.h.term.Type("e4 ");
    e.Run();
    EXPECT_EQ(LineText(e.text(), 0), "KEEP");
    EXPECT_TRUE(e.text().textModified);
    // All keys used shows that the question, the error box and the message each appeared and took
    // its key, and that none of them was typed into the text.
    EXPECT_TRUE(e.h.term.keys.empty());
    EXPECT_FALSE(e.ScreenHas("Yüklenecek Dosya"));
  }
}

TEST(FileCommands, AskSaveChangesAsksUntilEOrH) {
  Editor e;
  e.text().textModified = true;
  // The x and the Down key are no answers and must leave the question open; h then goes on without
  // saving.
  e.h.term.Type("x").Ext(scan::kDown).Type("h");
  bool proceed = false;
  e.h.Run([&](Workbench& wb) { proceed = AskSaveChanges(wb.Editor()); });
  EXPECT_TRUE(proceed);
  EXPECT_TRUE(e.h.term.keys.empty());
}

// Esc at the save question cancels the command that asked (exit, "Yeni",
// "Yükle"): back to the text, still modified, with no picker opened.
TEST(FileCommands, EscAtTheSaveQuestionCancelsExitNewAndLoad) {
  for (const char* command : {"exit", "new", "load"}) {
    SCOPED_TRACE(command);
    Editor e;
    e.h.term.Type("KEEP");
    if (std::string(command) == "exit") e.h.term.Ext(scan::kAltX);
    if (std::string(command) == "new") e.h.term.Ext(scan::kF10).Key(13);
    if (std::string(command) == "load") e.h.term.Ext(scan::kF3);
    // The "!" must land right after KEEP, which shows that the question is closed and that keys go
    // to the text again at the old cursor place.
    e.h.term.Key(27).Type("!");
    // If Esc let the exit through, ProgramExit would give its own code instead of -1.
    EXPECT_EQ(e.Run(), -1);  // the program did not end
    EXPECT_EQ(LineText(e.text(), 0), "KEEP!");
    EXPECT_TRUE(e.text().textModified);
    EXPECT_TRUE(e.h.term.keys.empty());
    EXPECT_FALSE(e.ScreenHas("Yüklenecek Dosya"));
    EXPECT_FALSE(e.ScreenHas("kaydedilsin mi"));
  }
}

TEST(FileCommands, NewClearsTheTextAndName) {
  Editor e;
  std::memcpy(e.text().Line(0), "ABC", 3);
  // The line count and cursor are moved away from their starting values so that the checks below
  // can tell a reset from no change.
  e.text().lineCount = 3;
  e.text().cursorLine = 2;
  SetSourcePath(e.wb().core.file, "/tmp/x.z80");
  e.text().textModified = true;
  // F10 and Enter choose "Yeni", and h declines to save, so nothing is written to the path set
  // above.
  e.h.term.Ext(scan::kF10).Key(13).Type("h");
  e.Run();
  EXPECT_EQ(e.text().lineCount, 1);
  EXPECT_EQ(LineText(e.text(), 0), "");
  EXPECT_EQ(e.text().cursorLine, 0);
  EXPECT_FALSE(e.text().textModified);
  EXPECT_EQ(e.wb().core.file.path, Cp("İSİMSİZ"));
}

TEST(FileCommands, F3LoadsAFileChosenInThePicker) {
  TempDir d;
  Spit(d / "a.m68", "ONE\nTWO\n");
  Editor e;
  // The x makes the text modified, so F3 asks first; h discards the change, and only then does the
  // picker take the path.
  e.h.term.Type("x").Ext(scan::kF3).Type("h").Type(d / "a.m68").Key(13);
  e.Run();
  EXPECT_EQ(e.text().lineCount, 2);
  EXPECT_EQ(LineText(e.text(), 1), "TWO");
  EXPECT_EQ(e.wb().core.targetCpu, kCpuM6800);
  EXPECT_FALSE(e.text().textModified);
}

}  // namespace
}  // namespace tz
