#include "platform/posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace tz {

namespace {

// The temporary file of the save in progress, for the signal handler.
char g_temporaryPath[PATH_MAX + 1];
volatile std::sig_atomic_t g_haveTemporary = 0;

// Signals whose default action ends the program and that another program (or
// the terminal) sends; faults are left to their default action.
constexpr int kBatchEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGALRM,
                                       SIGUSR1, SIGUSR2,   SIGXCPU, SIGVTALRM, SIGPROF};

void RemoveTemporaryAndEnd(int sig) {
  if (g_haveTemporary != 0) unlink(g_temporaryPath);
  signal(sig, SIG_DFL);
  raise(sig);  // delivered, with its default action, once the handler returns
}

sigset_t BatchEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kBatchEndingSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void ForgetTemporaryFile() {
  g_haveTemporary = 0;
}

void PrepareBatchSignals() {
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndEnd;
  sigemptyset(&action.sa_mask);
  for (int sig : kBatchEndingSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;  // nohup
    sigaction(sig, &action, nullptr);
  }
}

bool CurrentDirectory(std::string& out) {
  std::vector<char> buf(PATH_MAX + 1);
  // A deleted directory gives ENOENT; one longer than PATH_MAX gives ERANGE.
  // Either way there is no name to stand in for it.
  if (getcwd(buf.data(), buf.size()) == nullptr || buf[0] != '/') return false;
  out = buf.data();
  return true;
}

bool RunUserShell() {
  const char* shell = std::getenv("COMSPEC");
  if (shell == nullptr || shell[0] == 0) shell = std::getenv("SHELL");
  if (shell == nullptr || shell[0] == 0) shell = "/bin/sh";
  // A close-on-exec pipe tells a failed exec apart from a shell that ran and
  // ended with any status (127 included, after a command that was not found).
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  // Ctrl-C in the shell is the shell's business, not a request to end us.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execlp(shell, shell, static_cast<char*>(nullptr));
    const char failed = 1;
    ssize_t ignored = write(report[1], &failed, 1);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  bool ok = pid > 0;
  if (ok) {
    char failed = 0;
    ssize_t n;
    while ((n = read(report[0], &failed, 1)) < 0 && errno == EINTR) {
    }
    if (n == 1) ok = false;
  }
  close(report[0]);
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return ok;
}

bool GetPathFacts(const std::string& path, PathFacts& out, bool followLinks) {
  struct stat st {};
  if ((followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) return false;
  out.isLink = S_ISLNK(st.st_mode);
  out.isRegular = S_ISREG(st.st_mode);
  out.isDirectory = S_ISDIR(st.st_mode);
  out.mode = st.st_mode & 07777;
  out.uid = st.st_uid;
  out.gid = st.st_gid;
  out.links = st.st_nlink;
  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.size = st.st_size;
  out.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  PathFacts fa, fb;
  return GetPathFacts(a, fa) && GetPathFacts(b, fb) && fa.device == fb.device &&
         fa.inode == fb.inode;
}

bool MayWriteFile(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool MayWriteDirectory(const std::string& directory) {
  return faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink(target.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return false;
    std::string next(buf.data(), static_cast<size_t>(n));
    if (next.empty()) {
      errno = ENOENT;
      return false;
    }
    if (next[0] != '/') {
      // Relative to the directory that holds the link.
      const size_t slash = target.rfind('/');
      if (slash != std::string::npos) next = target.substr(0, slash + 1) + next;
    }
    target = next;
  }
  errno = ELOOP;
  return false;
}

int CreateFileExclusive(const std::string& path, uint32_t mode) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
              static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int CreateTemporaryFile(const std::string& directory, std::string& path) {
  // A short name of its own, not the target's name with a suffix, so that a
  // target whose name is as long as a name may be still gets one.
  std::string name = directory + (directory.ends_with('/') ? "" : "/") + ".tz-XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back(0);
  // No ending signal between the file's creation and the note of its name.
  const sigset_t ending = BatchEndingSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &ending, &before);
  const int fd = mkostemp(buf.data(), O_CLOEXEC);
  const int err = errno;
  if (fd >= 0) {
    path = buf.data();
    if (path.size() < sizeof g_temporaryPath) {
      path.copy(g_temporaryPath, path.size());
      g_temporaryPath[path.size()] = 0;
      g_haveTemporary = 1;
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return fd;
}

int OpenForRewrite(const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool GiveOwnerAndMode(int fd, uint32_t uid, uint32_t gid, uint32_t mode) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  if ((st.st_uid != uid || st.st_gid != gid) && fchown(fd, uid, gid) != 0) return false;
  // Set after the owner: changing the owner clears the set-id bits.
  return fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

bool SetFileMode(int fd, uint32_t mode) {
  return fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

uint32_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int ReserveFileSpace(int fd, int64_t size) {
  if (size <= 0) return 0;
  const int err = posix_fallocate(fd, 0, static_cast<off_t>(size));
  // File systems without reservation: the write itself will tell.
  return err == EOPNOTSUPP || err == EINVAL || err == EBADF ? 0 : err;
}

int CutFile(int fd, int64_t size) {
  while (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? std::string(dir) : std::string("/tmp");
}

}  // namespace tz
