#include "core/source_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/core.h"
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
  }
};

}  // namespace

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
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  // Plain ASCII reads the same either way; it is kept as UTF-8, the
  // platform's text convention, so that letters typed later stay readable.
  const bool utf8 = !HasNonAscii(bytes) || IsValidUtf8(bytes);
  file.encoding = utf8 ? SourceEncoding::kUtf8 : SourceEncoding::kCp857;
  // A byte-order mark is no character of the text (code page 857 has none).
  if (utf8 && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  size_t firstLf = bytes.find('\n');
  file.crlf = firstLf != std::string_view::npos && firstLf > 0 && bytes[firstLf - 1] == '\r';

  int count = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t lf = bytes.find('\n', pos);
    size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view raw = bytes.substr(pos, end - pos);
    pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (count == kMaxLines) {
      report.linesDropped = true;
      break;
    }
    std::string line = utf8 ? Utf8ToCp857(raw, &report.unmappable) : std::string(raw);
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
  for (int i = 0; i < text.lineCount; ++i) {
    std::string_view line(text.Line(i), kLineWidth);
    size_t n = line.find_last_not_of(' ');
    line = n == std::string_view::npos ? std::string_view() : line.substr(0, n + 1);
    if (file.encoding == SourceEncoding::kUtf8) {
      out += Cp857ToUtf8(line);
    } else {
      out.append(line);
    }
    out += file.crlf ? "\r\n" : "\n";
  }
  return out;
}

FileReadStatus ReadWholeFile(const std::string& fsPath, std::string& bytes,
                             const FileErrorHandler& onError) {
  bytes.clear();
  bool cancelled = false;
  int fd;
  for (;;) {
    fd = open(fsPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) break;
    const int err = errno;
    if (err == EINTR) continue;
    if (err == ENOENT) return FileReadStatus::kMissing;
    if (err == EISDIR || !Retry(onError, err, false, cancelled)) return FileReadStatus::kUnreadable;
  }
  FdCloser closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a directory, a device, a pipe
    return FileReadStatus::kUnreadable;
  }
  std::vector<char> chunk(1 << 16);
  while (bytes.size() < kMaxReadBytes) {
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n > 0) {
      bytes.append(chunk.data(), static_cast<size_t>(n));
      continue;
    }
    if (n == 0) break;
    const int err = errno;
    if (err == EINTR || Retry(onError, err, false, cancelled)) continue;
    bytes.clear();
    return FileReadStatus::kUnreadable;
  }
  return FileReadStatus::kRead;
}

FileWriteStatus WriteFileAtomic(const std::string& fsPath, std::string_view bytes,
                                const FileErrorHandler& onError) {
  bool cancelled = false;
  auto failed = [&]() {
    return cancelled ? FileWriteStatus::kCancelled : FileWriteStatus::kWriteFailed;
  };
  // A symbolic link keeps pointing at the file: the file it names is replaced.
  std::string target = fsPath;
  struct stat lst {};
  if (lstat(fsPath.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(fsPath.c_str(), resolved) != nullptr) target = resolved;
  }
  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return FileWriteStatus::kOpenFailed;

  TempFile tmp;
  for (;;) {
    std::vector<char> name(target.begin(), target.end());
    const char kPattern[] = ".tzXXXXXX";
    name.insert(name.end(), kPattern, kPattern + sizeof(kPattern));
    tmp.fd = mkostemp(name.data(), O_CLOEXEC);
    if (tmp.fd >= 0) {
      tmp.path = name.data();
      break;
    }
    const int err = errno;
    if (err == EINTR || Retry(onError, err, true, cancelled)) continue;
    return cancelled ? FileWriteStatus::kCancelled : FileWriteStatus::kOpenFailed;
  }
  // The new file gets the old file's permissions, or the usual ones for a new file.
  mode_t mode;
  if (existed) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(tmp.fd, mode) != 0) {
    // Not fatal: the text is what matters; the file keeps mkstemp's 0600.
  }

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(tmp.fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    const int err = n == 0 ? EIO : errno;
    if (err == EINTR || Retry(onError, err, true, cancelled)) continue;
    return failed();
  }
  while (fsync(tmp.fd) != 0) {
    const int err = errno;
    if (err == EINTR || Retry(onError, err, true, cancelled)) continue;
    return failed();
  }
  const int fd = tmp.fd;
  tmp.fd = -1;
  if (close(fd) != 0 && errno != EINTR) {
    // The descriptor is gone either way; what it did not write cannot be retried.
    Retry(onError, errno, true, cancelled);
    return failed();
  }
  while (rename(tmp.path.c_str(), target.c_str()) != 0) {
    const int err = errno;
    if (err == EINTR || Retry(onError, err, true, cancelled)) continue;
    return failed();
  }
  tmp.renamed = true;
  // Make the rename itself durable; a failure here no longer risks the text.
  const std::string dir = DirectoryOfPath(target);
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return FileWriteStatus::kWritten;
}

std::string RecoveryPath(const Core& core) {
  if (!core.file.fsPath.empty()) return core.file.fsPath + Cp857ToUtf8(text::kRecoverySuffix);
  std::string name = Cp857ToUtf8(text::kUntitled) + Cp857ToUtf8(text::kRecoverySuffix);
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? name : (cwd / name).string();
}

bool WriteRecoveryFile(Core& core, std::string* writtenPath) {
  if (writtenPath != nullptr) writtenPath->clear();
  if (!core.text.textModified) return false;
  // Beside the source first; where that directory takes no new file (read-only,
  // gone), in the current directory, then in the home directory.
  std::vector<std::string> places{RecoveryPath(core)};
  const std::string name = LastPathComponent(places[0]);
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (!ec) places.push_back((cwd / name).string());
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != 0)
    places.push_back((std::filesystem::path(home) / name).string());
  const std::string bytes = FormatSourceBytes(core.text, core.file);
  for (size_t i = 0; i < places.size(); ++i) {
    const std::string& path = places[i];
    if (std::find(places.begin(), places.begin() + static_cast<long>(i), path) !=
        places.begin() + static_cast<long>(i)) {
      continue;  // tried already
    }
    if (WriteFileAtomic(path, bytes, nullptr) == FileWriteStatus::kWritten) {
      if (writtenPath != nullptr) *writtenPath = path;
      return true;
    }
  }
  return false;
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

int CpuForExtension(const Core& core, std::string_view path) {
  const std::string ext = ExtensionOf(path);
  if (ext.empty()) return -1;
  for (const ProcessorDescriptor* processor : core.processors) {
    if (processor == nullptr) continue;
    const char* e = *processor->extension;
    if (ext.size() == std::strlen(e) && strncasecmp(ext.c_str(), e, ext.size()) == 0) {
      return processor->cpu;
    }
  }
  return -1;
}

}  // namespace tz
