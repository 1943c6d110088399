// The example processor ("ÖRNEK MİB") as the framework sees it: its descriptor
// and its trace-screen items, listed by the registry.
#pragma once

#include "core/processor.h"
#include "trace/trace_cpu_ui.h"

namespace tz {

extern const ProcessorDescriptor kExampleProcessor;
extern const TraceCpuItems kExampleTraceItems;

}  // namespace tz
