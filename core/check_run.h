// Running exercise checks: each case of a check file (core/check_file.h)
// against a program, in a fresh machine: the program assembled again, the
// case's set-up applied, a run from the start label bounded by the step limit,
// then every expectation compared. The processor is reached only through its
// descriptor. Called by the batch --test mode and the check window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/check_file.h"
#include "core/run.h"

namespace tz {

struct Core;
struct SourceText;

struct CheckCaseResult {
  bool passed = false;
  // What differed, each as "ACCA=05, beklenen 07" (code page 857).
  std::vector<std::string> mismatches;
  uint64_t steps = 0;
  // The observer asked the run to stop (Esc, in the check window): the case
  // has no verdict and the cases after it are not run.
  bool stopped = false;
};

// Registers of the checked processor to 0 and memory cleared: the machine as
// a check starts it (before the program is assembled into it).
void ClearCheckMachine(Core& core);

// Puts the case's set-up into a core that holds the assembled program: PC and
// SP from the start label and the stack setting (the case's, the file's or
// kDefaultCheckStack; core.stackInitAddress itself is left as it was), then the registers, flags
// and memory in the order written. What cannot be set (a symbol the program
// lacks) is added to problems (code page 857).
void ApplyCheckSetUp(Core& core, const CheckFile& file, const CheckCase& c,
                     std::vector<std::string>& problems);

// Assembles the text for the file's processor in a fresh machine (the
// processors are base's) and runs the case; the observer (may be null) is
// the run's, asked for a stop as in the trace screen.
CheckCaseResult RunCheckCase(const Core& base, const SourceText& text, const CheckFile& file,
                             const CheckCase& c, RunObserver* observer = nullptr);

// The mistakes of the check file that only the program's symbols show: a
// range between two symbols that does not fit its values, a span from a
// symbol that runs past FFFF. Found before any case runs; none when the
// program does not assemble (its cases fail for that).
std::vector<CheckFileError> CheckFileErrorsForProgram(const Core& base, const SourceText& text,
                                                     const CheckFile& file);

// The mismatches joined by "; " (code page 857).
std::string JoinMismatches(const CheckCaseResult& result);

}  // namespace tz
