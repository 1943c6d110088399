// The Motorola 6800 as the framework sees it: its descriptor and its trace
// screen items, listed by the registry.
#pragma once

#include "core/processor.h"
#include "trace/trace_cpu_ui.h"

namespace tz {

extern const ProcessorDescriptor kM6800Processor;
extern const TraceCpuItems kM6800TraceItems;

}  // namespace tz
