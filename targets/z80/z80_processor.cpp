#include "targets/z80/z80_processor.h"

#include "core/core.h"
#include "core/undo.h"
#include "targets/z80/z80_reserved_words.h"
#include "text/texts.h"

namespace tz {

// Selectable and named, with its extension and reserved words; no assembler,
// execution or trace screen yet.
const ProcessorDescriptor kZ80Processor = {
    .cpu = kCpuZ80,
    .batchName = "z80",
    .extension = &text::kExtZ80,
    .titleSuffix = &text::kCpuSuffixZ80,
    .reservedWords = &kZ80ReservedWords,
    .machineCode = true,
    .assemble = nullptr,
    .readPc = nullptr,
    .readSp = nullptr,
    .resetPcSp = [](Core&) {},
    .step = nullptr,
    .run = nullptr,
    .stepOver = nullptr,
    .runToAddress = nullptr,
    .stepCount = nullptr,
    .undoRecordSize = kUndoDefaultRecordBytes,
    .stepBack = nullptr,
    .machineImageBytes = 0,
    .saveMachine = nullptr,
    .loadMachine = nullptr,
    .formatCodeLine = nullptr,
    .longestInstruction = 0,
    .batchRegisterLine = nullptr,
};

}  // namespace tz
