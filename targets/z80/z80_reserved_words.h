// Register and condition names of the Z80, which no label may take.
#pragma once

#include "core/symbols.h"

namespace tz {

extern const ReservedWordTable kZ80ReservedWords;

}  // namespace tz
