/*
 * Turns a source path and a processor choice into an assembled Core, and its outcome into UTF-8
 * text for a terminal. LoadAndAssembleForBatch fills core.text, settles core.targetCpu and
 * compiles; FormatBatchErrors then reads core.errors and core.abortState of the same Core, so it
 * belongs after a compile. The name lists need a Core too, which is why functions given just a
 * registry attach it to a scratch one first.
 */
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

// The suffix has to be in capitals: a to z are folded in s alone, so ".ASM" matches "a.asm" but
// ".asm" would match nothing. The length test comes first because s.size() - n is unsigned and
// would wrap.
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

// The tail is added after the conversion, so it must be UTF-8 already.
void PrintBatchText(std::FILE* stream, const char* cp857, const std::string& tail) {
  std::fputs((InEditionsName(Cp857ToUtf8(cp857)) + tail + "\n").c_str(), stream);
}

int CpuForPath(const Core& core, const std::string& path) {
  // The first match in processor order wins, and its index is the processor number.
  for (int cpu = 0; cpu < ProcessorCount(core); ++cpu) {
    if (EndsWithNoCase(path, *core.processors[static_cast<size_t>(cpu)]->extension)) return cpu;
  }
  return core.sourceDefaultCpu;
}

namespace {

const char* BatchNameOf(const ProcessorDescriptor& p) {
  return p.batchName;
}
const char* ExtensionOf(const ProcessorDescriptor& p) {
  return *p.extension;
}

}  // namespace

int ParseCpuName(const ProcessorRegistry& processors, const std::string& name, std::FILE* err) {
  const int cpu = processors.FindByName(name);
  if (cpu >= 0) return cpu;
  Core core;
  processors.Attach(core);
  // The message takes the list of valid names twice, once with each wording of the last separator.
  PrintBatchText(
      err, FormatText(text::kBatchBadCpu,
                      JoinProcessorTexts(core, BatchNameOf, text::kListSeparator, text::kListLastOr)
                          .c_str(),
                      JoinProcessorTexts(core, BatchNameOf, text::kListSeparator,
                                         text::kListLastOrEnglish)
                          .c_str())
               .c_str());
  return -1;
}

std::string BatchHelpText(const ProcessorRegistry& processors) {
  Core core;
  processors.Attach(core);
  const std::string extensions =
      JoinProcessorTexts(core, ExtensionOf, text::kListSeparator, text::kListSeparator);
  const ProcessorDescriptor* stateCpu = processors.Entry(core.machineStateDefaultCpu).processor;
  return FormatText(text::kBatchHelp, stateCpu != nullptr ? stateCpu->batchName : "",
                    JoinProcessorTexts(core, BatchNameOf, text::kBatchHelpCpuSeparator,
                                       text::kBatchHelpCpuSeparator)
                        .c_str(),
                    extensions.c_str(), extensions.c_str());
}

int LoadAndAssembleForBatch(Core& core, const char* path, int cpuOverride, std::string& err) {
  bool notWhole = false;
  err.clear();
  if (!ReadSourceFileForBatch(path, core.text, err, &notWhole)) return 2;
  core.file.path = Utf8ToCp857(path);
  // Zero is a valid processor number, so any override from 0 up counts. This must be settled
  // before CompileSource.
  core.targetCpu = static_cast<int16_t>(cpuOverride >= 0 ? cpuOverride : CpuForPath(core, path));
  CompileSource(core);
  // Only part of the file was assembled: the editor's warning, and no success.
  if (notWhole) err = std::string(path) + ": " + Cp857ToUtf8(text::kFileNotLoadedWhole) + "\n";
  // A compile stopped by a full table left lines unassembled: not a success
  // here, where no summary line tells the user.
  return core.errors.count == 0 && core.abortState == kAbortNone && !notWhole ? 0 : 1;
}

std::string FormatBatchErrors(Core& core, const std::string& fileName) {
  // Sorted in a copy, so the core's own list keeps its order.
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
    // Trims the spaces around the text. One of spaces alone ends up empty, as npos + 1 wraps to 0.
    why.erase(0, why.find_first_not_of(' '));
    why.erase(why.find_last_not_of(' ') + 1);
    out += fileName + ": " + why + "\n";
  }
  return out;
}

}  // namespace tz
