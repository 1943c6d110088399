// The Z80's decode tables, derived at compile time from the opcode texts: for
// every opcode byte of every prefix combination (none, CB, ED, DD, FD,
// DD CB, FD CB) the decoded text, its length, where its n and d sit, its
// routine and its two operand locations. The executor, the disassembler and
// the trace panel look an instruction up here instead of scanning its text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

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

// The longest text, "SET  0,(IX+d),B", has 15 characters.
inline constexpr int kZ80DecodedTextBytes = 16;

struct Z80Decoded {
  char text[kZ80DecodedTextBytes] = {};  // the instruction text, zero-terminated
  uint8_t length = 1;      // bytes of the instruction, prefixes included
  uint8_t immOffset = 0;   // where n starts, counted from the first byte (0: no n)
  uint8_t immWidth = 0;    // 1 or 2 bytes of n (0: no n)
  bool displacement = false;  // d is the third byte
  int8_t mnemonicRow = -1;    // row of Z80MnemonicTable, -1 for "???"
  Z80Routine routine = Z80Routine::kNone;
  Z80Operand first;
  Z80Operand second;
  bool wide = false;  // either operand row is a 16-bit location
  bool undocumented = false;  // a form the chip runs but its documented set leaves out
  int8_t copyTo = -1;  // DD CB / FD CB with a register: the Z80Reg8 that also gets the result

  constexpr std::string_view Text() const {
    size_t n = 0;
    while (n < sizeof text && text[n] != '\0') ++n;
    return std::string_view(text, n);
  }
};

namespace z80_decode {

// A text of at most 15 characters being rewritten.
struct Text {
  char c[kZ80DecodedTextBytes] = {};
  int size = 0;

