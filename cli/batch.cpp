#include "cli/batch.h"

#include <cstdio>
#include <cstring>

#include "cli/batch_run.h"

namespace tz {

bool IsBatchCommand(int argc, char** argv) {
  return argc > 1 && std::strncmp(argv[1], "--", 2) == 0;
}

int RunBatch(int argc, char** argv) {
  if (IsBatchRunCommand(argc, argv)) return RunBatchExecution(argc, argv);
  std::fprintf(stderr, "tezgah: bilinmeyen seçenek: %s\n", argv[1]);
  return 2;
}

}  // namespace tz
