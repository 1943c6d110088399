/*
 * Checks one case of a check file by assembling the text into a new Core, applying the case's
 * set-up, running the program under a step limit and comparing the outcome with what was expected.
 * Each failure becomes a text in one vector, and a case passes when that vector is still empty
 * after the comparison. Symbols are resolved against the assembled core, so assembling has to come
 * first, and a set-up problem ends the case before the run. CheckFileErrorsForProgram shares the
 * assembling and the span resolution but runs nothing. The base core only lends its processor
 * descriptors.
 */
#include "core/check_run.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/compile.h"
#include "core/core.h"
#include "core/processor.h"
#include "core/run.h"
#include "core/undo.h"
#include "text/texts.h"

namespace tz {

namespace {

// Stop messages and the compile's numbers are nobody's business here.
class QuietHooks : public CoreHooks {};

// Widths up to 8 bits give at least two digits and wider ones at least four, so 5 prints as 05 or
// 0005. Callers pass values of at most 16 bits, which fit the buffer with their terminator.
std::string Hex(uint32_t value, int bits) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, bits > 8 ? "%04X" : "%02X", value);
  return buffer;
}

// The value of a symbol of the program plus the offset; false when the
// program has no such symbol.
bool ResolveSymbol(Core& core, const std::string& symbol, uint16_t offset, uint16_t& value,
                   std::vector<std::string>& problems) {
  // Without a symbol the offset is itself the address, so plain and symbolic addresses share this
  // path.
  if (symbol.empty()) {
    value = offset;
    return true;
  }
  // A failed lookup shows in the flags of core.symbols, not in the returned value, so the flags
  // are tested before v is used.
  const uint16_t v = LookupSymbol(core, symbol.c_str(), static_cast<int>(symbol.size()));
  if (core.symbols.symbolMissing || core.symbols.symbolTooLong) {
    problems.push_back(std::string(text::kCheckNoSymbol) + symbol);
    return false;
  }
  // The sum wraps within 16 bits: FFFF plus 2 gives 0001.
  value = static_cast<uint16_t>(v + offset);
  return true;
}

// A literal comes from item.value, but with a symbol the offset comes from item.address.value. On
// false the problem is already noted and value must not be used.
bool RegisterValue(Core& core, const CheckItem& item, uint16_t& value,
                   std::vector<std::string>& problems) {
  if (item.address.symbol.empty()) {
    value = item.value;
    return true;
  }
  return ResolveSymbol(core, item.address.symbol, item.address.value, value, problems);
}

// The second address wraps, so a word at FFFF takes its other byte from 0000. Bytes 12 34 read as
// 1234 with kHighFirst and as 3412 otherwise.
uint16_t ReadWord(const Core& core, WordOrder order, uint16_t address) {
  const uint8_t first = core.Memory()[address];
  const uint8_t second = core.Memory()[static_cast<uint16_t>(address + 1)];
  return order == WordOrder::kHighFirst ? static_cast<uint16_t>(first << 8 | second)
                                        : static_cast<uint16_t>(second << 8 | first);
}

// Stores the word so that ReadWord with the same order gives it back, with the same wrap after
// FFFF.
void WriteWord(Core& core, WordOrder order, uint16_t address, uint16_t value) {
  const auto high = static_cast<uint8_t>(value >> 8);
  const auto low = static_cast<uint8_t>(value);
  core.Memory()[address] = order == WordOrder::kHighFirst ? high : low;
  core.Memory()[static_cast<uint16_t>(address + 1)] = order == WordOrder::kHighFirst ? low : high;
}

// A single value stands for the whole span, so one value with a count of 100 serves 100 places.
// Otherwise i must be below the number of values.
uint16_t ItemValue(const CheckItem& item, uint32_t i) {
  return item.values.size() == 1 ? item.values[0] : item.values[i];
}

// kMissingSymbol is separate because ResolveSymbol has already noted its text; the other failures
// get theirs from SpanMessage.
enum class SpanCheck { kOk, kMissingSymbol, kBadRange, kRangeCount, kWraps };

