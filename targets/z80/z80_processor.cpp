/*
 * Describes the Z80 to the framework as one table of constants and functions, through which shared
 * code assembles, steps, runs and inspects it. The functions here that take a Core find the
 * registers in it through Z80Of. Those that change registers first call
 * KeepRegistersForStepBackZ80, so that a later StepBackZ80 still restores the values from before
 * the newest recorded instruction. The flag table and the trace panel rows refer to the register
 * table by index, so its order is part of the contract.
 */
#include "targets/z80/z80_processor.h"

#include <cstdio>
#include <iterator>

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

// The state comes back mutable even from a const Core, so that getters and setters share this one
// accessor.
Z80State& Z80Of(const Core& core) {
  return ProcessorStateIn<Z80State>(core, kZ80Processor);
}

namespace {

// The longest line fits the buffer: eight register fields of 8 characters, spaces included, make
// 64, STEPS= adds 6 and a 64-bit count up to 20 digits, 91 with the terminator.
std::string BatchRegisterLineZ80(const Core& core, uint64_t steps) {
  const Z80State& s = Z80Of(core);
  char line[112];
  std::snprintf(line, sizeof line,
                "AF=%04X BC=%04X DE=%04X HL=%04X IX=%04X IY=%04X SP=%04X PC=%04X STEPS=%llu",
                s.af(), s.bc(), s.de(), s.hl(), s.ix(), s.iy(), s.sp(), s.pc(),
                static_cast<unsigned long long>(steps));
  return line;
}

// The registers as the panel and the assembler name them, for the exercise
// checks: the halves, the pairs, the index and special registers and the
// alternate pairs.
template <Z80Reg8 R>
constexpr ProcessorRegister Z80Register8(const char* name) {
  // R is a template argument, so neither lambda captures anything and each register gets its own
  // pair of functions.
  return {name, 8, [](const Core& c) -> uint16_t { return Z80Of(c).Get(R); },
          [](Core& c, uint16_t v) {
            // Has to come before Set: it copies into the newest undo record the fields that record
            // lacks, and after the write it would keep the new value as the old one.
            KeepRegistersForStepBackZ80(c);
            // The cast passes on the low byte: 0x1234 arrives as 0x34.
            Z80Of(c).Set(R, static_cast<uint8_t>(v));
          }};
}
template <Z80Reg16 R>
constexpr ProcessorRegister Z80Register16(const char* name) {
  return {name, 16, [](const Core& c) -> uint16_t { return Z80Of(c).Get(R); },
          [](Core& c, uint16_t v) {
            KeepRegistersForStepBackZ80(c);
            Z80Of(c).Set(R, v);
          }};
}
// Positions matter: kFIndex is 1 because F follows A, and the trace panel uses 10 to 17 for AF to
// PC. An entry inserted in the middle shifts those indexes.
constexpr ProcessorRegister kZ80Registers[] = {
    Z80Register8<kZ80A>("A"),        Z80Register8<kZ80F>("F"),
    Z80Register8<kZ80B>("B"),        Z80Register8<kZ80C>("C"),
    Z80Register8<kZ80D>("D"),        Z80Register8<kZ80E>("E"),
    Z80Register8<kZ80H>("H"),        Z80Register8<kZ80L>("L"),
    Z80Register8<kZ80I>("I"),        Z80Register8<kZ80R>("R"),
    Z80Register16<kZ80AF>("AF"),     Z80Register16<kZ80BC>("BC"),
    Z80Register16<kZ80DE>("DE"),     Z80Register16<kZ80HL>("HL"),
    Z80Register16<kZ80IX>("IX"),     Z80Register16<kZ80IY>("IY"),
    Z80Register16<kZ80SP>("SP"),     Z80Register16<kZ80PC>("PC"),
    Z80Register16<kZ80AltAF>("AF'"), Z80Register16<kZ80AltBC>("BC'"),
    Z80Register16<kZ80AltDE>("DE'"), Z80Register16<kZ80AltHL>("HL'"),
    Z80Register8<kZ80Iff1>("IFF1"),  Z80Register8<kZ80Iff2>("IFF2"),
};
constexpr uint8_t kFIndex = 1;

// C and H are also registers: a check names these two flags with "bayrak".
constexpr ProcessorFlag kZ80Flags[] = {
    {"S", kFIndex, kZ80FlagS}, {"Z", kFIndex, kZ80FlagZ}, {"H", kFIndex, kZ80FlagH},
    {"P", kFIndex, kZ80FlagPV}, {"N", kFIndex, kZ80FlagN}, {"C", kFIndex, kZ80FlagC},
};

// A displacement is signed on the Z80.
constexpr ProcessorMessage kZ80Messages[] = {{kErrDisplacementRange, &text::kErr43Z80}};

// HALT is the one stopping instruction.
constexpr const char* kZ80StopNames[] = {"HALT"};

}  // namespace

const ProcessorDescriptor kZ80Processor = {
    .batchName = "z80",
    .extension = &text::kExtZ80,
    .titleSuffix = &text::kCpuSuffixZ80,
    .menuText = &text::kMenuCompileZ80,
    .menuHint = &text::kHintCompileZ80,
    .fullName = &text::kFullNameZ80,
    .shortName = &text::kShortNameZ80,
    .exitHintPlace = 0,
    .startRegister = &text::kStartRegisterZ80,
    .reservedWords = &kZ80ReservedWords,
    .machineCode = true,
    .assemble = AssembleZ80,
    .readPc = [](const Core& c) -> uint16_t { return Z80Of(c).pc(); },
    .readSp = [](const Core& c) -> uint16_t { return Z80Of(c).sp(); },
    .resetPcSp =
        [](Core& c) {
          // Goes before the reset for the same reason as in the register setters: the old SP must
          // reach the undo record first.
          KeepRegistersForStepBackZ80(c);
          ResetForTrace(Z80Of(c), c.startAddress, c.stackInitAddress);
        },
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
    .registers = kZ80Registers,
    .registerCount = std::size(kZ80Registers),
    .flags = kZ80Flags,
    .flagCount = std::size(kZ80Flags),
    .stopNames = kZ80StopNames,
    .stopCount = std::size(kZ80StopNames),
    .stopKind = [](const Core&) { return 0; },
    .wordOrder = WordOrder::kLowFirst,
    .messages = kZ80Messages,
    .messageCount = std::size(kZ80Messages),
    .mnemonicName = Z80FieldName,
    .mnemonicCount = kZ80FieldNames,
};

}  // namespace tz
