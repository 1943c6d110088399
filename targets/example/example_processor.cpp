#include "targets/example/example_processor.h"

#include "core/core.h"
#include "core/undo.h"
#include "targets/example/example_reserved_words.h"
#include "text/texts.h"

namespace tz {

// Selectable and named, with its extension and reserved words; no assembler,
// execution or trace screen yet.
const ProcessorDescriptor kExampleProcessor = {
    .cpu = kCpuExample,
    .batchName = "example",
    .extension = &text::kExtExample,
    .titleSuffix = &text::kCpuSuffixExample,
    .reservedWords = &kExampleReservedWords,
    .machineCode = false,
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
