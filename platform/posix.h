// POSIX services the screen-level program needs (no terminal here).
#pragma once

#include <string>

namespace tz {

// The process's current directory (bytes as the file system gives them).
std::string CurrentDirectory();

}  // namespace tz
