#include "targets/m6800/m6800_opcodes.h"

#include "core/sorted_search.h"

namespace tz {

namespace {

// Plain ASCII upper-casing: mnemonics hold only the letters A to Z.
constexpr uint8_t UpperAscii(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
}

// Compares a field (folded) with a row's mnemonic as unsigned codes.
constexpr int CompareMnemonic(const char* field, const char* mnemonic) {
  for (int i = 0; i < 4; ++i) {
    const uint8_t a = UpperAscii(static_cast<uint8_t>(field[i]));
    const uint8_t b = static_cast<uint8_t>(mnemonic[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

constexpr bool TableIsSorted() {
  for (int i = 1; i < kM6800OpcodeRows; ++i) {
    if (CompareMnemonic(M6800OpcodeTable[i - 1].mnemonic, M6800OpcodeTable[i].mnemonic) >= 0) {
      return false;
    }
  }
  return true;
}

static_assert(TableIsSorted(), "the opcode table must be sorted for bisection");
static_assert(CountM6800DefinedOpcodes() == 197);

}  // namespace

int FindM6800Opcode(const char* field) {
  return FindByHalving(kM6800OpcodeRows, [&](int mid) {
    return CompareMnemonic(field, M6800OpcodeTable[mid].mnemonic);
  });
}

}  // namespace tz
