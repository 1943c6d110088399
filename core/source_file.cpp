#include "core/source_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/columns.h"
#include "core/core.h"
#include "platform/file_store.h"
#include "platform/posix.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {

constexpr char kCtrlZ = 0x1A;
// A source file can hold at most 839 lines of 78 characters; a file much larger
// than that is read only this far and counts as not loaded whole.
constexpr size_t kMaxReadBytes = 16u << 20;

bool HasNonAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Asks the handler about a failing call; true when the call is to be retried.
bool Retry(const FileErrorHandler& onError, int err, bool writing, bool& cancelled) {
  if (!onError) return false;
  FileErrorChoice c = onError(err, writing);
  if (c == FileErrorChoice::kCancel) cancelled = true;
  return c == FileErrorChoice::kRetry;
}

// A descriptor closed on every way out (an error box may end the program).
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

// The temporary file of a save: closed, and removed unless it was renamed.
struct TempFile {
  int fd = -1;
  std::string path;
  bool renamed = false;
  ~TempFile() {
    if (fd >= 0) close(fd);
    if (!path.empty() && !renamed) unlink(path.c_str());
    if (!path.empty()) ForgetTemporaryFile();
  }
};

}  // namespace

void RememberFileOnDisk(SourceFileState& file, const std::string& fsPath) {
  PathFacts f;
  if (fsPath.empty() || !GetPathFacts(fsPath, f) || !f.isRegular) {
    file.knownPath.clear();
    return;
  }
  file.knownPath = fsPath;
  file.knownModifiedNs = f.modifiedNs;
  file.knownSize = f.size;
}

bool ChangedOnDisk(const SourceFileState& file, const std::string& fsPath) {
  if (file.knownPath.empty() || file.knownPath != fsPath) return false;
  PathFacts f;
  if (!GetPathFacts(fsPath, f)) return false;
  return f.modifiedNs != file.knownModifiedNs || f.size != file.knownSize;
}

std::string LastPathComponent(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DirectoryOfPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

void ParseSourceBytes(std::string_view bytes, SourceText& text, SourceFileState& file,
                      SourceLoadReport& report) {
  report = SourceLoadReport{};
  size_t eof = bytes.find(kCtrlZ);
  if (eof != std::string_view::npos) {
    // A Ctrl-Z ends the text; line ends (and more Ctrl-Z) after it are the
    // usual DOS tail, anything else is text that is not loaded.
    report.cutAtCtrlZ =
        bytes.substr(eof).find_first_not_of(std::string_view("\r\n\x1a", 3)) != std::string_view::npos;
    bytes = bytes.substr(0, eof);
    report.ctrlZDropped = !report.cutAtCtrlZ;
  }
  size_t firstLf = bytes.find('\n');
  file.crlf = firstLf != std::string_view::npos && firstLf > 0 && bytes[firstLf - 1] == '\r';
  // Plain ASCII reads the same either way; the line ends tell where it came
  // from, so that letters typed later are written as its tools read them:
  // with CR LF from DOS (code page 857), else the platform's UTF-8.
  const bool utf8 = HasNonAscii(bytes) ? IsValidUtf8(bytes) : !file.crlf;
  file.encoding = utf8 ? SourceEncoding::kUtf8 : SourceEncoding::kCp857;
  // A byte-order mark is no character of the text (code page 857 has none);
  // the save writes it back.
  file.bom = utf8 && bytes.starts_with("\xEF\xBB\xBF");
  if (file.bom) bytes.remove_prefix(3);
  file.finalLineEnd = bytes.empty() || bytes.back() == '\n';

  int count = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t lf = bytes.find('\n', pos);
    size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view raw = bytes.substr(pos, end - pos);
    pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
    if (lf != std::string_view::npos) {
      const bool thisCrlf = !raw.empty() && raw.back() == '\r';
      report.mixedLineEnds = report.mixedLineEnds || thisCrlf != file.crlf;
    }
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    report.trailingSpaces = report.trailingSpaces || raw.ends_with(' ');
    if (count == kMaxLines) {
      report.linesDropped = true;
      break;
    }
    std::string line = utf8 ? Utf8ToCp857(raw, &report.unmappable) : std::string(raw);
    // A file from another editor may separate its fields by TABs.
    if (line.find('\t') != std::string::npos) line = PlaceTabbedFields(line);
    if (line.size() > static_cast<size_t>(kLineWidth)) {
      line.resize(kLineWidth);
      report.longLinesCut = true;
    }
    char* dest = text.Line(count);
    std::memset(dest, ' ', kLineWidth);
    std::memcpy(dest, line.data(), line.size());
    ++count;
  }
  if (count == 0) {
    std::memset(text.Line(0), ' ', kLineWidth);
    count = 1;
  }
  text.lineCount = static_cast<int16_t>(count);
}

