// The Z80's decode tables, derived at compile time from the opcode texts: for
// every opcode byte of every prefix combination (none, CB, ED, DD, FD,
// DD CB, FD CB) the decoded text, its length, where its n and d sit, its
// routine and its two operand locations. The executor, the disassembler and
// the trace panel look an instruction up here instead of scanning its text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "targets/z80/z80_opcodes.h"

namespace tz {

// The prefix combinations; the opcode byte that indexes the table follows the
// prefix (for DD CB and FD CB it is the fourth byte, after d).
enum Z80Prefix : uint8_t {
  kZ80NoPrefix = 0,
  kZ80PrefixCb = 1,
  kZ80PrefixEd = 2,
  kZ80PrefixDd = 3,
  kZ80PrefixFd = 4,
  kZ80PrefixDdCb = 5,
  kZ80PrefixFdCb = 6,
};
inline constexpr int kZ80PrefixCount = 7;

// One operand of a decoded instruction: a row of Z80OperandTable (or the
// condition C that the jumps, calls and returns read in register C's place).
struct Z80Operand {
  bool present = false;
  Z80LocationKind kind = Z80LocationKind::kRegister;
  uint8_t index = 0;
  int8_t row = -1;  // the operand table row the token found
};

struct Z80Decoded {
  char text[14] = {};      // the instruction text, zero-terminated ("???" when undefined)
  uint8_t length = 1;      // bytes of the instruction, prefixes included
  uint8_t immOffset = 0;   // where n starts, counted from the first byte (0: no n)
  uint8_t immWidth = 0;    // 1 or 2 bytes of n (0: no n)
  bool displacement = false;  // d is the third byte
  int8_t mnemonicRow = -1;    // row of Z80MnemonicTable, -1 for "???"
  Z80Routine routine = Z80Routine::kNone;
  Z80Operand first;
  Z80Operand second;
  bool wide = false;  // either operand row is a 16-bit location

  constexpr std::string_view Text() const { return std::string_view(text); }
};

namespace z80_decode {

// A text of at most 13 characters being rewritten.
struct Text {
  char c[14] = {};
  int size = 0;

