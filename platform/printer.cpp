/*
 * Runs lpr as a child process and feeds it the listing through a pipe. Open makes the pipe and the
 * error file, spawns the command and keeps the write end, Write pushes bytes into it, and Close
 * ends the input, reaps the child and fetches the first line of its error text. pid_ marks a
 * running command and decides whether Close and the destructor have work to do. SIGPIPE is ignored
 * for the whole process from a successful Open until Close puts the old handler back.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace tz {

namespace {

// An anonymous file for the command's error output: a file, not a pipe, so a
// chatty command can never block while the listing is still being written.
int OpenErrorFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir != nullptr && dir[0] != 0 ? dir : "/tmp") + "/tezgah-lpr-XXXXXX";
  const int fd = ::mkstemp(name.data());
  // The descriptor keeps the file alive without its name, so the file vanishes with its last
  // descriptor and needs no clean-up.
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

std::string FirstLine(int fd) {
  std::string line;
  // The child writes through a duplicate that shares this file offset, so reading starts at the
  // end of its text unless the offset goes back to 0.
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return line;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n' || buffer[i] == '\r') return line;
      line.push_back(buffer[i]);
    }
    if (line.size() >= 1024) break;
  }
  return line;
}

}  // namespace

PrinterPipe::~PrinterPipe() {
  if (pid_ >= 0) Close();
}

bool PrinterPipe::Open(const std::string& /*source*/) {
  errorLine_.clear();
  int fds[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise never see the end of
  // its input; the copy dup2 puts on standard input stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  errorFile_ = OpenErrorFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errorFile_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errorFile_, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  char name[] = "lpr";
  char* const argv[] = {name, nullptr};
  pid_t pid = -1;
  const int err = ::posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    if (errorFile_ >= 0) ::close(errorFile_);
    errorFile_ = -1;
    // posix_spawnp returns its error instead of promising errno, and the close calls may change
    // errno, so it is set last.
    errno = err;
    return false;
  }
  pid_ = pid;
  input_ = fds[1];
  // A print command that ends early must not end the workbench with SIGPIPE.
  oldPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
  return true;
}

bool PrinterPipe::Write(std::string_view bytes) {
  if (input_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The pipe is closed before the wait: a command that reads to the end of its input would otherwise
// never finish, and waitpid would hang.
bool PrinterPipe::Close() {
  if (pid_ < 0) return false;
  ::close(input_);
  input_ = -1;
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  pid_ = -1;
  std::signal(SIGPIPE, oldPipeHandler_);
  errorLine_ = FirstLine(errorFile_);
  if (errorFile_ >= 0) ::close(errorFile_);
  errorFile_ = -1;
  return done >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tz
