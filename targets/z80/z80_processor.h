// The Zilog Z80 as the framework sees it: its descriptor and its trace
// screen items, listed by the registry.
#pragma once

#include "core/processor.h"
#include "trace/trace_cpu_ui.h"

namespace tz {

extern const ProcessorDescriptor kZ80Processor;
extern const TraceCpuItems kZ80TraceItems;

}  // namespace tz
