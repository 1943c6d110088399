// Programs for the example processor's tests: lines in their fixed columns,
// typed as UTF-8 and stored in code page 857, compiled with a fresh state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "cli/batch_source.h"
#include "targets/example/example_asm.h"
#include "targets/example/example_exec.h"
#include "tests/support/source_lines.h"
#include "text/convert.h"
#include "core/undo.h"
#include "text/letters.h"
#include "text/texts.h"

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

// Loads examples/ornek.exm (with every Turkish letter spelled plain when asked),
// compiles it, runs it from its start label and checks the results it writes.
inline void ExpectOrnekRunsToItsEnd(bool plainLetters) {
  ExampleMachine m;
  std::string err;
  ASSERT_TRUE(ReadSourceFileForBatch(std::string(TEZGAH_SOURCE_DIR) + "/examples/ornek.exm",
                                     m.core.text, err))
      << err;
  if (plainLetters) {
    for (char& c : m.core.text.bytes) c = static_cast<char>(PlainLetter(static_cast<uint8_t>(c)));
  }
  AssembleExample(m.core, m.state);
  ASSERT_EQ(m.ErrorCodes(), std::vector<int>{});
  m.core.startAddress = LookupSymbol(m.core, plainLetters ? text::kStartLabel1 : text::kStartLabel2, 5);
  ASSERT_FALSE(m.core.symbols.symbolMissing);
  ExampleResetPsYg(m.core, m.state);
  ASSERT_TRUE(ExampleSettlePs(m.core, m.state));
  const RunResult r = ExampleRun(m.core, m.state, nullptr, 10000);
  EXPECT_EQ(r.end, RunEnd::kStopInstruction);
  EXPECT_EQ(m.hooks.messages, std::vector<std::string>{Cp857ToUtf8(text::kExStopSon)});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.Mem(0x0100 + i), i + 1);
  EXPECT_EQ(m.Mem(0x0110), 15);
  EXPECT_EQ(m.Mem(0x0111), 42);
  EXPECT_EQ(m.Mem(0x0112), 0x47);
  EXPECT_EQ(m.Mem(0x0113), 0x12);
  EXPECT_EQ(m.Mem(0x0114), 0x34);
  EXPECT_EQ(m.R().yg, 0x5FFF);  // every push was pulled again
  EXPECT_EQ(m.R().cd, 0x1234);
}

}  // namespace tz
