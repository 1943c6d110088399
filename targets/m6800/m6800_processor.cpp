/*
 * Describes the M6800 to the framework as one constant table of functions and data: assembling,
 * stepping, undo, machine images and the names the program shows. Registers are read straight from
 * the state M6800Of finds, but written through SetM6800Register, which first completes the newest
 * undo record so that a step back can restore the old values. Flags refer to registers by row
 * index and stopKind returns an index into the stop names, so the order of those tables matters.
 */
#include "targets/m6800/m6800_processor.h"

#include <cstdio>
#include <iterator>

#include "core/core.h"
#include "targets/m6800/m6800_asm.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_disasm.h"
#include "targets/m6800/m6800_exec.h"
#include "targets/m6800/m6800_machine_state.h"
#include "targets/m6800/m6800_opcodes.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_undo.h"
#include "text/texts.h"

namespace tz {

// The core is const but the state comes back writable, so the readers and the setters share this
// one accessor.
M6800State& M6800Of(const Core& core) {
  return ProcessorStateIn<M6800State>(core, kM6800Processor);
}

namespace {

std::string BatchRegisterLineM6800(const Core& core, uint64_t steps) {
  const M6800State& s = M6800Of(core);
  // The longest line fits: 53 characters up to and including "STEPS=", at most 20 digits for a
  // 64-bit count and the terminating zero make 74.
  char line[96];
  std::snprintf(line, sizeof line, "ACCA=%02X ACCB=%02X IX=%04X SP=%04X PC=%04X CCR=%02X STEPS=%llu",
                s.acca, s.accb, s.ix, s.sp, s.pc, s.ccr, static_cast<unsigned long long>(steps));
  return line;
}

// The registers as the panel names them, for the exercise checks.
constexpr ProcessorRegister kM6800Registers[] = {
    {"ACCA", 8, [](const Core& c) -> uint16_t { return M6800Of(c).acca; },
     SetM6800Register<&M6800State::acca>},
    {"ACCB", 8, [](const Core& c) -> uint16_t { return M6800Of(c).accb; },
     SetM6800Register<&M6800State::accb>},
    {"IX", 16, [](const Core& c) -> uint16_t { return M6800Of(c).ix; },
     SetM6800Register<&M6800State::ix>},
    {"SP", 16, [](const Core& c) -> uint16_t { return M6800Of(c).sp; },
     SetM6800Register<&M6800State::sp>},
    {"PC", 16, [](const Core& c) -> uint16_t { return M6800Of(c).pc; },
     SetM6800Register<&M6800State::pc>},
    {"CCR", 8, [](const Core& c) -> uint16_t { return M6800Of(c).ccr; },
     SetM6800Register<&M6800State::ccr>},
};
// Row of CCR in kM6800Registers, counted from 0. A row inserted before it would leave the flags
// masking another register unless this number moves too.
constexpr uint8_t kCcrIndex = 5;

constexpr ProcessorFlag kM6800Flags[] = {
    {"H", kCcrIndex, kM6800FlagH}, {"I", kCcrIndex, kM6800FlagI}, {"N", kCcrIndex, kM6800FlagN},
    {"Z", kCcrIndex, kM6800FlagZ}, {"V", kCcrIndex, kM6800FlagV}, {"C", kCcrIndex, kM6800FlagC},
};

// The stopping instructions, in the order stopKind counts them.
constexpr const char* kM6800StopNames[] = {"SWI", "WAI", "TANIMSIZ"};

// A run that ended at a stopping instruction leaves PC on its opcode.
int M6800StopKind(const Core& core) {
  // The result indexes kM6800StopNames; -1 means PC is on an ordinary instruction, as can happen
  // when a run ends at its step limit.
  switch (M6800KindOf(core.Memory()[M6800Of(core).pc])) {
    case M6800Kind::kSwi:
      return 0;
    case M6800Kind::kWai:
      return 1;
    case M6800Kind::kUndefined:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

const ProcessorDescriptor kM6800Processor = {
    .batchName = "m6800",
    .extension = &text::kExtM6800,
    .titleSuffix = &text::kCpuSuffixM6800,
    .menuText = &text::kMenuCompileM6800,
    .menuHint = &text::kHintCompileM6800,
    .fullName = &text::kFullNameM6800,
    .shortName = &text::kShortNameM6800,
    .exitHintPlace = 1,
    .startRegister = &text::kStartRegisterM6800,
    .reservedWords = &kM6800ReservedWords,
    .machineCode = true,
    .assemble = AssembleM6800,
    .readPc = [](const Core& c) -> uint16_t { return M6800Of(c).pc; },
    .readSp = [](const Core& c) -> uint16_t { return M6800Of(c).sp; },
    .resetPcSp =
        [](Core& c) {
          // Has to precede the two writes: a record that lacks SP copies the current one, which
          // after the assignment would be the new stack address. PC needs no copy, since a record
          // holds it in any case.
          KeepRegistersForStepBackM6800(c);
          M6800State& s = M6800Of(c);
          s.pc = c.startAddress;
          s.sp = c.stackInitAddress;
        },
    .step = StepM6800,
    .run = RunProgramM6800,
    .stepOver = StepOverM6800,
    .runToAddress = RunToAddressM6800,
    .stepCount = StepCountM6800,
    .undoRecordSize = sizeof(M6800UndoRecord),
    .stepBack = StepBackM6800,
    .machineImageBytes = kM6800MachineImageBytes,
    .saveMachine = SaveMachineStateM6800,
    .loadMachine = LoadMachineStateM6800,
    .formatCodeLine = [](const Core& c, uint16_t address, char* line68) -> uint16_t {
      return FormatCodeLineM6800(c.Memory(), address, line68);
    },
    .longestInstruction = 3,
    .batchRegisterLine = BatchRegisterLineM6800,
    .registers = kM6800Registers,
    .registerCount = std::size(kM6800Registers),
    .flags = kM6800Flags,
    .flagCount = std::size(kM6800Flags),
    .stopNames = kM6800StopNames,
    .stopCount = std::size(kM6800StopNames),
    .stopKind = M6800StopKind,
    .wordOrder = WordOrder::kHighFirst,
    .mnemonicName = [](int i) { return TrimmedName(M6800OpcodeTable[i + 1].mnemonic); },
    .mnemonicCount = kM6800OpcodeRows - 1,  // row 0 is the blank field
};

}  // namespace tz
