// Source files: the current file's path and how it was stored.
#pragma once

#include <string>

namespace tz {

struct SourceFileState {
  std::string path;  // code page 857 as shown; the untitled placeholder at start
};

}  // namespace tz
