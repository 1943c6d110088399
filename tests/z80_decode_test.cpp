// The decode tables against the opcode texts read the slow way: for every
// opcode sequence of every prefix combination, build the instruction text by
// the index-register rules from the page rows, scan its mnemonic and operand
// tokens, look them up, and compare with what the tables (and the
// disassembler reading them) give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "targets/z80/z80_decode.h"
#include "targets/z80/z80_disasm.h"
#include "targets/z80/z80_opcodes.h"

namespace tz {
namespace {

// Interpret works out the expected decoding of a byte sequence by editing the page rows' texts,
// and keeps the result here. The text retains the placeholders n and d, while their values stand
// beside it; an immWidth of 0 means there is no immediate. The sweep over all prefixes compares
// this with DisassembleZ80 and passes the same text to ExpectSameOperands, which checks the
// decoded row's operands by looking up the tokens. The last two tests check chosen instructions
// against literal texts instead, so they do not depend on Interpret.
struct Interpreted {
  std::string text;
  int length = 0;
  int immValue = 0;
  int immWidth = 0;
  int displacement = 0;
  bool undocumented = false;
  std::string copyTo;  // the register a DD CB / FD CB register form also writes
};

std::string RowText(Z80Page page, uint8_t op) { return std::string(OpcodeRow(page, op).Text()); }

// An undocumented row takes precedence over the page's own, so CB 30 reads as SLL B. The DD CB and
// FD CB forms start from the same text.
std::string CbText(uint8_t op) {
  const Z80UndocumentedRow* extra = UndocumentedRow(kZ80CbPage, op);
  return extra != nullptr ? std::string(extra->row.Text()) : RowText(kZ80CbPage, op);
}

// The operand tokens of a text, split at its commas.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  // The mnemonic is padded to five columns and operands start at index 5, so a bare "NOP  " has no
  // tokens.
  if (text.size() <= 5) return out;
  std::string rest = text.substr(5);
  // Each round takes the text before the comma and erases both: "SET  0,B" gives "0" and then,
  // after the loop, "B".
  for (size_t at; (at = rest.find(',')) != std::string::npos; rest.erase(0, at + 1))
    out.push_back(rest.substr(0, at));
  if (!rest.empty()) out.push_back(rest);
  return out;
}

// The mnemonic must arrive with its padding, as no space is added before the first token.
std::string Join(const std::string& mnemonic, const std::vector<std::string>& tokens) {
  std::string text = mnemonic;
  for (size_t i = 0; i < tokens.size(); ++i) text += (i == 0 ? "" : ",") + tokens[i];
  return text;
}

// The decoding rules applied to the bytes b0..b3, with strings.
Interpreted Interpret(const uint8_t* b) {
  Interpreted r;
  // Words are stored low byte first: 34 12 reads as 1234H.
  auto word = [&](int at) { return b[at] | b[at + 1] << 8; };
  if (b[0] == 0xED) {
    r.text = RowText(kZ80EdPage, b[1]);
    r.length = OpcodeRow(kZ80EdPage, b[1]).length;
    if (r.text == "???  ") {
      const Z80UndocumentedRow* extra = UndocumentedRow(kZ80EdPage, b[1]);
      r.text = extra != nullptr ? std::string(extra->row.Text()) : "NOP  ";
      r.length = extra != nullptr ? extra->row.length : 2;
      r.undocumented = true;
    }
    // Row lengths on this page include the ED byte, so a length of 4 means a word after the
    // opcode. The test comes after the replacement above so that undocumented rows such as ED 6B
    // get their address too.
    if (r.length == 4) {
      r.immValue = word(2);
      r.immWidth = 2;
    }
  } else if (b[0] == 0xCB) {
    r.text = CbText(b[1]);
    r.length = 2;
    r.undocumented = UndocumentedRow(kZ80CbPage, b[1]) != nullptr;
  } else if (b[0] == 0xDD || b[0] == 0xFD) {
    const std::string ix = b[0] == 0xDD ? "IX" : "IY";
    if (b[1] == 0xCB) {
      // Here the displacement comes before the opcode: DD CB d op.
      r.length = 4;
      r.displacement = b[2];
      r.text = CbText(b[3]);
      r.undocumented = UndocumentedRow(kZ80CbPage, b[3]) != nullptr;
      const size_t at = r.text.find("(HL)");
      if (at != std::string::npos) {
        r.text.replace(at, 4, "(" + ix + "+d)");
      } else {
        // A register form: (IX+d) in the register's place, the register
        // after it as where the result also goes; BIT only tests.
        r.undocumented = true;
        std::vector<std::string> tokens = Tokens(r.text);
        // The register is the last token whether or not a bit number precedes it: "RLC  B" or "SET
        // 0,A".
        const std::string reg = tokens.back();
        tokens.back() = "(" + ix + "+d)";
        // FD CB d C7 turns "SET  0,A" into "SET  0,(IY+d),A" with copyTo A. DD CB d 41 turns "BIT
        // 0,C" into "BIT  0,(IX+d)" and names no register, since nothing is written back.
        if (r.text.rfind("BIT ", 0) != 0) {
          tokens.push_back(reg);
          r.copyTo = reg;
        }
        r.text = Join(r.text.substr(0, 5), tokens);
      }
    } else if (b[1] == 0xDD || b[1] == 0xED || b[1] == 0xFD) {
      // Another prefix follows, so this one stands alone as a one-byte NOP and decoding can resume
      // at the next prefix.
      r.text = "NOP  ";
      r.length = 1;
      r.undocumented = true;
    } else {
      // Main page lengths leave out the DD or FD, which is why one is added below and immediates
      // lie one byte further on.
      const int rowLength = OpcodeRow(kZ80MainPage, b[1]).length;
      r.text = RowText(kZ80MainPage, b[1]);
      const size_t hl = r.text.find("HL");
      if (hl == std::string::npos) {
        // H and L become the index register's halves; any other row runs
        // with the prefix passed over.
        r.undocumented = true;
        std::vector<std::string> tokens = Tokens(r.text);
        // Only a whole token matches, so "LD   H,n" becomes "LD   IXH,n" while a row such as "LD
        // A,n" stays as it is.
        for (std::string& t : tokens)
          if (t == "H" || t == "L") t = ix + t;
        r.text = Join(r.text.substr(0, 5), tokens);
        r.length = rowLength + 1;
        if (rowLength == 2) {
          r.immValue = b[2];
          r.immWidth = 1;
        } else if (rowLength == 3) {
          r.immValue = word(2);
          r.immWidth = 2;
        }
      } else {
        r.length = rowLength + 1;
        // A bracketed HL gains a displacement byte as well as the prefix: "LD   (HL),n" grows from
        // 2 bytes to 4, with d at b[2] and n at b[3]. Only the HL in brackets is replaced, so "LD
        // H,(HL)" still loads the real H.
        if (hl > 0 && r.text[hl - 1] == '(') {
          r.text.replace(hl, 2, ix + "+d");
          r.length += 1;
          r.displacement = b[2];
          if (rowLength == 2) {
            r.immValue = b[3];
            r.immWidth = 1;
          }
        } else {
          // Every HL has to go, as in "ADD  HL,HL" to "ADD  IX,IX". The loop ends because neither
          // IX nor IY contains HL.
          for (size_t at = r.text.find("HL"); at != std::string::npos; at = r.text.find("HL"))
            r.text.replace(at, 2, ix);
          // The length already counts the prefix: 3 leaves one immediate byte, 4 a word.
          if (r.length == 3) {
            r.immValue = b[2];
            r.immWidth = 1;
          } else if (r.length == 4) {
            r.immValue = word(2);
            r.immWidth = 2;
          }
        }
      }
    }
  } else {
    r.text = RowText(kZ80MainPage, b[0]);
    r.length = OpcodeRow(kZ80MainPage, b[0]).length;
    if (r.length == 2) {
      r.immValue = b[1];
      r.immWidth = 1;
    } else if (r.length == 3) {
      r.immValue = word(1);
      r.immWidth = 2;
    }
  }
  return r;
}

// Tokens of a text: mnemonic field, first operand, second operand (looked
// for only when the first was found and a comma follows).
void ExpectSameOperands(const std::string& text, const Z80Decoded& d, const std::string& where) {
  std::string field = text.substr(0, 4);
  // FindMnemonic is given a field of exactly four characters, so a shorter text is padded with
  // NULs.
  field.resize(4, '\0');
  const int mnemonic = FindMnemonic(field.c_str());
  EXPECT_EQ(d.mnemonicRow, mnemonic) << where;
  // SLL is tried only when the mnemonic lookup fails; its expected row is then still that failed
  // result, though its routine is kSll.
  const Z80Routine routine = mnemonic >= 0              ? Z80MnemonicTable[mnemonic].routine
                            : text.rfind("SLL ", 0) == 0 ? Z80Routine::kSll
                                                         : Z80Routine::kNone;
  EXPECT_EQ(d.routine, routine) << where;
  int first = -1;
  int second = -1;
  if (text.size() > 5) {
    const std::string rest = text.substr(5);
    const size_t end = rest.find_first_of(" ,");
    // A token ends at a space or comma; with neither, end is npos and substr takes the whole rest.
    first = FindOperand(rest.substr(0, end));
    if (first >= 0 && end != std::string::npos && rest[end] == ',') {
      const std::string after = rest.substr(end + 1);
      second = FindOperand(after.substr(0, after.find_first_of(" ,")));
    }
  }
  EXPECT_EQ(d.first.present, first >= 0) << where;
  EXPECT_EQ(d.second.present, second >= 0) << where;
  EXPECT_EQ(d.first.row, first) << where;
  EXPECT_EQ(d.second.row, second) << where;
  // One wide operand is enough to make the instruction wide, so "LD   (n),IX" need not have both.
  const bool wide = (first >= 0 && Z80OperandTable[first].wide) ||
                    (second >= 0 && Z80OperandTable[second].wide);
  EXPECT_EQ(d.wide, wide) << where;
  if (first >= 0) {
    const bool jump = routine == Z80Routine::kJp || routine == Z80Routine::kJr ||
                      routine == Z80Routine::kCall || routine == Z80Routine::kRet;
    // The name C is both a register and the carry condition. The operand table can give only one
    // meaning per row, so in JP, JR, CALL and RET the first operand is expected as the condition.
    if (jump && Z80OperandTable[first].name == std::string("C")) {
      EXPECT_EQ(d.first.kind, Z80LocationKind::kCondition) << where;
      EXPECT_EQ(d.first.index, kZ80CondC) << where;
    } else {
      EXPECT_EQ(d.first.kind, Z80OperandTable[first].kind) << where;
      EXPECT_EQ(d.first.index, Z80OperandTable[first].index) << where;
    }
  }
  if (second >= 0) {
    EXPECT_EQ(d.second.kind, Z80OperandTable[second].kind) << where;
    EXPECT_EQ(d.second.index, Z80OperandTable[second].index) << where;
  }
}

TEST(Z80Decode, TablesGiveWhatReadingTheTextGives) {
  // Every prefix combination with every byte after it; the bytes that follow
  // are fixed, chosen so that n and d differ.
  const uint8_t prefixes[][2] = {{0, 0},    {0xCB, 0}, {0xED, 0},   {0xDD, 0},
                                 {0xFD, 0}, {0xDD, 0xCB}, {0xFD, 0xCB}};
  uint8_t memory[65536] = {};
  int checked = 0;
  for (const auto& prefix : prefixes) {
    for (int op = 0; op < 256; ++op) {
      uint8_t bytes[6] = {};
      int n = 0;
      if (prefix[0] != 0) bytes[n++] = prefix[0];
      // A second prefix byte in the list is always CB, and its sequences place d before the
      // opcode.
      if (prefix[1] != 0) {
        bytes[n++] = 0xCB;
        bytes[n++] = 0x85;  // d
        bytes[n++] = static_cast<uint8_t>(op);
      } else {
        bytes[n++] = static_cast<uint8_t>(op);
        // The same byte serves as d or as the start of an immediate: DD 36 reads d=85 and n=3C,
        // while DD 21 reads the word 3C85.
        bytes[n++] = 0x85;
        bytes[n++] = 0x3C;
        bytes[n++] = 0x91;
      }
      const uint16_t at = 0xFFFE;  // the sequence wraps round the end of memory
      // The cast wraps the address, so bytes 2 to 5 land at 0000 to 0003. All six bytes are
      // rewritten each round, which leaves nothing from the sequence before.
      for (int i = 0; i < 6; ++i) memory[static_cast<uint16_t>(at + i)] = bytes[i];
      const Interpreted want = Interpret(bytes);
      const Z80Disassembly got = DisassembleZ80(memory, at);
      char where[48];
      std::snprintf(where, sizeof where, "%02X %02X %02X %02X", bytes[0], bytes[1], bytes[2],
                    bytes[3]);
      EXPECT_EQ(got.Text(), want.text) << where;
      EXPECT_EQ(got.length, want.length) << where;
      EXPECT_EQ(got.immWidth, want.immWidth) << where;
      if (want.immWidth != 0) {
        EXPECT_EQ(got.immValue, want.immValue) << where;
      }
      // Zero stands for no displacement here. Nothing is missed by that, because the d byte of
      // these sequences is always 85.
      if (want.displacement != 0) {
        EXPECT_EQ(got.displacement, want.displacement) << where;
      }
      EXPECT_EQ(got.undocumented, want.undocumented) << where;
      const Z80Decoded& decoded = Z80DecodeAt(memory, at);
      ExpectSameOperands(want.text, decoded, where);
      // The register's name is turned into its operand row and then into that row's index; -1
      // means the result goes to no second place.
      const int copyTo = want.copyTo.empty() ? -1 : FindOperand(want.copyTo);
      EXPECT_EQ(decoded.copyTo, copyTo < 0 ? -1 : Z80OperandTable[copyTo].index) << where;
      ++checked;
    }
  }
  // Guards the loops themselves: seven prefix combinations with 256 opcodes each.
  EXPECT_EQ(checked, 7 * 256);
}

// The chip's undocumented forms, as the code window shows them.
TEST(Z80Decode, UndocumentedFormsAreNamedAndMarked) {
  struct Case {
    std::vector<uint8_t> bytes;  // the instruction (a DD before DD: the first DD alone)
    const char* line;  // from column 20 of the code line
  } cases[] = {
      {{0xDD, 0x26, 0x55}, "LD   IXH,55*"},      {{0xFD, 0x6D}, "LD   IYL,IYL*"},
      {{0xDD, 0x84}, "ADD  A,IXH*"},           {{0xFD, 0x2C}, "INC  IYL*"},
      {{0xCB, 0x30}, "SLL  B*"},               {{0xDD, 0xCB, 0x01, 0x00}, "RLC  (IX+01),B*"},
      {{0xFD, 0xCB, 0xFE, 0xC7}, "SET  0,(IY+FE),A*"}, {{0xDD, 0xCB, 0x02, 0x36}, "SLL  (IX+02)*"},
      {{0xDD, 0xCB, 0x03, 0x41}, "BIT  0,(IX+03)*"}, {{0xED, 0x70}, "IN   F,(C)*"},
      {{0xED, 0x71}, "OUT  (C),0*"},           {{0xED, 0x54}, "NEG*"},
      {{0xED, 0x6B, 0x34, 0x12}, "LD   HL,(1234)*"}, {{0xED, 0x00}, "NOP*"},
      {{0xDD, 0x00}, "NOP*"},                  {{0xDD}, "NOP*"},
      {{0xDD, 0x3E, 0x07}, "LD   A,07*"},      {{0xDD, 0x18, 0x02}, "JR   0105*"},
      {{0xDD, 0x21, 0x34, 0x12}, "LD   IX,1234"},
  };
  for (const Case& c : cases) {
    uint8_t memory[65536] = {};
    for (size_t i = 0; i < c.bytes.size(); ++i) memory[0x100 + i] = c.bytes[i];
    // A lone DD needs another prefix after it. With the zero already in memory it would read as DD
    // 00, a two-byte NOP.
    if (c.bytes.size() == 1) memory[0x101] = 0xDD;
    char line[kZ80CodeLineWidth];
    const uint16_t next = FormatCodeLineZ80(memory, 0x100, line);
    std::string text;
    // The line ends at a NUL or at the full width, whichever comes first.
    for (int i = 20; i < kZ80CodeLineWidth && line[i] != 0; ++i) text += line[i];
    EXPECT_EQ(text, c.line);
    // The returned address must lie just past the instruction. The lone DD gives 0101, and DD 18
    // 02 gives 0103, from which the jump to 0105 is counted.
    EXPECT_EQ(next, 0x100 + c.bytes.size()) << c.line;
  }
}

// These rows are read by prefix and opcode without any memory, so the texts keep n and d as
// placeholders while the lengths already count the prefix and displacement bytes.
TEST(Z80Decode, IndexFormsFollowTheRowsThatMentionHl) {
  struct Case {
    Z80Prefix prefix;
    uint8_t op;
    const char* text;
    int length;
  } cases[] = {
      {kZ80PrefixDd, 0xEB, "EX   DE,IX", 2},     {kZ80PrefixDd, 0x29, "ADD  IX,IX", 2},
      {kZ80PrefixFd, 0xE9, "JP   IY", 2},        {kZ80PrefixDd, 0x66, "LD   H,(IX+d)", 3},
      {kZ80PrefixDd, 0x36, "LD   (IX+d),n", 4},  {kZ80PrefixFd, 0x21, "LD   IY,n", 4},
      {kZ80PrefixDd, 0x22, "LD   (n),IX", 4},    {kZ80PrefixFdCb, 0x5E, "BIT  3,(IY+d)", 4},
  };
  for (const Case& c : cases) {
    const Z80Decoded& d = Z80DecodedRow(c.prefix, c.op);
    EXPECT_EQ(d.Text(), c.text) << int(c.prefix) << " " << std::hex << int(c.op);
    EXPECT_EQ(d.length, c.length) << int(c.prefix) << " " << std::hex << int(c.op);
  }
}

}  // namespace
}  // namespace tz
