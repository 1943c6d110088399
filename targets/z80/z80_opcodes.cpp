#include "targets/z80/z80_opcodes.h"

namespace tz {

namespace {

constexpr bool MnemonicsSorted() {
  for (int i = 1; i < kZ80MnemonicRows; ++i) {
    const auto& a = Z80MnemonicTable[i - 1].name;
    const auto& b = Z80MnemonicTable[i].name;
    if (std::string_view(a, 4) >= std::string_view(b, 4)) return false;
  }
  return true;
}

// Every text keeps the conventions the assembler and the executor read:
// a blank after a four-character mnemonic field, no blank inside the
// operands, and a length that fits its page.
constexpr bool RowsWellFormed() {
  for (int page = 0; page < 3; ++page) {
    for (int op = 0; op < 256; ++op) {
      const Z80OpcodeRow& row = OpcodeRow(static_cast<Z80Page>(page), static_cast<uint8_t>(op));
      const std::string_view t = row.Text();
      if (t.size() < 5 || t[4] != ' ' || (FindMnemonic(row.text) < 0 && t != "???  ")) return false;
      if (t.substr(5).find(' ') != std::string_view::npos) return false;
      if (page == kZ80CbPage && row.length != 2) return false;
      if (row.length < 1 || row.length > 4) return false;
    }
  }
  return true;
}

constexpr int CountEdInstructions() {
  int n = 0;
  for (const auto& row : kZ80EdPageRows) n += row.Text() != "???  " ? 1 : 0;
  return n;
}

static_assert(MnemonicsSorted(), "the mnemonic table must be sorted for bisection");
static_assert(RowsWellFormed());
static_assert(CountEdInstructions() == 56);
static_assert(FindMnemonic("exx ") >= 0 && FindMnemonic("??? ") < 0);

}  // namespace

}  // namespace tz
