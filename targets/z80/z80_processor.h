// The Zilog Z80 as the framework sees it: its descriptor, listed by the
// registry.
#pragma once

#include "core/processor.h"

namespace tz {

extern const ProcessorDescriptor kZ80Processor;

}  // namespace tz