  constexpr explicit Text(std::string_view s) {
    for (char ch : s) c[size++] = ch;
  }
  constexpr std::string_view View() const { return std::string_view(c, static_cast<size_t>(size)); }
  constexpr void Replace(int at, int count, std::string_view with) {
    char out[14] = {};
    int n = 0;
    for (int i = 0; i < at; ++i) out[n++] = c[i];
    for (char ch : with) out[n++] = ch;
    for (int i = at + count; i < size; ++i) out[n++] = c[i];
    for (int i = 0; i < 14; ++i) c[i] = i < n ? out[i] : '\0';
    size = n;
  }
};

constexpr bool IsJumpRoutine(Z80Routine r) {
  return r == Z80Routine::kJp || r == Z80Routine::kJr || r == Z80Routine::kCall ||
         r == Z80Routine::kRet;
}

// The text, length and places of n and d for one prefix combination and
// opcode byte, by the rules that derive the index forms from the rows that
// mention HL.
constexpr Z80Decoded DecodeText(Z80Prefix prefix, uint8_t op) {
  Z80Decoded d;
  constexpr std::string_view kUndefined = "???";
  Text text(kUndefined);
  auto setText = [&](std::string_view s) { text = Text(s); };
  switch (prefix) {
    case kZ80NoPrefix: {
      const Z80OpcodeRow& row = OpcodeRow(kZ80MainPage, op);
      setText(row.Text());
      d.length = row.length;
      if (row.length >= 2) {
        d.immOffset = 1;
        d.immWidth = static_cast<uint8_t>(row.length - 1);
      }
      break;
    }
    case kZ80PrefixCb:
      setText(OpcodeRow(kZ80CbPage, op).Text());
      d.length = 2;
      break;
    case kZ80PrefixEd: {
      const Z80OpcodeRow& row = OpcodeRow(kZ80EdPage, op);
      setText(row.Text());
      d.length = row.length;
      if (row.length == 4) {
        d.immOffset = 2;
        d.immWidth = 2;
      }
      break;
    }
    case kZ80PrefixDd:
    case kZ80PrefixFd: {
      const std::string_view index = prefix == kZ80PrefixDd ? "IX" : "IY";
      const Z80OpcodeRow& row = OpcodeRow(kZ80MainPage, op);
      setText(row.Text());
      const size_t hl = text.View().find("HL");
      if (hl == std::string_view::npos) {
        setText(kUndefined);
        d.length = 1;
        break;
      }
      d.length = static_cast<uint8_t>(row.length + 1);
      if (hl > 0 && text.c[hl - 1] == '(') {
        text.Replace(static_cast<int>(hl), 2, prefix == kZ80PrefixDd ? "IX+d" : "IY+d");
        d.length = static_cast<uint8_t>(d.length + 1);
        d.displacement = true;
        if (row.length == 2) {
          d.immOffset = 3;
          d.immWidth = 1;
        }
      } else {
        for (size_t at = text.View().find("HL"); at != std::string_view::npos;
             at = text.View().find("HL", at + 2)) {
          text.Replace(static_cast<int>(at), 2, index);
        }
        if (d.length == 3) {
          d.immOffset = 2;
          d.immWidth = 1;
        } else if (d.length == 4) {
          d.immOffset = 2;
          d.immWidth = 2;
        }
      }
      break;
    }
    case kZ80PrefixDdCb:
    case kZ80PrefixFdCb: {
      setText(OpcodeRow(kZ80CbPage, op).Text());
      const size_t at = text.View().find("(HL)");
      if (at == std::string_view::npos) {
        setText(kUndefined);
        d.length = 1;
        break;
      }
      text.Replace(static_cast<int>(at), 4, prefix == kZ80PrefixDdCb ? "(IX+d)" : "(IY+d)");
      d.length = 4;
      d.displacement = true;
      break;
    }
  }
  for (int i = 0; i < 14; ++i) d.text[i] = text.c[i];
  return d;
}

// The routine and the operand locations the text names: the mnemonic is the
// first four characters; the first operand runs from the sixth character to a
// blank, a comma or the end; the second, looked for only when the first found
// a row and a comma follows, from after the comma to a blank or the end.
constexpr Z80Decoded Decode(Z80Prefix prefix, uint8_t op) {
  Z80Decoded d = DecodeText(prefix, op);
  const std::string_view t = d.Text();
  d.mnemonicRow = static_cast<int8_t>(t.size() >= 4 ? FindMnemonic(d.text) : -1);
  if (d.mnemonicRow >= 0) d.routine = Z80MnemonicTable[d.mnemonicRow].routine;
  auto locate = [](Z80Operand& operand, std::string_view token) {
    const int row = FindOperand(token);
    if (row < 0) return;
    operand.present = true;
    operand.row = static_cast<int8_t>(row);
    operand.kind = Z80OperandTable[row].kind;
    operand.index = Z80OperandTable[row].index;
  };
  if (t.size() > 5) {
    const std::string_view rest = t.substr(5);
    const size_t end = rest.find_first_of(" ,");
    locate(d.first, rest.substr(0, end));
    if (d.first.present && end != std::string_view::npos && rest[end] == ',') {
      const std::string_view after = rest.substr(end + 1);
      locate(d.second, after.substr(0, after.find(' ')));
    }
  }
  d.wide = (d.first.present && Z80OperandTable[d.first.row].wide) ||
           (d.second.present && Z80OperandTable[d.second.row].wide);
  // The condition C has no row of its own: in a jump, call or return the
  // token C stands for it.
  if (d.first.present && d.first.kind == Z80LocationKind::kRegister && d.first.index == kZ80C &&
      IsJumpRoutine(d.routine)) {
    d.first.kind = Z80LocationKind::kCondition;
    d.first.index = kZ80CondC;
  }
  return d;
}

using Z80DecodedPage = std::array<Z80Decoded, 256>;

template <Z80Prefix kPrefix>
constexpr Z80DecodedPage MakeDecodePage() {
  Z80DecodedPage page{};
  for (int op = 0; op < 256; ++op) page[op] = Decode(kPrefix, static_cast<uint8_t>(op));
  return page;
}

// One constant per prefix, so that each is evaluated on its own.
template <Z80Prefix kPrefix>
inline constexpr Z80DecodedPage kDecodePage = MakeDecodePage<kPrefix>();

}  // namespace z80_decode

inline constexpr std::array<const z80_decode::Z80DecodedPage*, kZ80PrefixCount> kZ80DecodeTables =
    {&z80_decode::kDecodePage<kZ80NoPrefix>, &z80_decode::kDecodePage<kZ80PrefixCb>,
     &z80_decode::kDecodePage<kZ80PrefixEd>, &z80_decode::kDecodePage<kZ80PrefixDd>,
     &z80_decode::kDecodePage<kZ80PrefixFd>, &z80_decode::kDecodePage<kZ80PrefixDdCb>,
     &z80_decode::kDecodePage<kZ80PrefixFdCb>};

// The decoded row of one prefix combination and opcode byte.
constexpr const Z80Decoded& Z80DecodedRow(Z80Prefix prefix, uint8_t opcode) {
  return (*kZ80DecodeTables[prefix])[opcode];
}

// The prefix combination and indexing opcode of the instruction whose first
// bytes are b0, b1 and b3 (b2 is d when there is one).
struct Z80DecodeKey {
  Z80Prefix prefix;
  uint8_t opcode;
};

inline Z80DecodeKey Z80KeyOf(const uint8_t* memory, uint16_t address) {
  const uint8_t b0 = memory[address];
  const uint8_t b1 = memory[static_cast<uint16_t>(address + 1)];
  switch (b0) {
    case 0xCB:
      return {kZ80PrefixCb, b1};
    case 0xED:
      return {kZ80PrefixEd, b1};
    case 0xDD:
    case 0xFD: {
      const bool iy = b0 == 0xFD;
      if (b1 == 0xCB)
        return {iy ? kZ80PrefixFdCb : kZ80PrefixDdCb, memory[static_cast<uint16_t>(address + 3)]};
      return {iy ? kZ80PrefixFd : kZ80PrefixDd, b1};
    }
    default:
      return {kZ80NoPrefix, b0};
  }
}

inline const Z80Decoded& Z80DecodeAt(const uint8_t* memory, uint16_t address) {
  const Z80DecodeKey key = Z80KeyOf(memory, address);
  return Z80DecodedRow(key.prefix, key.opcode);
}

}  // namespace tz
