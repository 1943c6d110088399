#include "cli/batch_common.h"

#include <algorithm>
#include <array>

#include "core/compile.h"
#include "core/core.h"
#include "core/processor.h"
#include "targets/registry.h"
#include "cli/batch_source.h"
#include "text/convert.h"
#include "text/edition.h"
#include "text/texts.h"

namespace tz {

namespace {

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

void PrintBatchText(std::FILE* stream, const char* cp857, const std::string& tail) {
  std::fputs((InEditionsName(Cp857ToUtf8(cp857)) + tail + "\n").c_str(), stream);
}

int CpuForPath(const std::string& path) {
  for (int cpu = 0; cpu < kProcessorSlots; ++cpu) {
    const ProcessorDescriptor* p = ProcessorOf(cpu);
    if (p != nullptr && EndsWithNoCase(path, *p->extension)) return cpu;
  }
  return kCpuExample;
}

int ParseCpuName(const std::string& name) {
  for (int cpu = 0; cpu < kProcessorSlots; ++cpu) {
    const ProcessorDescriptor* p = ProcessorOf(cpu);
    if (p != nullptr && name == p->batchName) return cpu;
  }
  return -1;
}

int LoadAndAssembleForBatch(Core& core, const char* path, int cpuOverride, std::string& err) {
  bool notWhole = false;
  err.clear();
  if (!ReadSourceFileForBatch(path, core.text, err, &notWhole)) return 2;
  core.file.path = Utf8ToCp857(path);
  core.targetCpu = static_cast<int16_t>(cpuOverride >= 0 ? cpuOverride : CpuForPath(path));
  CompileSource(core);
  // Only part of the file was assembled: the editor's warning, and no success.
  if (notWhole) err = std::string(path) + ": " + Cp857ToUtf8(text::kFileNotLoadedWhole) + "\n";
  // A compile stopped by a full table left lines unassembled: not a success
  // here, where no summary line tells the user.
  return core.errors.count == 0 && core.abortState == kAbortNone && !notWhole ? 0 : 1;
}

std::string FormatBatchErrors(Core& core, const std::string& fileName) {
  ErrorList sorted = core.errors;
  SortErrorsByLine(sorted);
  std::string out;
  for (auto it = sorted.records.begin(); it != sorted.records.begin() + sorted.count; ++it) {
    // FILE:LINE:COLUMN: when the message names a word of the line.
    const ErrorDescription d = DescribeError(core, *it);
    out += fileName + ":" + std::to_string(it->line + 1) + ":";
    if (d.column >= 0) out += std::to_string(d.column + 1) + ":";
    out += ' ';
    out += Cp857ToUtf8(d.text.c_str());
    out += '\n';
  }
  const char* summary = core.abortState == kAbortForwardRefsFull ? text::kSummaryTooManyRefs
                        : core.abortState == kAbortErrorsFull    ? text::kSummaryTooManyErrors
                        : core.abortState == kAbortSymbolsFull   ? text::kSummaryTooManySymbols
                                                                 : nullptr;
  if (summary != nullptr) {
    std::string why = Cp857ToUtf8(summary);
    why.erase(0, why.find_first_not_of(' '));
    why.erase(why.find_last_not_of(' ') + 1);
    out += fileName + ": " + why + "\n";
  }
  return out;
}

}  // namespace tz
