// Executes arbitrary M6800 code from arbitrary registers, then takes every
// recorded step back: nothing may crash, and when the history held the whole
// run, registers and memory must be exactly as before it. The input gives
// the registers, the ring's size, the step count, and the bytes placed at PC.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/core.h"
#include "targets/m6800/m6800_exec.h"
#include "core/run.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_undo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  static auto core = std::make_unique<tz::Core>();
  static auto before = std::make_unique<std::array<uint8_t, tz::kMemorySize>>();
  tz::M6800State& s = M6800Of(*core);
  s.acca = data[0];
  s.accb = data[1];
  s.ccr = data[2];
  s.ix = static_cast<uint16_t>(data[3] << 8 | data[4]);
  s.sp = static_cast<uint16_t>(data[5] << 8 | data[6]);
  s.pc = static_cast<uint16_t>(data[7] << 8 | data[8]);
  // From a one-record scratch ring up to the full block.
  const size_t ringBytes = data[9] == 0 ? 0 : size_t{16} * (data[9] + 1) * 16;
  const uint64_t steps = static_cast<uint64_t>(data[10] << 8 | data[11]) % 5000;
  std::memset(core->Memory(), 0, tz::kMemorySize);
  for (size_t i = 12; i < size; ++i) {
    core->Memory()[static_cast<uint16_t>(s.pc + (i - 12))] = data[i];
  }
  tz::OpenUndoHistory(core->undo, sizeof(tz::M6800UndoRecord),
                      ringBytes == 0 ? 16 : std::min(ringBytes, tz::kUndoBlockMaxBytes));
  const tz::M6800State start = s;
  *before = *core->memory;

  const tz::RunResult result = tz::RunProgramM6800(*core, nullptr, steps);
  const uint16_t held = core->undo.Count();
  if (held >= core->undo.Capacity() && core->undo.Capacity() > 1) __builtin_trap();
  for (uint16_t i = 0; i < held; ++i) tz::StepBackM6800(*core);
  if (!core->undo.Empty()) __builtin_trap();
  if (held == result.steps && (!(s == start) || *core->memory != *before)) __builtin_trap();
  return 0;
}
