// Source lines for assembler tests: label, mnemonic and operand placed in their
// fixed columns. The compile, assembler and batch tests build programs with it.
#pragma once

#include <string>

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

}  // namespace tz