std::string FormatSourceBytes(const SourceText& text, const SourceFileState& file) {
  std::string out;
  out.reserve(static_cast<size_t>(text.lineCount) * 40);
  if (file.bom && file.encoding == SourceEncoding::kUtf8) out = "\xEF\xBB\xBF";
  for (int i = 0; i < text.lineCount; ++i) {
    std::string_view line(text.Line(i), kLineWidth);
    size_t n = line.find_last_not_of(' ');
    line = n == std::string_view::npos ? std::string_view() : line.substr(0, n + 1);
    if (file.encoding == SourceEncoding::kUtf8) {
      out += Cp857ToUtf8(line);
    } else {
      out.append(line);
    }
    if (i + 1 < text.lineCount || file.finalLineEnd) out += file.crlf ? "\r\n" : "\n";
  }
  return out;
}

FileReadStatus ReadWholeFile(const std::string& fsPath, std::string& bytes,
                             const FileErrorHandler& onError, FileReadFacts* facts,
                             int lineLimit) {
  FileReadFacts local;
  FileReadFacts& f = facts != nullptr ? *facts : local;
  f = FileReadFacts{};
  bytes.clear();
  bool cancelled = false;
  int fd;
  for (;;) {
    fd = open(fsPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) break;
    const int err = errno;
    if (err == EINTR) continue;
    if (err == ENOENT) return FileReadStatus::kMissing;
    f.err = err;
    f.notRegular = err == EISDIR;
    if (err == EISDIR || !Retry(onError, err, false, cancelled)) return FileReadStatus::kUnreadable;
  }
  FdCloser closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a directory, a device, a pipe
    f.notRegular = true;
    return FileReadStatus::kUnreadable;
  }
  std::vector<char> chunk(1 << 16);
  int lines = 0;
  bool ctrlZ = false;
  for (;;) {
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n > 0) {
      const size_t start = bytes.size();
      bytes.append(chunk.data(), static_cast<size_t>(n));
      if (lineLimit > 0 && !ctrlZ) {
        const std::string_view added = std::string_view(bytes).substr(start);
        ctrlZ = added.find(kCtrlZ) != std::string_view::npos;
        for (size_t at = 0; !ctrlZ && (at = added.find('\n', at)) != std::string_view::npos; ++at) {
          if (++lines < lineLimit) continue;
          // The last line kept ends here; whether more follow is one more read.
          const size_t end = start + at + 1;
          bool more = end < bytes.size();
          bytes.resize(end);
          while (!more) {
            const ssize_t m = read(fd, chunk.data(), 1);
            if (m < 0 && errno == EINTR) continue;
            more = m > 0;
            break;
          }
          f.linesLeft = more;
          return FileReadStatus::kRead;
        }
      }
      if (bytes.size() > kMaxReadBytes) {
        bytes.resize(kMaxReadBytes);
        f.cut = true;
        break;
      }
      continue;
    }
    if (n == 0) break;
    const int err = errno;
    if (err == EINTR || Retry(onError, err, false, cancelled)) continue;
    f.err = err;
    bytes.clear();
    return FileReadStatus::kUnreadable;
  }
  return FileReadStatus::kRead;
}

namespace {

// Writes all bytes at the descriptor's position, asking about each failure.
// Returns 0, or the errno of the failure given up on; *done tells how far it came.
int WriteAll(int fd, std::string_view bytes, const FileErrorHandler& onError, bool& cancelled,
             size_t* done) {
  *done = 0;
  while (*done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + *done, bytes.size() - *done);
    if (n > 0) {
      *done += static_cast<size_t>(n);
      continue;
    }
    const int err = n == 0 ? EIO : errno;
    if (err == EINTR || Retry(onError, err, true, cancelled)) continue;
    return err;
  }
  return 0;
}

