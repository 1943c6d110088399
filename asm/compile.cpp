#include "asm/compile.h"

#include <cstring>

#include "asm/core.h"
#include "asm/errors.h"
#include "asm/symbols.h"
#include "targets/m6800/m6800_asm.h"
#include "text/texts.h"

namespace tz {

namespace {

void LookUpStartLabel(Core& core) {
  const char* first = text::kStartLabel1;
  const char* second = text::kStartLabel2;
  core.startAddress = LookupSymbol(core, first, static_cast<int>(std::strlen(first)));
  if (core.symbols.symbolMissing && std::strcmp(first, second) != 0) {
    core.startAddress = LookupSymbol(core, second, static_cast<int>(std::strlen(second)));
  }
  if (core.symbols.symbolMissing) AddError(core, core.text.lineCount - 1, kErrNoStartLabel);
}

}  // namespace

void CompileSource(Core& core) {
  switch (core.targetCpu) {
    case kCpuM6800:
      AssembleM6800(core);
      break;
    default:
      // The Z80 and example-processor assemblers are called here once they
      // exist; until then their compile only resets the tables.
      ResetCompileTables(core);
      core.firstPass = false;
      break;
  }
  LookUpStartLabel(core);
}

}  // namespace tz
