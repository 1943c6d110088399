/*
 * Puts a fresh workbench on a scripted terminal and reads its page back as UTF-8, converting from
 * the code page 857 bytes in the cells.
 */
#include "tests/support/harness.h"

#include "text/convert.h"

namespace tz {

Harness::Harness(const ProcessorRegistry& processors)
    : wb(std::make_unique<Workbench>(processors)) {
  AttachTerminal(*wb, &term);
}

std::string Harness::Row(int row, int col, int count) const {
  // A negative count means up to the last column.
  if (count < 0) count = TextPage::kCols - col;
  std::string cp;
  for (int c = col; c < col + count && c < TextPage::kCols; ++c) {
    cp.push_back(static_cast<char>(wb->kit.screen.page.At(row, c).ch));
  }
  return Cp857ToUtf8(cp);
}

std::string Cp(const std::string& utf8) {
  return Utf8ToCp857(utf8);
}

}  // namespace tz
