// Exercise checks (.tzk files): an instructor's cases that every student's
// program must pass. A check file names a processor, may give a step limit and
// an initial stack pointer, and holds named cases, each a set-up (registers,
// flags, memory) and the expectations after the program ran from its start
// label (registers, flags, memory, how the run ended, how many steps it took).
// A case may carry points (1 when not given). The file is UTF-8 text written
// by hand; the README and the help's check-file page give its grammar. The
// parser reads the processor's names (registers, flags, stopping
// instructions) from its descriptor. Called by the batch --test mode and the
// check window; the runner is core/check_run.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

struct Core;

// Steps a case may take when neither the file nor the case gives a limit.
inline constexpr uint64_t kDefaultCheckStepLimit = 1000000;
// The highest step limit a file or a case may give: a case runs in seconds,
// not hours.
inline constexpr uint64_t kMaxCheckStepLimit = 1000000000;
// The stack pointer of a case when neither the file nor the case gives one:
// the workbench's own start value, whatever the stack dialog says now.
inline constexpr uint16_t kDefaultCheckStack = 0x5FFF;

// An address: a number, or a symbol of the program plus an offset.
struct CheckAddress {
  std::string symbol;  // code page 857, as the symbol table holds it; empty: a number
  uint16_t value = 0;  // the number, or the offset added to the symbol
};

enum class CheckItemKind : uint8_t {
  kRegister,      // index: the register; value, or address when it names a symbol
  kFlag,          // index: the flag; value 0 or 1
  kBytes,         // address, count bytes; values (one value: every byte)
  kWords,         // address, count words; values (one value: every word)
  kEnd,           // index: the stop name, or kEndStepLimit
  kStepsAtMost,   // steps
  kStepsExactly,  // steps
};

// kEnd: the run reached the step limit.
inline constexpr int kEndStepLimit = -1;

struct CheckItem {
  CheckItemKind kind = CheckItemKind::kRegister;
  int line = 0;  // from 1
  int index = 0;
  uint16_t value = 0;
  CheckAddress address;
  uint32_t count = 0;  // bytes or words from the address (0: from rangeEnd)
  // A range whose ends name symbols: its length is known once the program is
  // assembled.
  bool symbolicRange = false;
  CheckAddress rangeEnd;
  std::vector<uint16_t> values;
  uint64_t steps = 0;
};

struct CheckCase {
  std::string name;  // UTF-8, as written
  int line = 0;
  uint64_t stepLimit = 0;  // 0: the file's
  int points = 1;          // what passing the case earns ("puan N")
  bool pointsGiven = false;
  bool stackGiven = false;
  uint16_t stack = 0;
  std::vector<CheckItem> setUp;
  std::vector<CheckItem> expect;
};

struct CheckFile {
  int cpu = -1;  // TargetCpu index
  uint64_t stepLimit = kDefaultCheckStepLimit;
  bool stackGiven = false;
  uint16_t stack = 0;
  std::vector<CheckCase> cases;
};

// The most points a case may carry.
inline constexpr int kMaxCheckPoints = 10000;

// The points of every case together.
int PossiblePoints(const CheckFile& file);

struct CheckFileError {
  int line;             // from 1
  std::string message;  // code page 857
};

// Parses the text of a check file; the processors are the core's. Returns
// every error with its line (none: the file is usable).
std::vector<CheckFileError> ParseCheckFile(const Core& core, std::string_view utf8,
                                           CheckFile& file);

// "FILE:LINE: message" lines (UTF-8), one per error.
std::string FormatCheckFileErrors(const std::string& fileName,
                                  const std::vector<CheckFileError>& errors);

// The check file that stands beside a source file (UTF-8 paths): NAME.EXT.tzk
// when it exists (several programs of one name, one per processor), else
// NAME.tzk (either spelled .tzk or .TZK); empty when there is none.
std::string CheckFilePathFor(const std::string& sourcePath);

// Reads the file (false with err set, UTF-8, when it cannot be read).
bool ReadCheckFileText(const std::string& path, std::string& text, std::string& err);

}  // namespace tz
