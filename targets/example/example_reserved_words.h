// Register names of the example processor, which no label may take.
#pragma once

#include "core/symbols.h"

namespace tz {

extern const ReservedWordTable kExampleReservedWords;

}  // namespace tz
