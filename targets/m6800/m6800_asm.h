// The M6800 assembler: fixed-column source lines into machine code in memory,
// the line-code map, symbols and errors. Called by the compile driver.
#pragma once

#include "core/symbols.h"

namespace tz {

struct Core;

// X: the one name the M6800's labels may not take.
extern const ReservedWordTable kM6800ReservedWords;

// Assembles the whole source text: resets the tables, then the two passes.
void AssembleM6800(Core& core);
// Assembles line core.currentLine at core.locationCounter (both passes).
void AssembleLineM6800(Core& core);

}  // namespace tz
