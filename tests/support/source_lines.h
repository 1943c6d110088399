// Source lines for assembler tests: label, mnemonic and operand placed in their
// fixed columns, and a text filled with lines. The compile, assembler, batch and
// trace-screen tests build programs with them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/buffer.h"

namespace tz {

inline std::string SourceLine(const std::string& label, const std::string& mnemonic,
                              const std::string& operand = "") {
  std::string line = label;
  line.resize(kMnemonicColumn, ' ');
  line += mnemonic;
  line.resize(kOperandColumn, ' ');
  return line + operand;
}

// Puts the lines (code page 857 bytes) into the text from its first line,
// each padded with spaces; the text then has exactly these lines.
inline void SetSourceLines(SourceText& t, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::memset(t.Line(static_cast<int>(i)), ' ', kLineWidth);
    std::memcpy(t.Line(static_cast<int>(i)), lines[i].data(), lines[i].size());
  }
  t.lineCount = static_cast<int16_t>(lines.size());
}

}  // namespace tz
