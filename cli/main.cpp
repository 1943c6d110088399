// Program entry of tezgah and tezgah-ascii: a batch mode when the first
// argument begins with "--", otherwise the full-screen workbench.
#include <cstdio>
#include <new>

#include "cli/batch.h"
#include "app/workbench_main.h"

int main(int argc, char** argv) {
  if (tz::IsBatchCommand(argc, argv)) return tz::FinishBatchOutput(tz::RunBatch(argc, argv));
  return tz::RunWorkbench(argc, argv);
}
