// The trace-screen items of each processor, by TargetCpu index; a processor
// joins the trace screen by adding its table here.
#include "asm/core.h"
#include "trace/trace_cpu_ui.h"

namespace tz {

const TraceCpuItems* TraceCpuOf(int targetCpu) {
  switch (targetCpu) {
    case kCpuM6800:
      return &M6800TraceItems();
    default:
      return nullptr;
  }
}

}  // namespace tz
