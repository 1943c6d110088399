#include "targets/z80/z80_processor.h"

#include <cstdio>

#include "core/core.h"
#include "targets/z80/z80_asm.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_disasm.h"
#include "targets/z80/z80_exec.h"
#include "targets/z80/z80_image.h"
#include "targets/z80/z80_reserved_words.h"
#include "targets/z80/z80_run.h"
#include "targets/z80/z80_undo.h"
#include "text/texts.h"

namespace tz {

Z80State& Z80Of(const Core& core) {
  return ProcessorStateIn<Z80State>(core, kCpuZ80);
}

namespace {

std::string BatchRegisterLineZ80(const Core& core, uint64_t steps) {
  const Z80State& s = Z80Of(core);
  char line[112];
  std::snprintf(line, sizeof line,
                "AF=%04X BC=%04X DE=%04X HL=%04X IX=%04X IY=%04X SP=%04X PC=%04X STEPS=%llu",
                s.af(), s.bc(), s.de(), s.hl(), s.ix(), s.iy(), s.sp(), s.pc(),
                static_cast<unsigned long long>(steps));
  return line;
}

}  // namespace

const ProcessorDescriptor kZ80Processor = {
    .cpu = kCpuZ80,
    .batchName = "z80",
    .extension = &text::kExtZ80,
    .titleSuffix = &text::kCpuSuffixZ80,
    .reservedWords = &kZ80ReservedWords,
    .machineCode = true,
    .assemble = AssembleZ80,
    .readPc = [](const Core& c) -> uint16_t { return Z80Of(c).pc(); },
    .readSp = [](const Core& c) -> uint16_t { return Z80Of(c).sp(); },
    .resetPcSp = [](Core& c) { ResetForTrace(Z80Of(c), c.startAddress, c.stackInitAddress); },
    .step = StepZ80,
    .run = RunProgramZ80,
    .stepOver = StepOverZ80,
    .runToAddress = RunToAddressZ80,
    .stepCount = StepCountZ80,
    .undoRecordSize = kZ80UndoRecordBytes,
    .stepBack = StepBackZ80,
    .machineImageBytes = kZ80MachineImageBytes,
    .saveMachine = SaveZ80Image,
    .loadMachine = LoadZ80Image,
    .formatCodeLine = [](const Core& c, uint16_t address, char* line68) -> uint16_t {
      return FormatCodeLineZ80(c.Memory(), address, line68);
    },
    .longestInstruction = 4,
    .batchRegisterLine = BatchRegisterLineZ80,
};

}  // namespace tz
