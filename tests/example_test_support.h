// Programs for the example processor's tests: lines in their fixed columns,
// typed as UTF-8 and stored in code page 857, compiled with a fresh state.
#pragma once

#include <string>
#include <vector>

#include "core/core.h"
#include "cli/batch_source.h"
#include "targets/example/example_asm.h"
#include "targets/example/example_exec.h"
#include "tests/support/source_lines.h"
#include "text/convert.h"
#include "core/undo.h"

namespace tz {

// label, mnemonic, operands (UTF-8) in their columns, which count characters
// (one byte each in the source text), not UTF-8 bytes.
inline std::string ExLine(const std::string& label, const std::string& mnemonic,
                          const std::string& operands = "") {
  const auto pad = [](std::string s, int column) {
    int chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    if (chars < column) s.append(column - chars, ' ');
    return s;
  };
  return pad(pad(label, kMnemonicColumn) + mnemonic, kOperandColumn) + operands;
}

// Messages shown while compiling and running, in order (UTF-8).
class RecordingHooks : public CoreHooks {
 public:
  void Message(const char* text) override { messages.push_back(Cp857ToUtf8(text)); }
  void CompileProgress(int line) override { progress.push_back(line); }
  std::vector<std::string> messages;
  std::vector<int> progress;
};

struct ExampleMachine {
  Core core;
  ExampleState state;
  RecordingHooks hooks;

  ExampleMachine() {
    core.hooks = &hooks;
    OpenUndoHistory(core.undo, kExampleUndoRecordBytes);
  }

  // Replaces the text by the lines and compiles it (no start-label lookup);
  // PS, which held the line being checked, is put on line 0.
  void Compile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += Utf8ToCp857(l) + "\n";
    FillSourceTextFromBytes(core.text, text);
    AssembleExample(core, state);
    state.regs.ps = 0;
  }
  std::vector<int> ErrorCodes() const {
    std::vector<int> codes;
    for (int i = 0; i < core.errors.count; ++i) codes.push_back(core.errors.records[i].code);
    return codes;
  }
  ExampleRegisters& R() { return state.regs; }
  uint8_t& Mem(uint16_t address) { return core.Memory()[address]; }
};

}  // namespace tz
