#include "core/explain.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "core/buffer.h"
#include "core/core.h"
#include "core/hex_digit.h"
#include "core/processor.h"
#include "core/reference.h"
#include "text/cp857.h"
#include "text/encode.h"
#include "text/texts.h"

namespace tz {

namespace {

std::string Hex(uint16_t value, int bits) {
  char v[8];
  std::snprintf(v, sizeof v, bits == 8 ? "%02X" : "%04X", value);
  return v;
}

// Blanks squeezed to one, none at either end.
std::string Squeezed(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == 0) c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Whether the instruction names the register as a word of its own.
bool Names(std::string_view instruction, std::string_view name) {
  auto isWordChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '\'' || static_cast<unsigned char>(c) >= 0x80;
  };
  for (size_t at = instruction.find(name); at != std::string_view::npos;
       at = instruction.find(name, at + 1)) {
    const bool startOk = at == 0 || !isWordChar(instruction[at - 1]);
    const size_t end = at + name.size();
    const bool endOk = end >= instruction.size() || !isWordChar(instruction[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool FlagNamed(std::string_view reference, std::string_view flag) {
  // The reference may write a flag by a longer name ("P/V" for P).
  return reference == flag || (reference.size() > flag.size() && reference.substr(0, flag.size()) == flag &&
                               reference[flag.size()] == '/');
}

struct Sides {
  const std::vector<uint16_t>& registers;
  const uint8_t* memory;
};

// One piece of the line; a flag's piece has a short form without its rule.
struct Part {
  std::string text;
  std::string brief;  // empty: no shorter form
  bool changed = true;
  Part(std::string t, std::string b = {}, bool c = true)
      : text(std::move(t)), brief(std::move(b)), changed(c) {}
};

std::string Describe(const ProcessorDescriptor& p, const std::string& instruction, Sides was,
                     Sides now, uint16_t pcWas, uint16_t next, uint16_t pcNow, int width) {
  const std::string sep = " | ";
  std::string line = instruction.empty() ? std::string("?") : instruction;
  line += ":";
  std::vector<Part> parts;
  const int count = static_cast<int>(was.registers.size());
  // The flag registers are told flag by flag; the program counter only when
  // the instruction went elsewhere than the next one.
  std::vector<bool> skip(static_cast<size_t>(count), false);
  for (int f = 0; f < p.flagCount; ++f) {
    if (p.flags[f].registerIndex < count) skip[p.flags[f].registerIndex] = true;
  }
  int pcIndex = -1;
  for (int r = 0; r < count; ++r) {
    if (p.registers[r].bits == 16 && was.registers[static_cast<size_t>(r)] == pcWas &&
        now.registers[static_cast<size_t>(r)] == pcNow) {
      pcIndex = r;
      break;
    }
  }
  if (pcIndex >= 0) skip[static_cast<size_t>(pcIndex)] = true;
  const std::string upper = Upper(instruction);
  auto indexOf = [&](std::string_view name) {
    for (int r = 0; r < count; ++r) {
      if (p.registers[r].bits == 8 && name == p.registers[r].name) return r;
    }
    return -1;
  };
  // A pair of two byte registers ("BC", "AB") is told as a word when the
  // instruction names it, its halves otherwise.
  for (int r = 0; r < count; ++r) {
    const std::string_view name = p.registers[r].name;
    if (p.registers[r].bits != 16 || name.size() != 2) continue;
    const int high = indexOf(name.substr(0, 1));
    const int low = indexOf(name.substr(1, 1));
    if (high < 0 || low < 0) continue;
    if (Names(upper, name)) {
      skip[static_cast<size_t>(high)] = skip[static_cast<size_t>(low)] = true;
    } else {
      skip[static_cast<size_t>(r)] = true;
    }
  }
  for (int r = 0; r < count; ++r) {
    const uint16_t a = was.registers[static_cast<size_t>(r)];
    const uint16_t b = now.registers[static_cast<size_t>(r)];
    if (skip[static_cast<size_t>(r)] || a == b) continue;
    parts.push_back({std::string(p.registers[r].name) + " " + Hex(a, p.registers[r].bits) +
                     " -> " + Hex(b, p.registers[r].bits)});
  }
  // Bytes written: the first few by address.
  int bytes = 0;
  int more = 0;
  for (size_t address = 0; address < kMemorySize; ++address) {
    if (was.memory[address] == now.memory[address]) continue;
    if (bytes < 3) {
      std::string part = "(";
      part += Hex(static_cast<uint16_t>(address), 16);
      part += ") ";
      part += Hex(was.memory[address], 8);
      part += " -> ";
      part += Hex(now.memory[address], 8);
      parts.push_back({std::move(part)});
      ++bytes;
    } else {
      ++more;
    }
  }
  if (more > 0) parts.push_back({"+" + std::to_string(more) + " " + text::kExplainMoreBytes});
  if (p.formatCodeLine != nullptr && pcIndex >= 0 && pcNow != next) {
    parts.push_back({std::string(text::kExplainJumped) + " " + Hex(pcNow, 16)});
  }
  if (parts.empty()) parts.push_back({text::kExplainNothingChanged});

  // The flags the reference says the instruction changes, each with the rule
  // that gave its value.
  const RefProcessor* ref = FindRefProcessor(InstructionReference(), p.batchName);
  const RefEntry* entry = nullptr;
  if (ref != nullptr) entry = FindRefEntry(*ref, LineMnemonicWord(std::string(kMnemonicColumn, ' ') + instruction));
  std::vector<bool> told(p.flagCount, false);
  if (entry != nullptr) {
    const RefForm* form = FindRefForm(*entry, instruction);
    std::vector<const RefFlagEffect*> effects;
    if (form != nullptr) {
      effects = FlagsOfForm(*entry, *form);
    } else {
      for (const RefFlagEffect& e : entry->flags) {
        if (e.block.empty() && e.flag != "-") effects.push_back(&e);
      }
    }
    for (const RefFlagEffect* e : effects) {
      for (int f = 0; f < p.flagCount; ++f) {
        if (!FlagNamed(e->flag, p.flags[f].name) || told[f]) continue;
        const ProcessorFlag& flag = p.flags[f];
        const bool set = (now.registers[flag.registerIndex] & flag.mask) != 0;
        const bool was1 = (was.registers[flag.registerIndex] & flag.mask) != 0;
        Part part{e->flag + "=" + (set ? "1" : "0"), {}, set != was1};
        if (!e->rule.empty()) {
          part.brief = part.text;
          part.text += " (" + e->rule + ")";
        }
        parts.push_back(part);
        told[f] = true;
      }
    }
  }
  // A flag that changed but that the reference does not name (a value typed
  // in) is told all the same.
  for (int f = 0; f < p.flagCount; ++f) {
    const ProcessorFlag& flag = p.flags[f];
    if (told[f] || flag.registerIndex >= count) continue;
    const bool a = (was.registers[flag.registerIndex] & flag.mask) != 0;
    const bool b = (now.registers[flag.registerIndex] & flag.mask) != 0;
    if (a != b) parts.push_back({std::string(flag.name) + "=" + (b ? "1" : "0"), {}, true});
  }
  // Too long for the width: the rules of the flags that kept their value go
  // first, then every rule.
  auto join = [&](int brevity) {
    std::string out = line;
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& part = parts[i];
      const bool brief = !part.brief.empty() && (brevity == 2 || (brevity == 1 && !part.changed));
      out += (i == 0 ? " " : sep) + (brief ? part.brief : part.text);
    }
    return out;
  };
  std::string out = join(0);
  for (int brevity = 1; width > 0 && brevity <= 2 && static_cast<int>(out.size()) > width; ++brevity) {
    out = join(brevity);
  }
  return out;
}

std::vector<uint16_t> ReadRegisters(const Core& core, const ProcessorDescriptor& p) {
  std::vector<uint16_t> values;
  for (int r = 0; r < p.registerCount; ++r) values.push_back(p.registers[r].read(core));
  return values;
}

uint16_t NextAddress(const Core& core, const ProcessorDescriptor& p, uint16_t pc) {
  if (p.formatCodeLine == nullptr) return pc;
  char line[68];
  return p.formatCodeLine(core, pc, line);
}

}  // namespace

std::string InstructionAtPc(const Core& core, const ProcessorDescriptor& p) {
  const uint16_t pc = p.readPc(core);
  int line = -1;
  if (p.formatCodeLine == nullptr) {
    line = pc;  // the program counter is a line of the source
  } else {
    for (int i = 0; i < core.text.lineCount && i < kMaxLines; ++i) {
      const LineCode& code = core.lineCode.lines[static_cast<size_t>(i)];
      if (code.count != 0 && code.address == pc) {
        line = i;
        break;
      }
    }
  }
  if (line >= 0 && line < core.text.lineCount) {
    const std::string_view text(core.text.Line(line), kLineWidth);
    return Squeezed(text.substr(kMnemonicColumn, kCommentColumn - kMnemonicColumn));
  }
  if (p.formatCodeLine == nullptr) return {};
  // Decoded: the words after the address and the code bytes.
  char decoded[68];
  p.formatCodeLine(core, pc, decoded);
  std::string_view rest(decoded, sizeof decoded);
  const std::string words = Squeezed(rest);
  size_t at = 0;
  bool address = true;
  while (at < words.size()) {
    const size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word(words.data() + at, end - at);
    const bool byte = word.size() == 2 && HexDigitValue(static_cast<uint8_t>(word[0])) >= 0 &&
                      HexDigitValue(static_cast<uint8_t>(word[1])) >= 0;
    if (!address && !byte) return words.substr(at);
    address = false;
    at = end + 1;
  }
  return {};
}

std::string InEditionsLetters(std::string cp857) {
  if (text::kTurkishLetters) return cp857;
  for (char& ch : cp857) {
    const char a = AsciiForTurkish(kCp857ToUnicode[static_cast<unsigned char>(ch)]);
    if (a != 0) ch = a;
  }
  return cp857;
}

uint64_t RunExplained(Core& core, const ProcessorDescriptor& processor, RunObserver* observer,
                      uint64_t maxSteps, void (*print)(void* context, const std::string& line),
                      void* context) {
  uint64_t steps = 0;
  while (steps < maxSteps) {
    const ExplainPicture before = TakeExplainPicture(core, processor);
    const RunResult result = processor.run(core, observer, 1);
    if (result.steps == 0) break;  // a stopping instruction, or asked to stop
    ++steps;
    print(context, ExplainStep(core, processor, before));
    if (result.end != RunEnd::kStepLimit) break;
  }
  return steps;
}

ExplainPicture TakeExplainPicture(const Core& core, const ProcessorDescriptor& p) {
  ExplainPicture picture;
  picture.registers = ReadRegisters(core, p);
  picture.memory.assign(core.Memory(), core.Memory() + kMemorySize);
  picture.pc = p.readPc(core);
  picture.next = NextAddress(core, p, picture.pc);
  picture.instruction = InstructionAtPc(core, p);
  return picture;
}

std::string ExplainStep(const Core& core, const ProcessorDescriptor& p, const ExplainPicture& before,
                        bool undone, int width) {
  const std::vector<uint16_t> registers = ReadRegisters(core, p);
  if (registers.size() != before.registers.size() || before.memory.size() != kMemorySize) return {};
  const Sides then{before.registers, before.memory.data()};
  const Sides now{registers, core.Memory()};
  if (!undone) {
    return Describe(p, before.instruction, then, now, before.pc, before.next, p.readPc(core), width);
  }
  // Taken back: the instruction now at PC led from the machine as it is to
  // the machine the step back started from. Nothing taken back (the history
  // was empty): nothing to tell.
  if (registers == before.registers &&
      std::equal(before.memory.begin(), before.memory.end(), core.Memory())) {
    return {};
  }
  const uint16_t pc = p.readPc(core);
  const std::string undoneText = text::kExplainUndone;
  const int rest = width > 0 ? std::max(1, width - static_cast<int>(undoneText.size())) : 0;
  return undoneText +
         Describe(p, InstructionAtPc(core, p), now, then, pc, NextAddress(core, p, pc), before.pc, rest);
}

}  // namespace tz