// The first address and the length of a memory item. A missing symbol is
// noted in problems; a range of symbols that does not fit its values, and a
// span that runs past FFFF, are mistakes of the check file.
SpanCheck ResolveSpan(Core& core, const CheckItem& item, uint16_t& start, uint32_t& count,
                      std::vector<std::string>& problems) {
  if (!ResolveSymbol(core, item.address.symbol, item.address.value, start, problems)) {
    return SpanCheck::kMissingSymbol;
  }
  const bool words = item.kind == CheckItemKind::kWords;
  count = item.count;
  if (item.symbolicRange) {
    uint16_t end = 0;
    if (!ResolveSymbol(core, item.rangeEnd.symbol, item.rangeEnd.value, end, problems)) {
      return SpanCheck::kMissingSymbol;
    }
    // Both ends belong to the range, so equal ends make a span of one byte.
    if (end < start) return SpanCheck::kBadRange;
    const uint32_t bytes = static_cast<uint32_t>(end - start) + 1;
    const uint32_t length = words ? bytes / 2 : bytes;
    // A range of words must hold an even number of bytes: 4000 to 4005 is 6 bytes and 3 words,
    // while 4000 to 4004 is 5 bytes and is refused.
    if (words && bytes % 2 != 0) return SpanCheck::kBadRange;
    // A count of 0 leaves the length to the range; any other count has to agree with it.
    if (count != 0 && count != length) return SpanCheck::kRangeCount;
    count = length;
  }
  // The 64-bit product keeps a large count from overflowing. One word at FFFE ends at 65536 and
  // fits; at FFFF it would end at 65537 and does not.
  if (start + static_cast<uint64_t>(count) * (words ? 2 : 1) > kMemorySize) return SpanCheck::kWraps;
  return SpanCheck::kOk;
}

// Null for kMissingSymbol as well as for kOk, so a null message does not mean that the span is
// usable.
const char* SpanMessage(SpanCheck check) {
  switch (check) {
    case SpanCheck::kBadRange:
      return text::kCheckBadRange;
    case SpanCheck::kRangeCount:
      return text::kCheckRangeCount;
    case SpanCheck::kWraps:
      return text::kCheckPastMemoryEnd;
    default:
      return nullptr;
  }
}

// ResolveSpan with every failure noted in problems.
bool MemorySpan(Core& core, const CheckItem& item, uint16_t& start, uint32_t& count,
                std::vector<std::string>& problems) {
  const SpanCheck check = ResolveSpan(core, item, start, count, problems);
  if (const char* message = SpanMessage(check)) problems.emplace_back(message);
  return check == SpanCheck::kOk;
}

// A fresh machine with the text assembled for the file's processor (the
// processors are base's); null when the processor cannot run programs.
std::unique_ptr<Core> AssembledCore(const Core& base, const SourceText& text, const CheckFile& file,
                                    CoreHooks& hooks) {
  auto core = std::make_unique<Core>();
  // The core keeps this pointer, so the hooks must outlive it; both callers declare their hooks
  // before the core, which is therefore destroyed first.
  core->hooks = &hooks;
  core->processors = base.processors;
  // CurrentProcessor and CompileSource choose the processor by targetCpu and processors, so both
  // are set before either call.
  core->targetCpu = static_cast<int16_t>(file.cpu);
  core->text = text;
  const ProcessorDescriptor* p = CurrentProcessor(*core);
  if (p == nullptr || p->run == nullptr || p->resetPcSp == nullptr) return nullptr;
  // A failed compile still returns a core; callers have to look at errors and abortState before
  // using it.
  CompileSource(*core);
  return core;
}

// A flag is a mask within a register, so the register is read, changed and written back with its
// other bits kept. With mask 01, setting turns 80 into 81 and clearing turns it back.
void SetFlag(Core& core, const ProcessorDescriptor& p, const CheckItem& item) {
  const ProcessorFlag& flag = p.flags[item.index];
  const ProcessorRegister& reg = p.registers[flag.registerIndex];
  const uint16_t old = reg.read(core);
  reg.write(core, static_cast<uint16_t>(item.value != 0 ? old | flag.mask : old & ~flag.mask));
}

// The masked bit is reduced to 0 or 1; a mask of 40 would otherwise give 64, which does not equal
// an expected 1.
int FlagValue(const Core& core, const ProcessorDescriptor& p, int index) {
  const ProcessorFlag& flag = p.flags[index];
  return (p.registers[flag.registerIndex].read(core) & flag.mask) != 0 ? 1 : 0;
}

// Reports a span as one mismatch: the first differing place with both values, then the number of
// further ones. Three differences show the first and a count of 2. A span that cannot be resolved
// is itself noted in out, so the case fails.
void CompareMemory(Core& core, const ProcessorDescriptor& p, const CheckItem& item,
                   std::vector<std::string>& out) {
  uint16_t start = 0;
  uint32_t count = 0;
  if (!MemorySpan(core, item, start, count, out)) return;
  const bool words = item.kind == CheckItemKind::kWords;
  const int step = words ? 2 : 1;
  uint32_t differing = 0;
  std::string first;
  for (uint32_t i = 0; i < count; ++i) {
    const auto address = static_cast<uint16_t>(start + i * step);
    const uint16_t actual = words ? ReadWord(core, p.wordOrder, address) : core.Memory()[address];
    const uint16_t expected = ItemValue(item, i);
    if (actual == expected) continue;
    if (differing++ == 0) {
      first = std::string(text::kCheckMemory) + Hex(address, 16) + "=" + Hex(actual, words ? 16 : 8) +
              text::kCheckExpected + Hex(expected, words ? 16 : 8);
    }
  }
  if (differing == 0) return;
  if (differing > 1) {
    char more[64];
    std::snprintf(more, sizeof more, text::kCheckMoreBytes, differing - 1);
    first += more;
  }
  out.push_back(first);
}

