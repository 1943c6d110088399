#include "platform/posix.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace tz {

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX + 1);
  if (getcwd(buf.data(), buf.size()) == nullptr) return "/";
  return buf.data();
}

}  // namespace tz
