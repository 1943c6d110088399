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

// The bytes the previous compile wrote go before this compile writes its own,
// so memory holds only the program now in the editor; the map starts empty.
void ClearPreviousCode(Core& core) {
  uint8_t* memory = core.Memory();
  for (LineCode& code : core.lineCode.lines) {
    if (!code.reservesOnly) {
      for (int i = 0; i < code.count; ++i) memory[static_cast<uint16_t>(code.address + i)] = 0;
    }
    code = LineCode{};
  }
}

}  // namespace

void CompileSource(Core& core) {
  ClearPreviousCode(core);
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
