#include "cli/batch_run.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/breakpoints.h"
#include "core/core.h"
#include "core/explain.h"
#include "core/symbols.h"
#include "core/term_scan.h"
#include "cli/batch_common.h"
#include "core/processor.h"
#include "platform/posix.h"
#include "targets/registry.h"
#include "text/convert.h"
#include "text/texts.h"
#include "core/machine_state.h"
#include "core/run.h"
#include "core/undo.h"

namespace tz {

namespace {

struct MemoryDump {
  uint16_t address;
  uint32_t length;
};

struct RunOptions {
  std::string runFile;    // --run
  std::string loadState;  // --load-state
  std::string saveState;  // --save-state
  bool stepsGiven = false;
  uint64_t steps = 0;
  bool stackGiven = false;
  uint16_t stack = 0;
  int cpu = kNoCpuOverride;
  std::vector<MemoryDump> dumps;
  std::vector<std::string> breaks;  // --break, resolved once the program is assembled
  bool explain = false;  // --explain: a line for each instruction
};

// Messages of the core (stop messages, file errors) go to standard error.
// While a machine-state file is read or written, its messages name it:
// "tezgah: FILE: message".
class BatchRunHooks : public CoreHooks {
 public:
  explicit BatchRunHooks(std::FILE* err) : err_(err) {}
  void Message(const char* text) override {
    if (file.empty()) {
      PrintBatchText(err_, text);
    } else {
      PrintBatchText(err_, text::kBatchPrefix, file + ": " + Cp857ToUtf8(text));
    }
  }
  std::string file;

 private:
  std::FILE* err_;
};

// The hooks of the core, naming file while it is in use.
struct NamingFile {
  BatchRunHooks& hooks;
  NamingFile(Core& core, const std::string& name) : hooks(*static_cast<BatchRunHooks*>(core.hooks)) {
    hooks.file = name;
  }
  ~NamingFile() { hooks.file.clear(); }
};

FileResult SaveStateNamed(Core& core, const ProcessorDescriptor& processor,
                          const std::string& path) {
  NamingFile naming(core, path);
  return processor.saveMachine(core, path, nullptr);
}

// SIGINT stops a run: the handler only sets the flag, which the run loop's
// observer polls every few thousand steps.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void NoteInterrupt(int) {
  interrupted = 1;
}

class InterruptObserver : public RunObserver {
 public:
  InterruptObserver() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_);
  }
  ~InterruptObserver() override { sigaction(SIGINT, &previous_, nullptr); }
  bool StopRequested() override { return interrupted != 0; }

 private:
  struct sigaction previous_ {};
};

bool ParseHex(const std::string& text, uint32_t max, uint32_t& value) {
  ScannedNumber n;
  if (text.size() > 5 || !ScanWholeNumber(text, {.plainBase = 16}, n)) return false;
  value = static_cast<uint32_t>(n.wide);
  return value <= max;
}

bool ParseDecimal(const std::string& text, uint64_t& value) {
  ScannedNumber n;
  if (text.size() > 19 || !ScanWholeNumber(text, NumberSyntax{}, n)) return false;
  value = n.wide;
  return true;
}

