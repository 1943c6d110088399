// What the batch modes share: printing a text, choosing the processor, loading
// and assembling a source file, and printing the error list as FILE:LINE:
// message. Called by the check/listing modes (batch.cpp) and the runs (batch_run.cpp).
#pragma once

#include <cstdio>
#include <string>

namespace tz {

struct Core;
class ProcessorRegistry;

// Prints the code page 857 text as UTF-8, then tail and a line end.
void PrintBatchText(std::FILE* stream, const char* cp857, const std::string& tail = "");

// No override: the processor follows the file's extension.
inline constexpr int kNoCpuOverride = -1;

// The processor of the core for a file name: the one whose extension it has
// (any case); others the core's default processor for sources.
int CpuForPath(const Core& core, const std::string& path);
// The processor of a --cpu value, or -1 (the message is printed to err).
int ParseCpuName(const ProcessorRegistry& processors, const std::string& name, std::FILE* err);
// The batch help, with the processors' names and extensions.
std::string BatchHelpText(const ProcessorRegistry& processors);

// Loads the file into core.text, selects the processor (cpuOverride or the
// extension) and compiles. Returns 0 when the error list is empty and no table
// overflowed, 1 otherwise, 2 when the file cannot be read (err says why, UTF-8).
// A file not assembled whole gives 1, with the warning line "FILE: message"
// (UTF-8, with its line end) in err for the caller to print.
int LoadAndAssembleForBatch(Core& core, const char* path, int cpuOverride, std::string& err);

// Every error record, sorted by line, as "FILE:LINE: message" (line from 1,
// UTF-8), one per line; then "FILE: " and the summary text when a full table
// stopped the compile.
std::string FormatBatchErrors(Core& core, const std::string& fileName);

}  // namespace tz
