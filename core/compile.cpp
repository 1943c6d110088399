#include "core/compile.h"

#include <cstring>

#include "core/core.h"
#include "core/errors.h"
#include "core/symbols.h"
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
  const ProcessorDescriptor* processor = CurrentProcessor(core);
  if (processor != nullptr && processor->assemble != nullptr) {
    processor->assemble(core);
  } else {
    // A processor without an assembler: the tables are reset and the
    // missing start label is the one error.
    ResetCompileTables(core);
    core.firstPass = false;
  }
  LookUpStartLabel(core);
}

}  // namespace tz
