#include "platform/posix.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace tz {

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX + 1);
  if (getcwd(buf.data(), buf.size()) == nullptr) return "/";
  return buf.data();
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

}  // namespace tz
