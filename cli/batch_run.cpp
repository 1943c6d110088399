#include "cli/batch_run.h"

#include <cstring>

namespace tz {

bool IsBatchRunCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--run") == 0 || std::strcmp(argv[i], "--load-state") == 0)
      return true;
  }
  return false;
}

int RunBatchExecution(int, char**) {
  return 2;
}

}  // namespace tz
