#include "targets/example/example_processor.h"

#include <cstdio>
#include <iterator>

#include "core/core.h"
#include "core/undo.h"
#include "targets/example/example_asm.h"
#include "targets/example/example_cpu.h"
#include "targets/example/example_exec.h"
#include "targets/example/example_reserved_words.h"
#include "text/texts.h"

namespace tz {

ExampleState& ExampleOf(const Core& core) {
  return ProcessorStateIn<ExampleState>(core, kExampleProcessor);
}

namespace {

// PS on the start label's line and on from there to the first line the code
// window would show it on (a line with an instruction other than EŞT), so
// that a batch run begins where the trace screen's first drawing puts it.
// Past the text PS stays at LineCount: the code window then says so, and a
// step leaves the text at once.
void ResetPsYgExample(Core& core) {
  ExampleState& state = ExampleOf(core);
  ExampleResetPsYg(core, state);
  ExampleRegisters& r = state.regs;
  while (r.ps < core.text.lineCount && (!HasInstruction(core, r.ps) || IsEquateLine(core, r.ps))) {
    ++r.ps;
  }
}

// F9 and the batch run. A text without a line to execute is refused as the
// trace screen's entry refuses it. Afterwards PS is moved on as the code
// window's next drawing moves it (the batch run prints it then).
RunResult RunExampleProgram(Core& core, RunObserver* observer, uint64_t maxSteps) {
  if (!HasExecutableLine(core)) {
    if (core.hooks != nullptr) core.hooks->Message(text::kExNothingToRun);
    return {RunEnd::kStopInstruction, 0};
  }
  ExampleState& state = ExampleOf(core);
  const RunResult result = ExampleRun(core, state, observer, maxSteps);
  ExampleRegisters& r = state.regs;
  while (r.ps < core.text.lineCount && (!HasInstruction(core, r.ps) || IsEquateLine(core, r.ps))) {
    ++r.ps;
  }
  if (r.ps >= core.text.lineCount) r.ps = static_cast<uint16_t>(core.text.lineCount - 1);
  return result;
}

std::string BatchRegisterLineExample(const Core& core, uint64_t steps) {
  const ExampleRegisters& r = ExampleOf(core).regs;
  char line[96];
  std::snprintf(line, sizeof line, "AB=%04X CD=%04X SK=%04X YG=%04X PS=%04X DK=%02X STEPS=%llu",
                r.ab, r.cd, r.sk, r.yg, r.ps, r.dk, static_cast<unsigned long long>(steps));
  return line;
}

// The registers as the panel names them, for the exercise checks.
template <ExampleReg R>
constexpr ProcessorRegister ExampleRegister(const char* name) {
  return {name, IsWordRegister(R) ? uint8_t{16} : uint8_t{8},
          [](const Core& c) -> uint16_t { return ReadExampleRegister(ExampleOf(c).regs, R); },
          [](Core& c, uint16_t v) { WriteExampleRegister(ExampleOf(c).regs, R, v); }};
}
constexpr ProcessorRegister kExampleRegisters[] = {
    ExampleRegister<ExampleReg::kA>("A"),   ExampleRegister<ExampleReg::kB>("B"),
    ExampleRegister<ExampleReg::kC>("C"),   ExampleRegister<ExampleReg::kD>("D"),
    ExampleRegister<ExampleReg::kAb>("AB"), ExampleRegister<ExampleReg::kCd>("CD"),
    ExampleRegister<ExampleReg::kSk>("SK"), ExampleRegister<ExampleReg::kYg>("YG"),
    ExampleRegister<ExampleReg::kPs>("PS"), ExampleRegister<ExampleReg::kDk>("DK"),
};
constexpr uint8_t kDkIndex = 9;

constexpr ProcessorFlag kExampleFlags[] = {
    {"K", kDkIndex, kExampleFlagK}, {"T", kDkIndex, kExampleFlagT}, {"N", kDkIndex, kExampleFlagN},
    {"S", kDkIndex, kExampleFlagS}, {"Y", kDkIndex, kExampleFlagY}, {"E", kDkIndex, kExampleFlagE},
};

// How a run stops, in the order ExampleStopKind counts them: DUR, SON, or
// leaving the text ("Kaynak kodu dışına çıkıldı").
constexpr const char* kExampleStopNames[] = {"DUR", "SON", "DISARI"};

// A run that stopped at DUR or SON leaves PS on that line; one that left the
// text, on the last line, which holds neither.
int ExampleStopKind(const Core& core) {
  const uint16_t ps = ExampleOf(core).regs.ps;
  if (ps >= core.text.lineCount || !HasInstruction(core, ps)) return 2;
  const int row = FindExampleMnemonic(core.letters, core.text.Line(ps) + 9);
  if (row < 0) return 2;
  const ExampleOp op = ExampleMnemonics().rows[row].op;
  return op == ExampleOp::kDur ? 0 : op == ExampleOp::kSon ? 1 : 2;
}

}  // namespace

// No machine code, no machine-state file: the program runs from its lines.
const ProcessorDescriptor kExampleProcessor = {
    .batchName = "example",
    .extension = &text::kExtExample,
    .titleSuffix = &text::kCpuSuffixExample,
    .menuText = &text::kMenuCompileExample,
    .menuHint = &text::kHintCompileExample,
    .fullName = &text::kFullNameExample,
    .shortName = &text::kShortNameExample,
    .exitHintPlace = 2,
    .startRegister = &text::kStartRegisterExample,
    .reservedWords = &kExampleReservedWords,
    .machineCode = false,
    .assemble = [](Core& c) { AssembleExample(c); },
    .readPc = [](const Core& c) -> uint16_t { return ExampleOf(c).regs.ps; },
    .readSp = [](const Core& c) -> uint16_t { return ExampleOf(c).regs.yg; },
    .resetPcSp = ResetPsYgExample,
    .step = [](Core& c) { ExampleStep(c); },
    .run = RunExampleProgram,
    .stepOver = [](Core& c, RunObserver* o) { return ExampleStepOver(c, o); },
    .runToAddress = [](Core& c, uint16_t line, RunObserver* o) {
      return ExampleRunToLine(c, line, o);
    },
    .stepCount = [](Core& c, uint64_t n) { return ExampleStepCount(c, n); },
    .undoRecordSize = kExampleUndoRecordBytes,
    .stepBack = [](Core& c) { ExampleUndo(c); },
    .machineImageBytes = 0,
    .saveMachine = nullptr,
    .loadMachine = nullptr,
    .formatCodeLine = nullptr,
    .longestInstruction = 0,
    .batchRegisterLine = BatchRegisterLineExample,
    .registers = kExampleRegisters,
    .registerCount = std::size(kExampleRegisters),
    .flags = kExampleFlags,
    .flagCount = std::size(kExampleFlags),
    .stopNames = kExampleStopNames,
    .stopCount = std::size(kExampleStopNames),
    .stopKind = ExampleStopKind,
    .wordOrder = WordOrder::kHighFirst,
    .mnemonicName = [](int i) { return TrimmedName(ExampleMnemonics().rows[i + 1].name); },
    .mnemonicCount = kExampleMnemonicCount - 1,  // row 0 is the blank field
};

}  // namespace tz
