// The single entry into assembling, whatever the selected processor; the
// workbench's compile commands and the batch command line call it.
#pragma once

namespace tz {

struct Core;

// Assembles the source text for core.targetCpu, then looks up the start label
// ("BASLA", then "BAŞLA") into StartAddress; a missing one is error 40 on the
// last line. The results are the error list, the symbols, StartAddress, memory
// and the line-code map. The bytes the previous compile wrote (by the map it
// left) are cleared first.
void CompileSource(Core& core);

}  // namespace tz