// Repeats a call that returns 0 or an errno while the user asks for a retry.
template <typename F>
bool Checked(const FileErrorHandler& onError, bool& cancelled, F&& call) {
  for (;;) {
    const int err = call();
    if (err == 0) return true;
    if (err == EINTR || Retry(onError, err, true, cancelled)) continue;
    return false;
  }
}

// Writes over the existing file itself, keeping its identity (links, owner,
// inode). The room for the whole text is made sure of first, so that a full
// disk or a size limit fails the save before the old text is touched.
FileWriteStatus WriteInPlace(const std::string& target, std::string_view bytes,
                             const FileErrorHandler& onError, bool& cancelled) {
  auto failed = [&]() {
    return cancelled ? FileWriteStatus::kCancelled : FileWriteStatus::kWriteFailed;
  };
  int fd = -1;
  if (!Checked(onError, cancelled, [&] {
        fd = OpenForRewrite(target);
        return fd >= 0 ? 0 : errno;
      })) {
    return FileWriteStatus::kOpenFailed;
  }
  FdCloser closer{fd};
  const auto size = static_cast<int64_t>(bytes.size());
  if (!Checked(onError, cancelled, [&] { return ReserveFileSpace(fd, size); })) return failed();
  size_t done = 0;
  if (WriteAll(fd, bytes, onError, cancelled, &done) != 0) {
    return done == 0 ? failed() : FileWriteStatus::kPartlyWritten;
  }
  if (!Checked(onError, cancelled, [&] { return CutFile(fd, size); }) ||
      !Checked(onError, cancelled, [&] { return fsync(fd) == 0 ? 0 : errno; })) {
    return FileWriteStatus::kPartlyWritten;
  }
  closer.fd = -1;
  if (close(fd) != 0 && errno != EINTR) return FileWriteStatus::kPartlyWritten;
  return FileWriteStatus::kWritten;
}

}  // namespace

FileWriteStatus WriteFileAtomic(const std::string& fsPath, std::string_view bytes,
                                const FileErrorHandler& onError) {
  bool cancelled = false;
  auto failed = [&]() {
    return cancelled ? FileWriteStatus::kCancelled : FileWriteStatus::kWriteFailed;
  };
  // A symbolic link keeps pointing at the file: the file it names is written,
  // and made when it does not exist yet.
  std::string target;
  if (!FollowLinks(fsPath, target)) return FileWriteStatus::kOpenFailed;
  PathFacts old;
  const bool existed = GetPathFacts(target, old, false);
  if (existed && !old.isRegular) return FileWriteStatus::kOpenFailed;
  // The rename needs no permission on the file itself: ask for it explicitly.
  // A read-only file system is left to the open below, whose failure the
  // error box reports as write protection.
  if (existed && !MayWriteFile(target) && errno != EROFS) return FileWriteStatus::kOpenFailed;
  const std::string dir = DirectoryOfPath(target);
  bool inPlace = existed && (old.links > 1 || !MayWriteDirectory(dir));

  TempFile tmp;
  while (!inPlace) {
    tmp.fd = CreateTemporaryFile(dir, tmp.path);
    if (tmp.fd >= 0) break;
    const int err = errno;
    if (err == EINTR || Retry(onError, err, true, cancelled)) continue;
    return FileWriteStatus::kOpenFailed;  // cancelled or not, nothing was opened
  }
  if (!inPlace) {
    if (existed) {
      // A file of another owner (or a group the user is not in) would become the
      // saver's: then the file is written where it stands.
      if (!GiveOwnerAndMode(tmp.fd, old.uid, old.gid, old.mode)) inPlace = true;
    } else if (!SetFileMode(tmp.fd, NewFileMode())) {
      // Not fatal: the text is what matters; the file keeps the temporary's 0600.
    }
  }
  if (inPlace) {
    if (tmp.fd >= 0) {
      close(tmp.fd);
      tmp.fd = -1;
    }
    const FileWriteStatus written = WriteInPlace(target, bytes, onError, cancelled);
    if (written != FileWriteStatus::kWritten) return written;
    return Checked(onError, cancelled, [&] { return KeepWrittenFile(target, target); })
               ? written
               : failed();
  }

  size_t done = 0;
  if (WriteAll(tmp.fd, bytes, onError, cancelled, &done) != 0) return failed();
  if (!Checked(onError, cancelled, [&] { return fsync(tmp.fd) == 0 ? 0 : errno; })) {
    return failed();
  }
  const int fd = tmp.fd;
  tmp.fd = -1;
  if (close(fd) != 0 && errno != EINTR) {
    // The descriptor is gone either way; what it did not write cannot be retried.
    Retry(onError, errno, true, cancelled);
    return failed();
  }
  // Where the platform keeps files beyond the file system, the new text is kept
  // under the target's name before the name is given to it.
  if (!Checked(onError, cancelled, [&] { return KeepWrittenFile(tmp.path, target); })) {
    return failed();
  }
  if (!Checked(onError, cancelled,
               [&] { return rename(tmp.path.c_str(), target.c_str()) == 0 ? 0 : errno; })) {
    return failed();
  }
  tmp.renamed = true;
  // Make the rename itself durable; a failure here no longer risks the text.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return FileWriteStatus::kWritten;
}