// The step limit is known from the run itself; for other ends the processor's stop kind picks the
// name. A missing function or table, or a kind outside it, gives the unknown-stop text instead of
// an invalid index.
const char* EndName(const Core& core, const ProcessorDescriptor& p, RunEnd end) {
  if (end == RunEnd::kStepLimit) return text::kCheckEndLimit;
  const int kind = p.stopKind != nullptr ? p.stopKind(core) : -1;
  if (kind < 0 || kind >= p.stopCount || p.stopNames == nullptr) return text::kCheckUnknownStop;
  return p.stopNames[kind];
}

// The index must be kEndStepLimit or a valid position in p.stopNames.
const char* ExpectedEndName(const ProcessorDescriptor& p, int index) {
  return index == kEndStepLimit ? text::kCheckEndLimit : p.stopNames[index];
}

// Goes on after a difference, so one run reports every expectation that failed, and adds nothing
// to out when all of them hold.
void Compare(Core& core, const ProcessorDescriptor& p, const CheckCase& c, const RunResult& run,
             uint64_t limit, std::vector<std::string>& out) {
  bool endExpected = false;
  for (const CheckItem& item : c.expect) {
    switch (item.kind) {
      case CheckItemKind::kRegister: {
        const ProcessorRegister& reg = p.registers[item.index];
        uint16_t expected = 0;
        // This break leaves the switch, not the loop: the missing symbol is noted and the
        // remaining items are still compared.
        if (!RegisterValue(core, item, expected, out)) break;
        // Both sides are cut to the register's width. For 8 bits the mask is 0100 - 1 = 00FF, so
        // an expected FF05 is compared as 05.
        const uint16_t mask = reg.bits >= 16 ? 0xFFFF : static_cast<uint16_t>((1 << reg.bits) - 1);
        expected &= mask;
        const uint16_t actual = reg.read(core) & mask;
        if (actual != expected) {
          out.push_back(std::string(reg.name) + "=" + Hex(actual, reg.bits) + text::kCheckExpected +
                        Hex(expected, reg.bits));
        }
        break;
      }
      case CheckItemKind::kFlag: {
        const int actual = FlagValue(core, p, item.index);
        if (actual != item.value) {
          out.push_back(std::string(p.flags[item.index].name) + "=" + std::to_string(actual) +
                        text::kCheckExpected + std::to_string(item.value));
        }
        break;
      }
      case CheckItemKind::kBytes:
      case CheckItemKind::kWords:
        CompareMemory(core, p, item, out);
        break;
      case CheckItemKind::kEnd: {
        // Set whether or not the end matches, so that a wrong end is not reported a second time as
        // a reached limit.
        endExpected = true;
        const char* actual = EndName(core, p, run.end);
        const char* expected = ExpectedEndName(p, item.index);
        // A stop kind and an item's index are compared through their names, so two kinds with the
        // same name count as the same end.
        if (std::strcmp(actual, expected) != 0) {
          out.push_back(std::string(text::kCheckEnd) + actual + text::kCheckExpected + expected);
        }
        break;
      }
      case CheckItemKind::kStepsAtMost:
        if (run.steps > item.steps) {
          out.push_back(std::string(text::kCheckSteps) + std::to_string(run.steps) +
                        text::kCheckExpectedAtMost + std::to_string(item.steps));
        }
        break;
      case CheckItemKind::kStepsExactly:
        if (run.steps != item.steps) {
          out.push_back(std::string(text::kCheckSteps) + std::to_string(run.steps) +
                        text::kCheckExpected + std::to_string(item.steps));
        }
        break;
    }
  }
  // Unless the case expects it, a run that reached the limit did not end.
  if (!endExpected && run.end == RunEnd::kStepLimit) {
    // Goes to the front, since the differences after it may merely follow from the run being cut
    // short.
    out.insert(out.begin(), std::string(text::kCheckHitLimit) + std::to_string(limit));
  }
}

}  // namespace

void ClearCheckMachine(Core& core) {
  std::memset(core.Memory(), 0, kMemorySize);
  const ProcessorDescriptor* p = CurrentProcessor(core);
  // Memory is already cleared at this point; without a processor or a register table there is
  // nothing more to reset.
  if (p == nullptr || p->registers == nullptr) return;
  for (int i = 0; i < p->registerCount; ++i) p->registers[i].write(core, 0);
}

