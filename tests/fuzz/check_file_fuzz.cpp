// Feeds arbitrary text to the check-file parser and runs what it accepts
// against a small M6800 program: neither may crash, and a case never runs
// past its step limit. Step limits are capped so that a run stays short.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "cli/batch_source.h"
#include "core/check_file.h"
#include "core/check_run.h"
#include "core/core.h"
#include "targets/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static auto base = [] {
    auto core = std::make_unique<tz::Core>();
    tz::AttachProcessors(*core);
    tz::FillSourceTextFromBytes(core->text,
                                "         ORG   $4000\n"
                                "BASLA    LDAA  SAYI\n"
                                "DONGU    DECA\n"
                                "         BNE   DONGU\n"
                                "         STAA  0,X\n"
                                "         SWI\n"
                                "SAYI     FCB   3\n");
    return core;
  }();
  tz::CheckFile file;
  const auto errors =
      tz::ParseCheckFile(*base, std::string_view(reinterpret_cast<const char*>(data), size), file);
  if (!errors.empty()) return 0;
  if (file.stepLimit > 2000) file.stepLimit = 2000;
  for (tz::CheckCase& c : file.cases) {
    if (c.stepLimit > 2000) c.stepLimit = 2000;
    const tz::CheckCaseResult r = tz::RunCheckCase(*base, base->text, file, c);
    const uint64_t limit = c.stepLimit != 0 ? c.stepLimit : file.stepLimit;
    if (r.steps > limit || r.passed != r.mismatches.empty()) __builtin_trap();
  }
  return 0;
}
