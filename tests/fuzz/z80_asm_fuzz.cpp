// Feeds arbitrary source text to the Z80 assembler, the listing and the Intel
// HEX writer: none may crash or touch memory outside its tables. The input is
// the whole source file; the core is reused, so memory keeps earlier programs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "cli/batch_source.h"
#include "core/core.h"
#include "core/listing.h"
#include "targets/z80/z80_asm.h"
#include "tests/support/processors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static auto core = std::make_unique<tz::Core>();
  core->targetCpu = tz::kCpuZ80;
  tz::FillSourceTextFromBytes(core->text,
                              std::string_view(reinterpret_cast<const char*>(data), size));
  tz::AssembleZ80(*core);
  if (core->errors.count < 0 || core->errors.count > tz::kMaxErrors || core->symbols.count < 0 ||
      core->symbols.count > tz::kMaxSymbols || core->forwardRefs.count < 0 ||
      core->forwardRefs.count > tz::kMaxForwardRefs) {
    __builtin_trap();
  }
  tz::StringListingSink sink;
  tz::WriteListing(*core, sink);
  (void)tz::MakeIntelHex(*core);
  return 0;
}
