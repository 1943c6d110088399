#include "cli/batch.h"

#include <cstdio>
#include <string>

#include "cli/batch_checks.h"
#include "cli/batch_common.h"
#include "cli/batch_run.h"
#include "core/core.h"
#include "core/listing.h"
#include "core/source_file.h"
#include "platform/posix.h"
#include "targets/registry.h"
#include "text/texts.h"

namespace tz {

namespace {

enum class BatchMode { kNone, kCheck, kListing, kSrec, kIhex, kHelp, kVersion };

struct BatchOptions {
  BatchMode mode = BatchMode::kNone;
  std::string file;
  std::string output;  // empty: standard output
  int cpu = kNoCpuOverride;
};

// Returns 0 when the options are usable; otherwise prints why and returns 2.
int ParseBatchOptions(int argc, char** argv, const ProcessorRegistry& processors,
                      BatchOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool takesValue = arg == "--check" || arg == "--listing" || arg == "--srec" ||
                            arg == "--ihex" || arg == "-o" || arg == "--cpu";
    if (arg == "--help" || arg == "-h") {
      o.mode = BatchMode::kHelp;
      continue;
    }
    if (arg == "--version" || arg == "-V") {
      if (o.mode != BatchMode::kHelp) o.mode = BatchMode::kVersion;
      continue;
    }
    if (!takesValue) {
      PrintBatchText(stderr, text::kBatchUnknownOption, arg);
      return 2;
    }
    if (i + 1 >= argc) {
      PrintBatchText(stderr, text::kBatchMissingValue, arg);
      return 2;
    }
    const std::string value = argv[++i];
    if (value.empty() && arg != "--cpu") {
      PrintBatchText(stderr, text::kBatchEmptyName, arg);
      return 2;
    }
    if (arg == "-o") {
      o.output = value;
    } else if (arg == "--cpu") {
      o.cpu = ParseCpuName(processors, value, stderr);
      if (o.cpu < 0) return 2;
    } else {
      if (o.mode != BatchMode::kHelp && o.mode != BatchMode::kVersion) {
        o.mode = arg == "--check"     ? BatchMode::kCheck
                 : arg == "--listing" ? BatchMode::kListing
                 : arg == "--ihex"    ? BatchMode::kIhex
                                      : BatchMode::kSrec;
      }
      o.file = value;
    }
  }
  if (o.mode == BatchMode::kNone) {
    PrintBatchText(stderr, text::kBatchMissingFile);
    return 2;
  }
  return 0;
}

// Writes the text to the output file or standard output; 2 on failure. A
// file is written as a source file is saved (a failure leaves an earlier file
// whole), and never over the input.
int WriteBatchOutput(const BatchOptions& o, const std::string& text) {
  if (o.output.empty()) {
    const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                    std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (!ok) PrintBatchText(stderr, text::kBatchCannotWriteStdout);
    return ok ? 0 : 2;
  }
  if (SameFile(o.output, o.file)) {
    PrintBatchText(stderr, text::kBatchOutputIsSource, o.output);
    return 2;
  }
  if (WriteFileAtomic(o.output, text, nullptr) != FileWriteStatus::kWritten) {
    PrintBatchText(stderr, text::kBatchCannotWrite, o.output);
    return 2;
  }
  return 0;
}

}  // namespace

int FinishBatchOutput(int rc) {
  // Standard output is flushed and closed here, so that a failure the last
  // write did not show (a full disk behind a redirection) still counts.
  const bool ok = std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && std::fclose(stdout) == 0;
  // A failure already reported (its exit code is not 0) is not told twice.
  if (ok || rc != 0) return rc;
  PrintBatchText(stderr, text::kBatchCannotWriteStdout);
  return 2;
}

bool IsBatchCommand(int argc, char** argv) {
  // Any option, "-h" and "-V" among them; a lone "-" is a file name.
  return argc > 1 && argv[1][0] == '-' && argv[1][1] != 0;
}

int RunBatch(int argc, char** argv, const ProcessorRegistry& processors) {
  PrepareBatchSignals();
  if (IsBatchRunCommand(argc, argv)) {
    return RunBatchExecutionTo(argc, argv, stdout, stderr, processors);
  }
  if (IsBatchChecksCommand(argc, argv)) {
    return RunBatchChecksTo(argc, argv, stdout, stderr, processors);
  }
  BatchOptions o;
  if (const int rc = ParseBatchOptions(argc, argv, processors, o); rc != 0) return rc;
  if (o.mode == BatchMode::kHelp) {
    PrintBatchText(stdout, BatchHelpText(processors).c_str());
    return 0;
  }
  if (o.mode == BatchMode::kVersion) {
    PrintBatchText(stdout, text::kVersionText);
    return 0;
  }
  Core core;
  processors.Attach(core);
  std::string err;
  const int rc = LoadAndAssembleForBatch(core, o.file.c_str(), o.cpu, err);
  if (rc == 2) {
    PrintBatchText(stderr, text::kBatchCannotRead, o.file + ": " + err);
    return 2;
  }
  std::fputs(FormatBatchErrors(core, o.file).c_str(), stderr);
  std::fputs(err.c_str(), stderr);  // the warning of a file not assembled whole
  if (rc != 0 || o.mode == BatchMode::kCheck) return rc;
  if (o.mode == BatchMode::kListing) {
    StringListingSink sink;
    WriteListing(core, sink);
    return WriteBatchOutput(o, sink.text);
  }
  if (o.mode == BatchMode::kIhex) return WriteBatchOutput(o, MakeIntelHex(core));
  return WriteBatchOutput(o, MakeSRecords(core, LastPathComponent(o.file)));
}

}  // namespace tz