// Returns 0 when the options are usable; otherwise prints why and returns 2.
int ParseRunOptions(int argc, char** argv, const ProcessorRegistry& processors, RunOptions& o,
                    std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--explain" || arg == "--trace") {
      o.explain = true;
      continue;
    }
    const bool known = arg == "--run" || arg == "--load-state" || arg == "--save-state" ||
                       arg == "--steps" || arg == "--stack" || arg == "--dump" || arg == "--cpu" ||
                       arg == "--break";
    if (!known) {
      PrintBatchText(err, text::kBatchUnknownOption, arg);
      return 2;
    }
    if (i + 1 >= argc) {
      PrintBatchText(err, text::kBatchMissingValue, arg);
      return 2;
    }
    const std::string value = argv[++i];
    if (value.empty() && (arg == "--run" || arg == "--load-state" || arg == "--save-state")) {
      PrintBatchText(err, text::kBatchEmptyName, arg);
      return 2;
    }
    if (arg == "--run") {
      o.runFile = value;
    } else if (arg == "--load-state") {
      o.loadState = value;
    } else if (arg == "--save-state") {
      o.saveState = value;
    } else if (arg == "--steps") {
      if (!ParseDecimal(value, o.steps)) {
        PrintBatchText(err, text::kBatchRunBadNumber, value);
        return 2;
      }
      o.stepsGiven = true;
    } else if (arg == "--stack") {
      uint32_t stack = 0;
      if (!ParseHex(value, 0xFFFF, stack)) {
        PrintBatchText(err, text::kBatchRunBadNumber, value);
        return 2;
      }
      o.stack = static_cast<uint16_t>(stack);
      o.stackGiven = true;
    } else if (arg == "--break") {
      o.breaks.push_back(value);
    } else if (arg == "--dump") {
      const size_t colon = value.find(':');
      uint32_t address = 0;
      uint32_t length = 0;
      if (colon == std::string::npos || !ParseHex(value.substr(0, colon), 0xFFFF, address) ||
          !ParseHex(value.substr(colon + 1), 0x10000, length)) {
        PrintBatchText(err, text::kBatchRunBadDump, value);
        return 2;
      }
      o.dumps.push_back({static_cast<uint16_t>(address), length});
    } else {
      o.cpu = ParseCpuName(processors, value, err);
      if (o.cpu < 0) return 2;
    }
  }
  if (!o.runFile.empty() && !o.loadState.empty()) {
    PrintBatchText(err, text::kBatchRunBothModes);
    return 2;
  }
  if (o.runFile.empty() && o.loadState.empty()) {
    PrintBatchText(err, text::kBatchMissingFile);
    return 2;
  }
  return 0;
}

// A --break value: a symbol of the program or a hexadecimal address, either
// followed by +n or -n (n hexadecimal). A name that is both a symbol and a
// hexadecimal number ("ADD") is the symbol. The address wraps round 16 bits as
// the processor's counter does.
bool ResolveBreakAddress(Core& core, const std::string& text, uint16_t& address) {
  const size_t sign = text.find_first_of("+-");
  const std::string base = text.substr(0, sign);
  if (base.empty()) return false;
  uint32_t offset = 0;
  if (sign != std::string::npos && !ParseHex(text.substr(sign + 1), 0xFFFF, offset)) return false;
  uint32_t value = 0;
  const std::string name = Utf8ToCp857(base);
  const uint16_t symbol = name.size() <= kNameWidth
                              ? LookupSymbol(core, name.data(), static_cast<int>(name.size()))
                              : kNoSymbolValue;
  if (!core.symbols.symbolMissing && !core.symbols.symbolTooLong && name.size() <= kNameWidth) {
    value = symbol;
  } else if (!ParseHex(base, 0xFFFF, value)) {
    return false;
  }
  if (sign != std::string::npos && text[sign] == '-') offset = 0x10000 - offset;
  address = static_cast<uint16_t>(value + offset);
  return true;
}

// Sets the --break addresses; false after printing why one cannot be set.
bool SetBreakpoints(Core& core, const RunOptions& o, std::FILE* err) {
  ClearBreakpoints(core.breakpoints);
  for (const std::string& text : o.breaks) {
    uint16_t address = 0;
    if (!ResolveBreakAddress(core, text, address)) {
      PrintBatchText(err, text::kBatchRunBadBreak, text);
      return false;
    }
    if (core.breakpoints.Contains(address)) continue;  // given twice: still one breakpoint
    if (ToggleBreakpoint(core.breakpoints, address) == ToggleResult::kListFull) {
      PrintBatchText(err, text::kBatchRunTooManyBreaks);
      return false;
    }
  }
  return true;
}

void PrintMachine(Core& core, const ProcessorDescriptor& processor, uint64_t steps,
                  const RunOptions& o, std::FILE* out) {
  std::fprintf(out, "%s\n", processor.batchRegisterLine(core, steps).c_str());
  for (const MemoryDump& dump : o.dumps) {
    for (uint32_t offset = 0; offset < dump.length; offset += 16) {
      const auto line = static_cast<uint16_t>(dump.address + offset);
      std::fprintf(out, "%04X:", line);
      for (uint32_t i = offset; i < dump.length && i < offset + 16; ++i) {
        std::fprintf(out, " %02X", core.Memory()[static_cast<uint16_t>(dump.address + i)]);
      }
      std::fputc('\n', out);
    }
  }
}

// --explain: each instruction's line on standard output, in UTF-8.
void PrintExplained(void* out, const std::string& line) {
  std::fputs((Cp857ToUtf8(InEditionsLetters(line)) + "\n").c_str(), static_cast<std::FILE*>(out));
}