  constexpr explicit Text(std::string_view s) {
    for (char ch : s) c[size++] = ch;
  }
  constexpr std::string_view View() const { return std::string_view(c, static_cast<size_t>(size)); }
  constexpr void Replace(int at, int count, std::string_view with) {
    char out[kZ80DecodedTextBytes] = {};
    int n = 0;
    for (int i = 0; i < at; ++i) out[n++] = c[i];
    for (char ch : with) out[n++] = ch;
    for (int i = at + count; i < size; ++i) out[n++] = c[i];
    for (int i = 0; i < kZ80DecodedTextBytes; ++i) c[i] = i < n ? out[i] : '\0';
    size = n;
  }
};

// Where an operand token of a text starts and ends (tokens follow the
// mnemonic field, separated by commas).
struct Token {
  int at;
  int size;
};

// The operand tokens of a text, at most three.
struct Tokens {
  Token t[3] = {};
  int count = 0;
};

constexpr Tokens OperandTokens(std::string_view text) {
  Tokens out;
  if (text.size() <= 5) return out;
  int start = 5;
  for (int i = 5; i <= static_cast<int>(text.size()) && out.count < 3; ++i) {
    if (i == static_cast<int>(text.size()) || text[i] == ',') {
      if (i > start) out.t[out.count++] = {start, i - start};
      start = i + 1;
    }
  }
  return out;
}

// The CB page row, with the undocumented SLL rows in its empty places.
constexpr std::string_view CbRowText(uint8_t op) {
  if (const Z80UndocumentedRow* extra = UndocumentedRow(kZ80CbPage, op)) return extra->row.Text();
  return OpcodeRow(kZ80CbPage, op).Text();
}

constexpr Z80Reg8 Reg8OfName(std::string_view name) {
  constexpr std::pair<std::string_view, Z80Reg8> kNames[] = {
      {"A", kZ80A}, {"B", kZ80B}, {"C", kZ80C}, {"D", kZ80D},
      {"E", kZ80E}, {"H", kZ80H}, {"L", kZ80L}};
  for (const auto& [n, r] : kNames)
    if (n == name) return r;
  return kZ80A;
}

constexpr bool IsJumpRoutine(Z80Routine r) {
  return r == Z80Routine::kJp || r == Z80Routine::kJr || r == Z80Routine::kCall ||
         r == Z80Routine::kRet;
}

// The text, length and places of n and d for one prefix combination and
// opcode byte, by the rules that derive the index forms from the rows that
// mention HL, and the chip's undocumented forms from the rest:
// - DD/FD before a row that names H or L but not HL or (HL) read them as the
//   halves of IX/IY (IXH, IXL, IYH, IYL);
// - DD/FD before any other row are passed over: the row runs as it is, one
//   byte longer; before another prefix (DD, ED, FD) the DD/FD alone is a NOP;
// - DD CB / FD CB with a register row act on (IX+d) and also put the result
//   in that register (BIT only tests);
// - the empty CB and ED rows take the undocumented rows of z80_opcodes.h, and
//   every other empty ED row is a two-byte NOP.
constexpr Z80Decoded DecodeText(Z80Prefix prefix, uint8_t op) {
  Z80Decoded d;
  Text text("NOP  ");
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
      setText(CbRowText(op));
      d.length = 2;
      d.undocumented = UndocumentedRow(kZ80CbPage, op) != nullptr;
      break;
    case kZ80PrefixEd: {
      const Z80OpcodeRow& row = OpcodeRow(kZ80EdPage, op);
      uint8_t length = row.length;
      if (row.Text() == "???  ") {
        d.undocumented = true;
        const Z80UndocumentedRow* extra = UndocumentedRow(kZ80EdPage, op);
        setText(extra != nullptr ? extra->row.Text() : std::string_view("NOP  "));
        length = extra != nullptr ? extra->row.length : 2;
      } else {
        setText(row.Text());
      }
      d.length = length;
      if (length == 4) {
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
      if (op == 0xDD || op == 0xED || op == 0xFD) {
        setText("NOP  ");
        d.length = 1;
        d.undocumented = true;
        break;
      }
      d.length = static_cast<uint8_t>(row.length + 1);
      const size_t hl = text.View().find("HL");
      if (hl == std::string_view::npos) {
        // H and L as operand tokens become the halves of the index register.
        d.undocumented = true;
        const Tokens tokens = OperandTokens(text.View());
        for (int k = tokens.count - 1; k >= 0; --k) {
          const std::string_view token = text.View().substr(tokens.t[k].at, tokens.t[k].size);
          if (token == "H" || token == "L") {
            const char half[4] = {index[0], index[1], token[0], '\0'};
            text.Replace(tokens.t[k].at, 1, std::string_view(half, 3));
          }
        }
        if (row.length >= 2) {
          d.immOffset = 2;
          d.immWidth = static_cast<uint8_t>(row.length - 1);
        }
        break;
      }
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
      const std::string_view memory = prefix == kZ80PrefixDdCb ? "(IX+d)" : "(IY+d)";
      setText(CbRowText(op));
      d.length = 4;
      d.displacement = true;
      d.undocumented = UndocumentedRow(kZ80CbPage, op) != nullptr;
      const size_t at = text.View().find("(HL)");
      if (at != std::string_view::npos) {
        text.Replace(static_cast<int>(at), 4, memory);
        break;
      }
      // A register row: the last token is the register.
      d.undocumented = true;
      const Tokens tokens = OperandTokens(text.View());
      const Token last = tokens.t[tokens.count - 1];
      const std::string_view reg = text.View().substr(last.at, last.size);
      if (text.View().starts_with("BIT ")) {
        text.Replace(last.at, last.size, memory);
      } else {
        d.copyTo = static_cast<int8_t>(Reg8OfName(reg));
        text.Replace(last.at, 0, memory);
        text.Replace(last.at + 6, 0, ",");
      }
      break;
    }
  }
  for (int i = 0; i < kZ80DecodedTextBytes; ++i) d.text[i] = text.c[i];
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
  if (t.starts_with("SLL ")) d.routine = Z80Routine::kSll;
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
      locate(d.second, after.substr(0, after.find_first_of(" ,")));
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
