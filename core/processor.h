// What the framework needs from a processor, as one table per processor: its
// assembler, names and extension, execution (step, step over, run to an
// address, counted and free runs), undo, machine-state file, disassembly and
// the register line of batch runs. Each processor defines its table in its own
// folder under targets/; the registry (targets/registry.h) lists them, and the
// compile driver, the trace screen and the batch modes reach a processor only
// through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/machine_state.h"
#include "core/run.h"
#include "core/source_file.h"

namespace tz {

struct Core;
struct ReservedWordTable;

// A register by the name the trace panel gives it, as the exercise checks set
// and compare it.
struct ProcessorRegister {
  const char* name;  // upper-case ASCII ("ACCA", "SK")
  uint8_t bits;      // 8 or 16
  uint16_t (*read)(const Core&);
  void (*write)(Core&, uint16_t);
};

// A flag: its name, the register holding it (an index into the register
// table) and its bit.
struct ProcessorFlag {
  const char* name;  // upper-case ASCII ("C", "Z")
  uint8_t registerIndex;
  uint16_t mask;
};

// A message the processor words its own way, in place of the shared one.
struct ProcessorMessage {
  uint8_t code;
  const char* const* text;
};

// How a 16-bit value lies in memory.
enum class WordOrder : uint8_t {
  kUnknown,    // not given: the checks cannot write or compare words
  kHighFirst,  // the high byte at the lower address
  kLowFirst,
};

struct ProcessorDescriptor {
  const char* batchName;   // the --cpu value and a check file's processor name
  const char* const* extension;    // source-file extension, as ".M68"
  const char* const* titleSuffix;  // the editor title's processor name
  // The row of the DERLE menu choosing the processor, without its frame: the
  // hotkey letter, upper case, between two "@"; and its status-row hint.
  const char* const* menuText;
  const char* const* menuHint;
  // The name in the about box's list and in the exit command's hint.
  const char* const* fullName;
  const char* const* shortName;
  // Where the short name stands in the exit hint ("Z80,6800,Örnek MİB ..."),
  // lower first; equal places keep the order of the processors.
  int exitHintPlace = 100;
  // The register the start label gives its first value ("PC"), as messages
  // name it.
  const char* const* startRegister;
  const ReservedWordTable* reservedWords;
  // Assembles into bytes in memory (the listing to disk, machine states,
  // binary loads and the memory view need it).
  bool machineCode;

  // Assembles the whole source text (the compile driver calls it).
  void (*assemble)(Core&);

  // Registers as the trace screen and the batch modes see them.
  uint16_t (*readPc)(const Core&);
  uint16_t (*readSp)(const Core&);
  // PC and SP from StartAddress and StackInitAddress (trace entry, Ctrl-F2,
  // batch runs).
  void (*resetPcSp)(Core&);

  // Execution. Every step opens a record in the undo history (opened with
  // undoRecordSize by whoever starts executing); the free run
  // stops at a stopping instruction, a breakpoint, the observer's request or
  // maxSteps. Each is a run loop of the processor's own, chosen once per
  // call: no indirect call per instruction.
  void (*step)(Core&);
  RunResult (*run)(Core&, RunObserver*, uint64_t maxSteps);
  RunResult (*stepOver)(Core&, RunObserver*);
  RunResult (*runToAddress)(Core&, uint16_t address, RunObserver*);
  // At most maxSteps steps, stopping early at a stopping instruction; no
  // breakpoints, no observer.
  RunResult (*stepCount)(Core&, uint64_t maxSteps);

  // Undo: the size of one record, and the step back through the newest one
  // (nothing when the history is empty).
  uint16_t undoRecordSize;
  void (*stepBack)(Core&);

  // Machine-state file; null: the processor has none. Failures are reported
  // through core.hooks.
  size_t machineImageBytes;
  FileResult (*saveMachine)(Core&, const std::string& path, const FileErrorHandler& onError);
  FileResult (*loadMachine)(Core&, const std::string& path);

  // 68 characters of the instruction at address (a zero byte shows as a blank
  // cell); returns the next address. Null: the processor has no machine code.
  uint16_t (*formatCodeLine)(const Core&, uint16_t address, char* line68);
  int longestInstruction;  // bytes

  // The register line of a batch run, without the line end.
  std::string (*batchRegisterLine)(const Core&, uint64_t steps);

  // What the exercise checks (core/check_run.h) need; each may be left out
  // (null or 0), and a check that needs it then says so.
  // The registers and flags a check can set and compare.
  const ProcessorRegister* registers = nullptr;
  uint8_t registerCount = 0;
  const ProcessorFlag* flags = nullptr;
  uint8_t flagCount = 0;
  // The names of the ways a run can end at a stopping instruction ("SWI",
  // "HALT", "SON"), upper-case ASCII; stopKind tells, after a run that ended
  // at one (RunEnd::kStopInstruction), which: an index into stopNames, or -1.
  const char* const* stopNames = nullptr;
  uint8_t stopCount = 0;
  int (*stopKind)(const Core&) = nullptr;
  WordOrder wordOrder = WordOrder::kUnknown;

  // Messages of the error list the processor words its own way (none: the
  // shared ones).
  const ProcessorMessage* messages = nullptr;
  uint8_t messageCount = 0;

  // The words the mnemonic field takes (mnemonics and directives), upper
  // case, for the hint at a mistyped one: entry 0 .. mnemonicCount - 1.
  std::string (*mnemonicName)(int index) = nullptr;
  int mnemonicCount = 0;
};

// A four-character field of a mnemonic table without its trailing blanks.
inline std::string TrimmedName(const char (&field)[4]) {
  std::string s(field, 4);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A processor's own state (registers and whatever else it keeps), held by the
// core in the processor's slot so that it outlives leaving and re-entering the
// trace screen. Each processor reaches its slot through an accessor of its own
// (M6800Of and the like) built on CpuStateOf.
struct ProcessorState {
  virtual ~ProcessorState() = default;
};

template <class T>
struct ProcessorStateOf final : ProcessorState {
  T value{};
};

}  // namespace tz
