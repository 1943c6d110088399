#include "platform/posix.h"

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
  // Ctrl-C in the shell is the shell's business, not a request to end us.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execlp(shell, shell, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool ok = pid > 0;
  while (ok && waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) ok = false;
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace tz