// Assembles the file and runs it from the start label with a fresh stack
// pointer until a stopping instruction, the step limit or SIGINT; saves the
// machine state afterwards when asked.
int RunSourceFile(Core& core, const RunOptions& o, std::FILE* out, std::FILE* err) {
  std::string why;
  const int rc = LoadAndAssembleForBatch(core, o.runFile.c_str(), o.cpu, why);
  if (rc == 2) {
    PrintBatchText(err, text::kBatchCannotRead, o.runFile + ": " + why);
    return 2;
  }
  std::fputs(FormatBatchErrors(core, o.runFile).c_str(), err);
  std::fputs(why.c_str(), err);  // the warning of a file not assembled whole
  if (rc != 0) return 1;
  const ProcessorDescriptor* processor = CurrentProcessor(core);
  if (processor == nullptr || processor->run == nullptr ||
      (!o.saveState.empty() && processor->saveMachine == nullptr)) {
    PrintBatchText(err, text::kBatchNoMachineState);
    return 2;
  }
  if (!o.saveState.empty() && SameFile(o.saveState, o.runFile)) {
    PrintBatchText(err, text::kBatchOutputIsSource, o.saveState);
    return 2;
  }
  if (!SetBreakpoints(core, o, err)) return 2;
  OpenUndoHistory(core.undo, processor->undoRecordSize);
  if (o.stackGiven) core.stackInitAddress = o.stack;
  processor->resetPcSp(core);
  InterruptObserver observer;
  const uint64_t maxSteps = o.stepsGiven ? o.steps : kNoStepLimit;
  const RunResult result = o.explain ? RunResult{RunEnd::kStopInstruction,
                                                 RunExplained(core, *processor, &observer, maxSteps,
                                                              PrintExplained, out)}
                                     : processor->run(core, &observer, maxSteps);
  if (!o.saveState.empty() && SaveStateNamed(core, *processor, o.saveState) != FileResult::kOk) {
    return 2;
  }
  PrintMachine(core, *processor, result.steps, o, out);
  return 0;
}

// Loads a machine state, executes N steps (1 unless given), saves it when
// asked.
int RunMachineState(Core& core, const RunOptions& o, std::FILE* out, std::FILE* err) {
  // A machine state names no processor: the registry's default for machine
  // states unless --cpu says.
  core.targetCpu =
      static_cast<int16_t>(o.cpu != kNoCpuOverride ? o.cpu : core.machineStateDefaultCpu);
  const ProcessorDescriptor* processor = CurrentProcessor(core);
  if (processor == nullptr || processor->loadMachine == nullptr || processor->run == nullptr) {
    PrintBatchText(err, text::kBatchNoMachineState);
    return 2;
  }
  OpenUndoHistory(core.undo, processor->undoRecordSize);
  {
    NamingFile naming(core, o.loadState);
    if (processor->loadMachine(core, o.loadState) != FileResult::kOk) return 2;
  }
  if (!SetBreakpoints(core, o, err)) return 2;
  InterruptObserver observer;
  const uint64_t maxSteps = o.stepsGiven ? o.steps : 1;
  const RunResult result = o.explain ? RunResult{RunEnd::kStopInstruction,
                                                 RunExplained(core, *processor, &observer, maxSteps,
                                                              PrintExplained, out)}
                                     : processor->run(core, &observer, maxSteps);
  if (!o.saveState.empty() && SaveStateNamed(core, *processor, o.saveState) != FileResult::kOk) {
    return 2;
  }
  PrintMachine(core, *processor, result.steps, o, out);
  return 0;
}

}  // namespace

bool IsBatchRunCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--run") == 0 || std::strcmp(argv[i], "--load-state") == 0) {
      return true;
    }
  }
  return false;
}

int RunBatchExecutionTo(int argc, char** argv, std::FILE* out, std::FILE* err,
                        const ProcessorRegistry& processors) {
  RunOptions o;
  if (const int rc = ParseRunOptions(argc, argv, processors, o, err); rc != 0) return rc;
  Core core;
  processors.Attach(core);
  BatchRunHooks hooks(err);
  core.hooks = &hooks;
  const int rc =
      o.runFile.empty() ? RunMachineState(core, o, out, err) : RunSourceFile(core, o, out, err);
  // The register line and the dumps count only when they were written whole.
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    PrintBatchText(err, text::kBatchCannotWriteStdout);
    return 2;
  }
  return rc;
}

int RunBatchExecution(int argc, char** argv) {
  return RunBatchExecutionTo(argc, argv, stdout, stderr);
}

}  // namespace tz
