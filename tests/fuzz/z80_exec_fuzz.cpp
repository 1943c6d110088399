// Executes arbitrary Z80 code from arbitrary registers, then takes every
// recorded step back: nothing may crash, and when the history held the whole
// run, registers and memory must be exactly as before it. The input gives the
// register file, the ring's size, the step count, and the bytes placed at PC.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/core.h"
#include "core/run.h"
#include "core/undo.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_run.h"
#include "targets/z80/z80_undo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr size_t kHeader = tz::kZ80StateBytes + 3;
  if (size < kHeader) return 0;
  static auto core = std::make_unique<tz::Core>();
  static auto before = std::make_unique<std::array<uint8_t, tz::kMemorySize>>();
  tz::Z80State& s = tz::Z80Of(*core);
  s.SetBytes(data);
  const uint8_t ringSize = data[tz::kZ80StateBytes];
  // From a one-record scratch ring up to the full block.
  const size_t ringBytes = size_t{tz::kZ80UndoRecordBytes} * (ringSize + 1) * 8;
  const uint64_t steps =
      static_cast<uint64_t>(data[tz::kZ80StateBytes + 1] << 8 | data[tz::kZ80StateBytes + 2]) %
      5000;
  std::memset(core->Memory(), 0, tz::kMemorySize);
  for (size_t i = kHeader; i < size; ++i)
    core->Memory()[static_cast<uint16_t>(s.pc() + (i - kHeader))] = data[i];
  tz::OpenUndoHistory(core->undo, tz::kZ80UndoRecordBytes,
                      ringSize == 0 ? tz::kZ80UndoRecordBytes
                                    : std::min(ringBytes, tz::kUndoBlockMaxBytes));
  const tz::Z80State start = s;
  *before = *core->memory;

  const tz::RunResult result = tz::RunProgramZ80(*core, nullptr, steps);
  const uint16_t held = core->undo.Count();
  if (held >= core->undo.Capacity() && core->undo.Capacity() > 1) __builtin_trap();
  for (uint16_t i = 0; i < held; ++i) tz::StepBackZ80(*core);
  if (!core->undo.Empty()) __builtin_trap();
  if (held == result.steps && (!(s == start) || *core->memory != *before)) __builtin_trap();
  return 0;
}
