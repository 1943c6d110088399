#include "platform/file_store.h"

namespace tz {

// The file system keeps what was written and flushed: nothing more to confirm.
int KeepWrittenFile(const std::string& /*written*/, const std::string& /*as*/) {
  return 0;
}

std::string KeptFolder() {
  return {};
}

bool ShellAvailable() {
  return true;
}

}  // namespace tz
