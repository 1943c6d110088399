// The example processor ("ÖRNEK MİB") as the framework sees it: its descriptor, listed by the
// registry.
#pragma once

#include "core/processor.h"

namespace tz {

extern const ProcessorDescriptor kExampleProcessor;

}  // namespace tz