namespace {

// The name of the n-th recovery file of base: base.kurtarma, base.kurtarma.1,
// ...; base is cut (at a character boundary) so the name is one a directory
// takes.
std::string RecoveryName(const std::string& base, int n) {
  std::string suffix = Cp857ToUtf8(text::kRecoverySuffix);
  if (n > 0) {
    suffix += '.';
    suffix += std::to_string(n);
  }
  std::string kept = base;
  if (kept.size() + suffix.size() > kMaxFileNameBytes) {
    size_t cut = kMaxFileNameBytes - suffix.size();
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
    kept.resize(cut);
  }
  return kept + suffix;
}

std::string JoinDirectory(const std::string& dir, const std::string& name) {
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// The recovery file's base name and the directories it may go to, in order,
// each once.
std::vector<std::string> RecoveryPlaces(const std::string& fsPath, std::string& base) {
  std::vector<std::string> dirs;
  auto add = [&](const std::string& d) {
    if (!d.empty() && std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  };
  std::string cwd;
  const bool haveCwd = CurrentDirectory(cwd);
  if (!fsPath.empty()) {
    base = LastPathComponent(fsPath);
    std::string dir = DirectoryOfPath(fsPath);
    if (dir == ".") dir = haveCwd ? cwd : "";
    add(dir);
  } else {
    base = Cp857ToUtf8(text::kUntitled);
  }
  if (haveCwd) add(cwd);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') add(home);
  add(TemporaryDirectory());
  add("/tmp");
  return dirs;
}

// Writes bytes to a fresh file of that name; -1 when it exists (EEXIST), 0 on
// failure, 1 when written.
int WriteFreshFile(const std::string& path, std::string_view bytes) {
  const int fd = CreateFileExclusive(path, 0600);
  if (fd < 0) return errno == EEXIST ? -1 : 0;
  bool cancelled = false;
  size_t done = 0;
  bool ok = WriteAll(fd, bytes, nullptr, cancelled, &done) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && KeepWrittenFile(path, path) == 0;
  if (!ok) unlink(path.c_str());
  return ok ? 1 : 0;
}

constexpr int kMaxRecoveryFiles = 1000;

// The source's path as the recovery file records it: absolute, so that the
// same name in another directory is another source.
std::string AbsoluteSourcePath(const std::string& fsPath) {
  if (fsPath.empty() || fsPath[0] == '/') return fsPath;
  std::string cwd;
  if (!CurrentDirectory(cwd)) return fsPath;
  return JoinDirectory(cwd, fsPath.starts_with("./") ? fsPath.substr(2) : fsPath);
}

std::string RecoveryHeaderStart() {
  return Cp857ToUtf8(text::kRecoveryHeader);
}

// The first line of a regular file (without its line end); false when it
// cannot be read. Never waits on a FIFO.
bool ReadFirstLine(const std::string& path, std::string& line) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  FdCloser closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  line.clear();
  char chunk[4096];
  while (line.size() < 8192) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(chunk, static_cast<size_t>(n));
    if (line.find('\n') != std::string::npos) break;
  }
  const size_t lf = line.find('\n');
  if (lf != std::string::npos) line.resize(lf);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

bool StripRecoveryHeader(std::string& bytes, std::string* source) {
  const std::string start = RecoveryHeaderStart();
  if (!bytes.starts_with(start)) return false;
  const size_t lf = bytes.find('\n');
  std::string line = bytes.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (source != nullptr) *source = line.substr(start.size());
  bytes.erase(0, lf == std::string::npos ? bytes.size() : lf + 1);
  return true;
}

std::string RecoveryPath(const Core& core) {
  std::string base;
  const std::vector<std::string> dirs = RecoveryPlaces(core.file.fsPath, base);
  const std::string name = RecoveryName(base, 0);
  return dirs.empty() ? name : JoinDirectory(dirs[0], name);
}

std::string RecoveryFileBytes(const Core& core) {
  std::string bytes;
  if (!core.file.fsPath.empty()) {
    bytes = RecoveryHeaderStart() + AbsoluteSourcePath(core.file.fsPath) +
            (core.file.crlf ? "\r\n" : "\n");
  }
  SourceFileState plain = core.file;
  plain.bom = false;  // after the first line a mark would be a character
  bytes += FormatSourceBytes(core.text, plain);
  return bytes;
}

bool WriteRecoveryFile(Core& core, std::string* writtenPath) {
  if (writtenPath != nullptr) writtenPath->clear();
  if (!core.text.textModified) return false;
  std::string base;
  const std::vector<std::string> dirs = RecoveryPlaces(core.file.fsPath, base);
  const std::string bytes = RecoveryFileBytes(core);
  for (const std::string& dir : dirs) {
    for (int n = 0; n < kMaxRecoveryFiles; ++n) {
      const std::string path = JoinDirectory(dir, RecoveryName(base, n));
      const int r = WriteFreshFile(path, bytes);
      if (r < 0) continue;  // taken: the next number
      if (r == 0) break;    // this directory takes no file: the next place
      if (writtenPath != nullptr) *writtenPath = path;
      return true;
    }
  }
  return false;
}

std::string NewestRecoveryFile(const std::string& fsPath) {
  if (fsPath.empty()) return "";
  std::string base;
  const std::vector<std::string> dirs = RecoveryPlaces(fsPath, base);
  const std::string header = RecoveryHeaderStart() + AbsoluteSourcePath(fsPath);
  std::string sourceDir = DirectoryOfPath(AbsoluteSourcePath(fsPath));
  std::string newest;
  int64_t newestTime = 0;
  int newestNumber = -1;
  for (const std::string& dir : dirs) {
    // Numbers may have gaps (a file removed by hand): probe on past a few.
    int misses = 0;
    for (int n = 0; n < kMaxRecoveryFiles && misses < 16; ++n) {
      const std::string path = JoinDirectory(dir, RecoveryName(base, n));
      PathFacts f;
      if (!GetPathFacts(path, f, false) || !f.isRegular) {
        ++misses;
        continue;
      }
      misses = 0;
      // Another file's recovery of the same name is not this file's.
      std::string first;
      if (!ReadFirstLine(path, first)) continue;
      const bool named = first.starts_with(RecoveryHeaderStart());
      if (named ? first != header : dir != sourceDir) continue;
      if (newest.empty() || f.modifiedNs > newestTime ||
          (f.modifiedNs == newestTime && n > newestNumber)) {
        newest = path;
        newestTime = f.modifiedNs;
        newestNumber = n;
      }
    }
  }
  return newest;
}

const char* SourceExtension(const Core& core) {
  const ProcessorDescriptor* processor = CurrentProcessor(core);
  return processor != nullptr ? *processor->extension : "";
}

namespace {

// The last component's extension from its last dot, or empty when it has none
// (a dot in first place starts a name, not an extension).
std::string ExtensionOf(std::string_view path) {
  const std::string name = LastPathComponent(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace

bool HasExtension(std::string_view path) {
  return !ExtensionOf(path).empty();
}

std::string ExtensionInCaseOf(std::string_view path, const char* extension) {
  const std::string name = LastPathComponent(path);
  const bool lower =
      std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  std::string out = extension;
  if (lower) {
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    }
  }
  return out;
}

int CpuForExtension(const Core& core, std::string_view path) {
  const std::string ext = ExtensionOf(path);
  if (ext.empty()) return -1;
  for (int cpu = 0; cpu < ProcessorCount(core); ++cpu) {
    const char* e = *core.processors[static_cast<size_t>(cpu)]->extension;
    if (ext.size() == std::strlen(e) && strncasecmp(ext.c_str(), e, ext.size()) == 0) return cpu;
  }
  return -1;
}

}  // namespace tz
