// The M6800 assembler: fixed-column source lines into machine code in memory,
// the line-code map, symbols and errors. Called by the compile driver.
#pragma once

namespace tz {

struct Core;

// Assembles the whole source text: resets the tables, then the two passes.
void AssembleM6800(Core& core);
// Assembles line core.currentLine at core.locationCounter (both passes).
void AssembleLineM6800(Core& core);

}  // namespace tz
