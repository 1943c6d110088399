// POSIX services the screen-level program needs (no terminal here).
#pragma once

#include <string>

namespace tz {

// The process's current directory (bytes as the file system gives them).
std::string CurrentDirectory();

// Runs the command interpreter named by COMSPEC, else SHELL, else /bin/sh, and
// waits for it. False when it could not be started.
bool RunUserShell();

}  // namespace tz