void ApplyCheckSetUp(Core& core, const CheckFile& file, const CheckCase& c,
                     std::vector<std::string>& problems) {
  const ProcessorDescriptor* p = CurrentProcessor(core);
  if (p == nullptr) return;
  const uint16_t stackSetting = core.stackInitAddress;
  // The case's stack wins over the file's, and the file's over the default. The core's setting is
  // replaced just for the reset and then restored.
  core.stackInitAddress = c.stackGiven ? c.stack : file.stackGiven ? file.stack : kDefaultCheckStack;
  if (p->resetPcSp != nullptr) p->resetPcSp(core);
  core.stackInitAddress = stackSetting;
  // Items follow the reset in written order, so where two touch the same register or byte the
  // later one wins. A failed item is skipped and the rest go on, which gathers all the problems.
  for (const CheckItem& item : c.setUp) {
    switch (item.kind) {
      case CheckItemKind::kRegister: {
        uint16_t value = 0;
        if (RegisterValue(core, item, value, problems)) p->registers[item.index].write(core, value);
        break;
      }
      case CheckItemKind::kFlag:
        SetFlag(core, *p, item);
        break;
      case CheckItemKind::kBytes:
      case CheckItemKind::kWords: {
        uint16_t start = 0;
        uint32_t count = 0;
        if (!MemorySpan(core, item, start, count, problems)) break;
        for (uint32_t i = 0; i < count; ++i) {
          if (item.kind == CheckItemKind::kBytes) {
            core.Memory()[static_cast<uint16_t>(start + i)] = static_cast<uint8_t>(ItemValue(item, i));
          } else {
            // i counts words, so the third word of a span at 4000 goes to 4004.
            WriteWord(core, p->wordOrder, static_cast<uint16_t>(start + 2 * i), ItemValue(item, i));
          }
        }
        break;
      }
      default:
        break;  // the parser puts no run-end or step item in a set-up
    }
  }
}

CheckCaseResult RunCheckCase(const Core& base, const SourceText& text, const CheckFile& file,
                             const CheckCase& c, RunObserver* observer) {
  CheckCaseResult result;
  QuietHooks hooks;
  const std::unique_ptr<Core> core = AssembledCore(base, text, file, hooks);
  if (core == nullptr) {
    result.mismatches.emplace_back(text::kCheckCannotRun);
    return result;
  }
  const ProcessorDescriptor* p = CurrentProcessor(*core);
  // A compile can fail through its error list or through abortState, so both have to be clear
  // before the run.
  if (core->errors.count != 0 || core->abortState != kAbortNone) {
    result.mismatches.emplace_back(text::kCheckNotAssembled);
    return result;
  }
  OpenUndoHistory(core->undo, p->undoRecordSize);
  ApplyCheckSetUp(*core, file, c, result.mismatches);
  // Differences from a machine that is only partly set up would mislead, so nothing is run.
  if (!result.mismatches.empty()) return result;
  // A case limit of 0 means that the file's limit applies.
  const uint64_t limit = c.stepLimit != 0 ? c.stepLimit : file.stepLimit;
  const RunResult run = p->run(*core, observer, limit);
  result.steps = run.steps;
  // Returns before Compare, because the state of an interrupted run says nothing about the
  // expectations; passed stays false and stopped marks the difference from a failure.
  if (run.end == RunEnd::kUserStop) {
    result.stopped = true;
    result.mismatches.push_back(std::string(text::kCheckStoppedByUser) + std::to_string(run.steps));
    return result;
  }
  Compare(*core, *p, c, run, limit, result.mismatches);
  result.passed = result.mismatches.empty();
  return result;
}

std::vector<CheckFileError> CheckFileErrorsForProgram(const Core& base, const SourceText& text,
                                                     const CheckFile& file) {
  std::vector<CheckFileError> errors;
  QuietHooks hooks;
  const std::unique_ptr<Core> core = AssembledCore(base, text, file, hooks);
  if (core == nullptr || core->errors.count != 0 || core->abortState != kAbortNone) return errors;
  for (const CheckCase& c : file.cases) {
    for (const std::vector<CheckItem>* items : {&c.setUp, &c.expect}) {
      for (const CheckItem& item : *items) {
        if (item.kind != CheckItemKind::kBytes && item.kind != CheckItemKind::kWords) continue;
        uint16_t start = 0;
        uint32_t count = 0;
        std::vector<std::string> missing;  // the case's own failure, not the file's
        // ResolveSpan is called directly because MemorySpan would mix its messages with missing
        // symbols; here a missing symbol gives a null message and adds no error.
        if (const char* message = SpanMessage(ResolveSpan(*core, item, start, count, missing))) {
          errors.push_back({item.line, message});
        }
      }
    }
  }
  return errors;
}

std::string JoinMismatches(const CheckCaseResult& result) {
  std::string out;
  for (const std::string& m : result.mismatches) {
    // The separator goes before each text but the first, so an empty list gives an empty string.
    if (!out.empty()) out += "; ";
    out += m;
  }
  return out;
}

}  // namespace tz
