// The Z80 instruction set as data: the opcode table (three pages of opcode
// texts and lengths), the mnemonic table and the operand table. One
// definition read by the assembler (which looks texts up), the executor
// (whose decode tables are derived from these texts at compile time) and the
// disassembler (which shows them).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/sorted_search.h"
#include "targets/z80/z80_cpu.h"

namespace tz {

// One row of a page: the instruction's length in bytes (a CB or ED prefix
// included) and its text, at most 13 characters, zero-filled.
//
// Text conventions, relied on character for character by the assembler's
// patterns and the executor's operand lookup: the mnemonic fills a field of
// four characters and a blank, operands start at the sixth character and are
// separated by a comma without blanks; every immediate value, address and
// displacement is the letter n; register and condition names are capitals;
// RST carries two hexadecimal digits, IM and the bit number one digit; the
// jump through HL is "JP   HL"; an empty row reads "???  ".
struct Z80OpcodeRow {
  uint8_t length;
  char text[13];

  constexpr std::string_view Text() const {
    std::string_view t(text, sizeof text);
    return t.substr(0, t.find('\0'));
  }
};
static_assert(sizeof(Z80OpcodeRow) == 14);

using Z80OpcodePage = std::array<Z80OpcodeRow, 256>;

enum Z80Page : uint8_t { kZ80MainPage = 0, kZ80CbPage = 1, kZ80EdPage = 2 };

// The unprefixed page. The prefix rows CB, DD, ED and FD read "NOP  " of
// length 1 and are never used to decode. DD and FD have no page of their
// own: their instructions are the rows here and on the CB page that mention
// HL, with HL read as IX or IY.
// clang-format off
inline constexpr Z80OpcodePage kZ80MainPageRows = {{
    // 00
    {1, "NOP  "},  // 00
    {3, "LD   BC,n"},  // 01
    {1, "LD   (BC),A"},  // 02
    {1, "INC  BC"},  // 03
    {1, "INC  B"},  // 04
    {1, "DEC  B"},  // 05
    {2, "LD   B,n"},  // 06
    {1, "RLCA "},  // 07
    {1, "EX   AF,AF'"},  // 08
    {1, "ADD  HL,BC"},  // 09
    {1, "LD   A,(BC)"},  // 0A
    {1, "DEC  BC"},  // 0B
    {1, "INC  C"},  // 0C
    {1, "DEC  C"},  // 0D
    {2, "LD   C,n"},  // 0E
    {1, "RRCA "},  // 0F
    // 10
    {2, "DJNZ n"},  // 10
    {3, "LD   DE,n"},  // 11
    {1, "LD   (DE),A"},  // 12
    {1, "INC  DE"},  // 13
    {1, "INC  D"},  // 14
    {1, "DEC  D"},  // 15
    {2, "LD   D,n"},  // 16
    {1, "RLA  "},  // 17
    {2, "JR   n"},  // 18
    {1, "ADD  HL,DE"},  // 19
    {1, "LD   A,(DE)"},  // 1A
    {1, "DEC  DE"},  // 1B
    {1, "INC  E"},  // 1C
    {1, "DEC  E"},  // 1D
    {2, "LD   E,n"},  // 1E
    {1, "RRA  "},  // 1F
    // 20
    {2, "JR   NZ,n"},  // 20
    {3, "LD   HL,n"},  // 21
    {3, "LD   (n),HL"},  // 22
    {1, "INC  HL"},  // 23
    {1, "INC  H"},  // 24
    {1, "DEC  H"},  // 25
    {2, "LD   H,n"},  // 26
    {1, "DAA  "},  // 27
    {2, "JR   Z,n"},  // 28
    {1, "ADD  HL,HL"},  // 29
    {3, "LD   HL,(n)"},  // 2A
    {1, "DEC  HL"},  // 2B
    {1, "INC  L"},  // 2C
    {1, "DEC  L"},  // 2D
    {2, "LD   L,n"},  // 2E
    {1, "CPL  "},  // 2F
    // 30
    {2, "JR   NC,n"},  // 30
    {3, "LD   SP,n"},  // 31
    {3, "LD   (n),A"},  // 32
    {1, "INC  SP"},  // 33
    {1, "INC  (HL)"},  // 34
    {1, "DEC  (HL)"},  // 35
    {2, "LD   (HL),n"},  // 36
    {1, "SCF  "},  // 37
    {2, "JR   C,n"},  // 38
    {1, "ADD  HL,SP"},  // 39
    {3, "LD   A,(n)"},  // 3A
    {1, "DEC  SP"},  // 3B
    {1, "INC  A"},  // 3C
    {1, "DEC  A"},  // 3D
    {2, "LD   A,n"},  // 3E
    {1, "CCF  "},  // 3F
    // 40
    {1, "LD   B,B"},  // 40
    {1, "LD   B,C"},  // 41
    {1, "LD   B,D"},  // 42
    {1, "LD   B,E"},  // 43
    {1, "LD   B,H"},  // 44
    {1, "LD   B,L"},  // 45
    {1, "LD   B,(HL)"},  // 46
    {1, "LD   B,A"},  // 47
    {1, "LD   C,B"},  // 48
    {1, "LD   C,C"},  // 49
    {1, "LD   C,D"},  // 4A
    {1, "LD   C,E"},  // 4B
    {1, "LD   C,H"},  // 4C
    {1, "LD   C,L"},  // 4D
    {1, "LD   C,(HL)"},  // 4E
    {1, "LD   C,A"},  // 4F
    // 50
    {1, "LD   D,B"},  // 50
    {1, "LD   D,C"},  // 51
    {1, "LD   D,D"},  // 52
    {1, "LD   D,E"},  // 53
    {1, "LD   D,H"},  // 54
    {1, "LD   D,L"},  // 55
    {1, "LD   D,(HL)"},  // 56
    {1, "LD   D,A"},  // 57
    {1, "LD   E,B"},  // 58
    {1, "LD   E,C"},  // 59
    {1, "LD   E,D"},  // 5A
    {1, "LD   E,E"},  // 5B
    {1, "LD   E,H"},  // 5C
    {1, "LD   E,L"},  // 5D
    {1, "LD   E,(HL)"},  // 5E
    {1, "LD   E,A"},  // 5F
    // 60
    {1, "LD   H,B"},  // 60
    {1, "LD   H,C"},  // 61
    {1, "LD   H,D"},  // 62
    {1, "LD   H,E"},  // 63
    {1, "LD   H,H"},  // 64
    {1, "LD   H,L"},  // 65
    {1, "LD   H,(HL)"},  // 66
    {1, "LD   H,A"},  // 67
    {1, "LD   L,B"},  // 68
    {1, "LD   L,C"},  // 69
    {1, "LD   L,D"},  // 6A
    {1, "LD   L,E"},  // 6B
    {1, "LD   L,H"},  // 6C
    {1, "LD   L,L"},  // 6D
    {1, "LD   L,(HL)"},  // 6E
    {1, "LD   L,A"},  // 6F
    // 70
    {1, "LD   (HL),B"},  // 70
    {1, "LD   (HL),C"},  // 71
    {1, "LD   (HL),D"},  // 72
    {1, "LD   (HL),E"},  // 73
    {1, "LD   (HL),H"},  // 74
    {1, "LD   (HL),L"},  // 75
    {1, "HALT "},  // 76
    {1, "LD   (HL),A"},  // 77
    {1, "LD   A,B"},  // 78
    {1, "LD   A,C"},  // 79
    {1, "LD   A,D"},  // 7A
    {1, "LD   A,E"},  // 7B
    {1, "LD   A,H"},  // 7C
    {1, "LD   A,L"},  // 7D
    {1, "LD   A,(HL)"},  // 7E
    {1, "LD   A,A"},  // 7F
    // 80
    {1, "ADD  A,B"},  // 80
    {1, "ADD  A,C"},  // 81
    {1, "ADD  A,D"},  // 82
    {1, "ADD  A,E"},  // 83
    {1, "ADD  A,H"},  // 84
    {1, "ADD  A,L"},  // 85
    {1, "ADD  A,(HL)"},  // 86
    {1, "ADD  A,A"},  // 87
    {1, "ADC  A,B"},  // 88
    {1, "ADC  A,C"},  // 89
    {1, "ADC  A,D"},  // 8A
    {1, "ADC  A,E"},  // 8B
    {1, "ADC  A,H"},  // 8C
    {1, "ADC  A,L"},  // 8D
    {1, "ADC  A,(HL)"},  // 8E
    {1, "ADC  A,A"},  // 8F
    // 90
    {1, "SUB  B"},  // 90
    {1, "SUB  C"},  // 91
    {1, "SUB  D"},  // 92
    {1, "SUB  E"},  // 93
    {1, "SUB  H"},  // 94
    {1, "SUB  L"},  // 95
    {1, "SUB  (HL)"},  // 96
    {1, "SUB  A"},  // 97
    {1, "SBC  A,B"},  // 98
    {1, "SBC  A,C"},  // 99
    {1, "SBC  A,D"},  // 9A
    {1, "SBC  A,E"},  // 9B
    {1, "SBC  A,H"},  // 9C
    {1, "SBC  A,L"},  // 9D
    {1, "SBC  A,(HL)"},  // 9E
    {1, "SBC  A,A"},  // 9F
    // A0
    {1, "AND  B"},  // A0
    {1, "AND  C"},  // A1
    {1, "AND  D"},  // A2
    {1, "AND  E"},  // A3
    {1, "AND  H"},  // A4
    {1, "AND  L"},  // A5
    {1, "AND  (HL)"},  // A6
    {1, "AND  A"},  // A7
    {1, "XOR  B"},  // A8
    {1, "XOR  C"},  // A9
    {1, "XOR  D"},  // AA
    {1, "XOR  E"},  // AB
    {1, "XOR  H"},  // AC
    {1, "XOR  L"},  // AD
    {1, "XOR  (HL)"},  // AE
    {1, "XOR  A"},  // AF
    // B0
    {1, "OR   B"},  // B0
    {1, "OR   C"},  // B1
    {1, "OR   D"},  // B2
    {1, "OR   E"},  // B3
    {1, "OR   H"},  // B4
    {1, "OR   L"},  // B5
    {1, "OR   (HL)"},  // B6
    {1, "OR   A"},  // B7
    {1, "CP   B"},  // B8
    {1, "CP   C"},  // B9
    {1, "CP   D"},  // BA
    {1, "CP   E"},  // BB
    {1, "CP   H"},  // BC
    {1, "CP   L"},  // BD
    {1, "CP   (HL)"},  // BE
    {1, "CP   A"},  // BF
    // C0
    {1, "RET  NZ"},  // C0
    {1, "POP  BC"},  // C1
    {3, "JP   NZ,n"},  // C2
    {3, "JP   n"},  // C3
    {3, "CALL NZ,n"},  // C4
    {1, "PUSH BC"},  // C5
    {2, "ADD  A,n"},  // C6
    {1, "RST  00"},  // C7
    {1, "RET  Z"},  // C8
    {1, "RET  "},  // C9
    {3, "JP   Z,n"},  // CA
    {1, "NOP  "},  // CB
    {3, "CALL Z,n"},  // CC
    {3, "CALL n"},  // CD
    {2, "ADC  A,n"},  // CE
    {1, "RST  08"},  // CF
    // D0
    {1, "RET  NC"},  // D0
    {1, "POP  DE"},  // D1
    {3, "JP   NC,n"},  // D2
    {2, "OUT  (n),A"},  // D3
    {3, "CALL NC,n"},  // D4
    {1, "PUSH DE"},  // D5
    {2, "SUB  n"},  // D6
    {1, "RST  10"},  // D7
    {1, "RET  C"},  // D8
    {1, "EXX  "},  // D9
    {3, "JP   C,n"},  // DA
    {2, "IN   A,(n)"},  // DB
    {3, "CALL C,n"},  // DC
    {1, "NOP  "},  // DD
    {2, "SBC  A,n"},  // DE
    {1, "RST  18"},  // DF
    // E0
    {1, "RET  PO"},  // E0
    {1, "POP  HL"},  // E1
    {3, "JP   PO,n"},  // E2
    {1, "EX   (SP),HL"},  // E3
    {3, "CALL PO,n"},  // E4
    {1, "PUSH HL"},  // E5
    {2, "AND  n"},  // E6
    {1, "RST  20"},  // E7
    {1, "RET  PE"},  // E8
    {1, "JP   HL"},  // E9
    {3, "JP   PE,n"},  // EA
    {1, "EX   DE,HL"},  // EB
    {3, "CALL PE,n"},  // EC
    {1, "NOP  "},  // ED
    {2, "XOR  n"},  // EE
    {1, "RST  28"},  // EF
    // F0
    {1, "RET  P"},  // F0
    {1, "POP  AF"},  // F1
    {3, "JP   P,n"},  // F2
    {1, "DI   "},  // F3
    {3, "CALL P,n"},  // F4
    {1, "PUSH AF"},  // F5
    {2, "OR   n"},  // F6
    {1, "RST  30"},  // F7
    {1, "RET  M"},  // F8
    {1, "LD   SP,HL"},  // F9
    {3, "JP   M,n"},  // FA
    {1, "EI   "},  // FB
    {3, "CALL M,n"},  // FC
    {1, "NOP  "},  // FD
    {2, "CP   n"},  // FE
    {1, "RST  38"},  // FF
}};

// The page after CB: rotates and shifts (rows 30 to 37 empty), then BIT, RES
// and SET; every row two bytes long.
inline constexpr Z80OpcodePage kZ80CbPageRows = {{
    // 00
    {2, "RLC  B"},  // 00
    {2, "RLC  C"},  // 01
    {2, "RLC  D"},  // 02
    {2, "RLC  E"},  // 03
    {2, "RLC  H"},  // 04
    {2, "RLC  L"},  // 05
    {2, "RLC  (HL)"},  // 06
    {2, "RLC  A"},  // 07
    {2, "RRC  B"},  // 08
    {2, "RRC  C"},  // 09
    {2, "RRC  D"},  // 0A
    {2, "RRC  E"},  // 0B
    {2, "RRC  H"},  // 0C
    {2, "RRC  L"},  // 0D
    {2, "RRC  (HL)"},  // 0E
    {2, "RRC  A"},  // 0F
    // 10
    {2, "RL   B"},  // 10
    {2, "RL   C"},  // 11
    {2, "RL   D"},  // 12
    {2, "RL   E"},  // 13
    {2, "RL   H"},  // 14
    {2, "RL   L"},  // 15
    {2, "RL   (HL)"},  // 16
    {2, "RL   A"},  // 17
    {2, "RR   B"},  // 18
    {2, "RR   C"},  // 19
    {2, "RR   D"},  // 1A
    {2, "RR   E"},  // 1B
    {2, "RR   H"},  // 1C
    {2, "RR   L"},  // 1D
    {2, "RR   (HL)"},  // 1E
    {2, "RR   A"},  // 1F
    // 20
    {2, "SLA  B"},  // 20
    {2, "SLA  C"},  // 21
    {2, "SLA  D"},  // 22
    {2, "SLA  E"},  // 23
    {2, "SLA  H"},  // 24
    {2, "SLA  L"},  // 25
    {2, "SLA  (HL)"},  // 26
    {2, "SLA  A"},  // 27
    {2, "SRA  B"},  // 28
    {2, "SRA  C"},  // 29
    {2, "SRA  D"},  // 2A
    {2, "SRA  E"},  // 2B
    {2, "SRA  H"},  // 2C
    {2, "SRA  L"},  // 2D
    {2, "SRA  (HL)"},  // 2E
    {2, "SRA  A"},  // 2F
    // 30
    {2, "???  "},  // 30
    {2, "???  "},  // 31
    {2, "???  "},  // 32
    {2, "???  "},  // 33
    {2, "???  "},  // 34
    {2, "???  "},  // 35
    {2, "???  "},  // 36
    {2, "???  "},  // 37
    {2, "SRL  B"},  // 38
    {2, "SRL  C"},  // 39
    {2, "SRL  D"},  // 3A
    {2, "SRL  E"},  // 3B
    {2, "SRL  H"},  // 3C
    {2, "SRL  L"},  // 3D
    {2, "SRL  (HL)"},  // 3E
    {2, "SRL  A"},  // 3F
    // 40
    {2, "BIT  0,B"},  // 40
    {2, "BIT  0,C"},  // 41
    {2, "BIT  0,D"},  // 42
    {2, "BIT  0,E"},  // 43
    {2, "BIT  0,H"},  // 44
    {2, "BIT  0,L"},  // 45
    {2, "BIT  0,(HL)"},  // 46
    {2, "BIT  0,A"},  // 47
    {2, "BIT  1,B"},  // 48
    {2, "BIT  1,C"},  // 49
    {2, "BIT  1,D"},  // 4A
    {2, "BIT  1,E"},  // 4B
    {2, "BIT  1,H"},  // 4C
    {2, "BIT  1,L"},  // 4D
    {2, "BIT  1,(HL)"},  // 4E
    {2, "BIT  1,A"},  // 4F
    // 50
    {2, "BIT  2,B"},  // 50
    {2, "BIT  2,C"},  // 51
    {2, "BIT  2,D"},  // 52
    {2, "BIT  2,E"},  // 53
    {2, "BIT  2,H"},  // 54
    {2, "BIT  2,L"},  // 55
    {2, "BIT  2,(HL)"},  // 56
    {2, "BIT  2,A"},  // 57
    {2, "BIT  3,B"},  // 58
    {2, "BIT  3,C"},  // 59
    {2, "BIT  3,D"},  // 5A
    {2, "BIT  3,E"},  // 5B
    {2, "BIT  3,H"},  // 5C
    {2, "BIT  3,L"},  // 5D
    {2, "BIT  3,(HL)"},  // 5E
    {2, "BIT  3,A"},  // 5F
    // 60
    {2, "BIT  4,B"},  // 60
    {2, "BIT  4,C"},  // 61
    {2, "BIT  4,D"},  // 62
    {2, "BIT  4,E"},  // 63
    {2, "BIT  4,H"},  // 64
    {2, "BIT  4,L"},  // 65
    {2, "BIT  4,(HL)"},  // 66
    {2, "BIT  4,A"},  // 67
    {2, "BIT  5,B"},  // 68
    {2, "BIT  5,C"},  // 69
    {2, "BIT  5,D"},  // 6A
    {2, "BIT  5,E"},  // 6B
    {2, "BIT  5,H"},  // 6C
    {2, "BIT  5,L"},  // 6D
    {2, "BIT  5,(HL)"},  // 6E
    {2, "BIT  5,A"},  // 6F
    // 70
    {2, "BIT  6,B"},  // 70
    {2, "BIT  6,C"},  // 71
    {2, "BIT  6,D"},  // 72
    {2, "BIT  6,E"},  // 73
    {2, "BIT  6,H"},  // 74
    {2, "BIT  6,L"},  // 75
    {2, "BIT  6,(HL)"},  // 76
    {2, "BIT  6,A"},  // 77
    {2, "BIT  7,B"},  // 78
    {2, "BIT  7,C"},  // 79
    {2, "BIT  7,D"},  // 7A
    {2, "BIT  7,E"},  // 7B
    {2, "BIT  7,H"},  // 7C
    {2, "BIT  7,L"},  // 7D
    {2, "BIT  7,(HL)"},  // 7E
    {2, "BIT  7,A"},  // 7F
    // 80
    {2, "RES  0,B"},  // 80
    {2, "RES  0,C"},  // 81
    {2, "RES  0,D"},  // 82
    {2, "RES  0,E"},  // 83
    {2, "RES  0,H"},  // 84
    {2, "RES  0,L"},  // 85
    {2, "RES  0,(HL)"},  // 86
    {2, "RES  0,A"},  // 87
    {2, "RES  1,B"},  // 88
    {2, "RES  1,C"},  // 89
    {2, "RES  1,D"},  // 8A
    {2, "RES  1,E"},  // 8B
    {2, "RES  1,H"},  // 8C
    {2, "RES  1,L"},  // 8D
    {2, "RES  1,(HL)"},  // 8E
    {2, "RES  1,A"},  // 8F
    // 90
    {2, "RES  2,B"},  // 90
    {2, "RES  2,C"},  // 91
    {2, "RES  2,D"},  // 92
    {2, "RES  2,E"},  // 93
    {2, "RES  2,H"},  // 94
    {2, "RES  2,L"},  // 95
    {2, "RES  2,(HL)"},  // 96
    {2, "RES  2,A"},  // 97
    {2, "RES  3,B"},  // 98
    {2, "RES  3,C"},  // 99
    {2, "RES  3,D"},  // 9A
    {2, "RES  3,E"},  // 9B
    {2, "RES  3,H"},  // 9C
    {2, "RES  3,L"},  // 9D
    {2, "RES  3,(HL)"},  // 9E
    {2, "RES  3,A"},  // 9F
    // A0
    {2, "RES  4,B"},  // A0
    {2, "RES  4,C"},  // A1
    {2, "RES  4,D"},  // A2
    {2, "RES  4,E"},  // A3
    {2, "RES  4,H"},  // A4
    {2, "RES  4,L"},  // A5
    {2, "RES  4,(HL)"},  // A6
    {2, "RES  4,A"},  // A7
    {2, "RES  5,B"},  // A8
    {2, "RES  5,C"},  // A9
    {2, "RES  5,D"},  // AA
    {2, "RES  5,E"},  // AB
    {2, "RES  5,H"},  // AC
    {2, "RES  5,L"},  // AD
    {2, "RES  5,(HL)"},  // AE
    {2, "RES  5,A"},  // AF
    // B0
    {2, "RES  6,B"},  // B0
    {2, "RES  6,C"},  // B1
    {2, "RES  6,D"},  // B2
    {2, "RES  6,E"},  // B3
    {2, "RES  6,H"},  // B4
    {2, "RES  6,L"},  // B5
    {2, "RES  6,(HL)"},  // B6
    {2, "RES  6,A"},  // B7
    {2, "RES  7,B"},  // B8
    {2, "RES  7,C"},  // B9
    {2, "RES  7,D"},  // BA
    {2, "RES  7,E"},  // BB
    {2, "RES  7,H"},  // BC
    {2, "RES  7,L"},  // BD
    {2, "RES  7,(HL)"},  // BE
    {2, "RES  7,A"},  // BF
    // C0
    {2, "SET  0,B"},  // C0
    {2, "SET  0,C"},  // C1
    {2, "SET  0,D"},  // C2
    {2, "SET  0,E"},  // C3
    {2, "SET  0,H"},  // C4
    {2, "SET  0,L"},  // C5
    {2, "SET  0,(HL)"},  // C6
    {2, "SET  0,A"},  // C7
    {2, "SET  1,B"},  // C8
    {2, "SET  1,C"},  // C9
    {2, "SET  1,D"},  // CA
    {2, "SET  1,E"},  // CB
    {2, "SET  1,H"},  // CC
    {2, "SET  1,L"},  // CD
    {2, "SET  1,(HL)"},  // CE
    {2, "SET  1,A"},  // CF
    // D0
    {2, "SET  2,B"},  // D0
    {2, "SET  2,C"},  // D1
    {2, "SET  2,D"},  // D2
    {2, "SET  2,E"},  // D3
    {2, "SET  2,H"},  // D4
    {2, "SET  2,L"},  // D5
    {2, "SET  2,(HL)"},  // D6
    {2, "SET  2,A"},  // D7
    {2, "SET  3,B"},  // D8
    {2, "SET  3,C"},  // D9
    {2, "SET  3,D"},  // DA
    {2, "SET  3,E"},  // DB
    {2, "SET  3,H"},  // DC
    {2, "SET  3,L"},  // DD
    {2, "SET  3,(HL)"},  // DE
    {2, "SET  3,A"},  // DF
    // E0
    {2, "SET  4,B"},  // E0
    {2, "SET  4,C"},  // E1
    {2, "SET  4,D"},  // E2
    {2, "SET  4,E"},  // E3
    {2, "SET  4,H"},  // E4
    {2, "SET  4,L"},  // E5
    {2, "SET  4,(HL)"},  // E6
    {2, "SET  4,A"},  // E7
    {2, "SET  5,B"},  // E8
    {2, "SET  5,C"},  // E9
    {2, "SET  5,D"},  // EA
    {2, "SET  5,E"},  // EB
    {2, "SET  5,H"},  // EC
    {2, "SET  5,L"},  // ED
    {2, "SET  5,(HL)"},  // EE
    {2, "SET  5,A"},  // EF
    // F0
    {2, "SET  6,B"},  // F0
    {2, "SET  6,C"},  // F1
    {2, "SET  6,D"},  // F2
    {2, "SET  6,E"},  // F3
    {2, "SET  6,H"},  // F4
    {2, "SET  6,L"},  // F5
    {2, "SET  6,(HL)"},  // F6
    {2, "SET  6,A"},  // F7
    {2, "SET  7,B"},  // F8
    {2, "SET  7,C"},  // F9
    {2, "SET  7,D"},  // FA
    {2, "SET  7,E"},  // FB
    {2, "SET  7,H"},  // FC
    {2, "SET  7,L"},  // FD
    {2, "SET  7,(HL)"},  // FE
    {2, "SET  7,A"},  // FF
}};

// The page after ED: 56 instructions, every other row empty and one byte
// long (the undocumented duplicates of the published map among them).
inline constexpr Z80OpcodePage kZ80EdPageRows = {{
    // 00
    {1, "???  "},  // 00
    {1, "???  "},  // 01
    {1, "???  "},  // 02
    {1, "???  "},  // 03
    {1, "???  "},  // 04
    {1, "???  "},  // 05
    {1, "???  "},  // 06
    {1, "???  "},  // 07
    {1, "???  "},  // 08
    {1, "???  "},  // 09
    {1, "???  "},  // 0A
    {1, "???  "},  // 0B
    {1, "???  "},  // 0C
    {1, "???  "},  // 0D
    {1, "???  "},  // 0E
    {1, "???  "},  // 0F
    // 10
    {1, "???  "},  // 10
    {1, "???  "},  // 11
    {1, "???  "},  // 12
    {1, "???  "},  // 13
    {1, "???  "},  // 14
    {1, "???  "},  // 15
    {1, "???  "},  // 16
    {1, "???  "},  // 17
    {1, "???  "},  // 18
    {1, "???  "},  // 19
    {1, "???  "},  // 1A
    {1, "???  "},  // 1B
    {1, "???  "},  // 1C
    {1, "???  "},  // 1D
    {1, "???  "},  // 1E
    {1, "???  "},  // 1F
    // 20
    {1, "???  "},  // 20
    {1, "???  "},  // 21
    {1, "???  "},  // 22
    {1, "???  "},  // 23
    {1, "???  "},  // 24
    {1, "???  "},  // 25
    {1, "???  "},  // 26
    {1, "???  "},  // 27
    {1, "???  "},  // 28
    {1, "???  "},  // 29
    {1, "???  "},  // 2A
    {1, "???  "},  // 2B
    {1, "???  "},  // 2C
    {1, "???  "},  // 2D
    {1, "???  "},  // 2E
    {1, "???  "},  // 2F
    // 30
    {1, "???  "},  // 30
    {1, "???  "},  // 31
    {1, "???  "},  // 32
    {1, "???  "},  // 33
    {1, "???  "},  // 34
    {1, "???  "},  // 35
    {1, "???  "},  // 36
    {1, "???  "},  // 37
    {1, "???  "},  // 38
    {1, "???  "},  // 39
    {1, "???  "},  // 3A
    {1, "???  "},  // 3B
    {1, "???  "},  // 3C
    {1, "???  "},  // 3D
    {1, "???  "},  // 3E
    {1, "???  "},  // 3F
    // 40
    {2, "IN   B,(C)"},  // 40
    {2, "OUT  (C),B"},  // 41
    {2, "SBC  HL,BC"},  // 42
    {4, "LD   (n),BC"},  // 43
    {2, "NEG  "},  // 44
    {2, "RETN "},  // 45
    {2, "IM   0"},  // 46
    {2, "LD   I,A"},  // 47
    {2, "IN   C,(C)"},  // 48
    {2, "OUT  (C),C"},  // 49
    {2, "ADC  HL,BC"},  // 4A
    {4, "LD   BC,(n)"},  // 4B
    {1, "???  "},  // 4C
    {2, "RETI "},  // 4D
    {1, "???  "},  // 4E
    {2, "LD   R,A"},  // 4F
    // 50
    {2, "IN   D,(C)"},  // 50
    {2, "OUT  (C),D"},  // 51
    {2, "SBC  HL,DE"},  // 52
    {4, "LD   (n),DE"},  // 53
    {1, "???  "},  // 54
    {1, "???  "},  // 55
    {2, "IM   1"},  // 56
    {2, "LD   A,I"},  // 57
    {2, "IN   E,(C)"},  // 58
    {2, "OUT  (C),E"},  // 59
    {2, "ADC  HL,DE"},  // 5A
    {4, "LD   DE,(n)"},  // 5B
    {1, "???  "},  // 5C
    {1, "???  "},  // 5D
    {2, "IM   2"},  // 5E
    {2, "LD   A,R"},  // 5F
    // 60
    {2, "IN   H,(C)"},  // 60
    {2, "OUT  (C),H"},  // 61
    {2, "SBC  HL,HL"},  // 62
    {1, "???  "},  // 63
    {1, "???  "},  // 64
    {1, "???  "},  // 65
    {1, "???  "},  // 66
    {2, "RRD  "},  // 67
    {2, "IN   L,(C)"},  // 68
    {2, "OUT  (C),L"},  // 69
    {2, "ADC  HL,HL"},  // 6A
    {1, "???  "},  // 6B
    {1, "???  "},  // 6C
    {1, "???  "},  // 6D
    {1, "???  "},  // 6E
    {2, "RLD  "},  // 6F
    // 70
    {1, "???  "},  // 70
    {1, "???  "},  // 71
    {2, "SBC  HL,SP"},  // 72
    {4, "LD   (n),SP"},  // 73
    {1, "???  "},  // 74
    {1, "???  "},  // 75
    {1, "???  "},  // 76
    {1, "???  "},  // 77
    {2, "IN   A,(C)"},  // 78
    {2, "OUT  (C),A"},  // 79
    {2, "ADC  HL,SP"},  // 7A
    {4, "LD   SP,(n)"},  // 7B
    {1, "???  "},  // 7C
    {1, "???  "},  // 7D
    {1, "???  "},  // 7E
    {1, "???  "},  // 7F
    // 80
    {1, "???  "},  // 80
    {1, "???  "},  // 81
    {1, "???  "},  // 82
    {1, "???  "},  // 83
    {1, "???  "},  // 84
    {1, "???  "},  // 85
    {1, "???  "},  // 86
    {1, "???  "},  // 87
    {1, "???  "},  // 88
    {1, "???  "},  // 89
    {1, "???  "},  // 8A
    {1, "???  "},  // 8B
    {1, "???  "},  // 8C
    {1, "???  "},  // 8D
    {1, "???  "},  // 8E
    {1, "???  "},  // 8F
    // 90
    {1, "???  "},  // 90
    {1, "???  "},  // 91
    {1, "???  "},  // 92
    {1, "???  "},  // 93
    {1, "???  "},  // 94
    {1, "???  "},  // 95
    {1, "???  "},  // 96
    {1, "???  "},  // 97
    {1, "???  "},  // 98
    {1, "???  "},  // 99
    {1, "???  "},  // 9A
    {1, "???  "},  // 9B
    {1, "???  "},  // 9C
    {1, "???  "},  // 9D
    {1, "???  "},  // 9E
    {1, "???  "},  // 9F
    // A0
    {2, "LDI  "},  // A0
    {2, "CPI  "},  // A1
    {2, "INI  "},  // A2
    {2, "OUTI "},  // A3
    {1, "???  "},  // A4
    {1, "???  "},  // A5
    {1, "???  "},  // A6
    {1, "???  "},  // A7
    {2, "LDD  "},  // A8
    {2, "CPD  "},  // A9
    {2, "IND  "},  // AA
    {2, "OUTD "},  // AB
    {1, "???  "},  // AC
    {1, "???  "},  // AD
    {1, "???  "},  // AE
    {1, "???  "},  // AF
    // B0
    {2, "LDIR "},  // B0
    {2, "CPIR "},  // B1
    {2, "INIR "},  // B2
    {2, "OTIR "},  // B3
    {1, "???  "},  // B4
    {1, "???  "},  // B5
    {1, "???  "},  // B6
    {1, "???  "},  // B7
    {2, "LDDR "},  // B8
    {2, "CPDR "},  // B9
    {2, "INDR "},  // BA
    {2, "OTDR "},  // BB
    {1, "???  "},  // BC
    {1, "???  "},  // BD
    {1, "???  "},  // BE
    {1, "???  "},  // BF
    // C0
    {1, "???  "},  // C0
    {1, "???  "},  // C1
    {1, "???  "},  // C2
    {1, "???  "},  // C3
    {1, "???  "},  // C4
    {1, "???  "},  // C5
    {1, "???  "},  // C6
    {1, "???  "},  // C7
    {1, "???  "},  // C8
    {1, "???  "},  // C9
    {1, "???  "},  // CA
    {1, "???  "},  // CB
    {1, "???  "},  // CC
    {1, "???  "},  // CD
    {1, "???  "},  // CE
    {1, "???  "},  // CF
    // D0
    {1, "???  "},  // D0
    {1, "???  "},  // D1
    {1, "???  "},  // D2
    {1, "???  "},  // D3
    {1, "???  "},  // D4
    {1, "???  "},  // D5
    {1, "???  "},  // D6
    {1, "???  "},  // D7
    {1, "???  "},  // D8
    {1, "???  "},  // D9
    {1, "???  "},  // DA
    {1, "???  "},  // DB
    {1, "???  "},  // DC
    {1, "???  "},  // DD
    {1, "???  "},  // DE
    {1, "???  "},  // DF
    // E0
    {1, "???  "},  // E0
    {1, "???  "},  // E1
    {1, "???  "},  // E2
    {1, "???  "},  // E3
    {1, "???  "},  // E4
    {1, "???  "},  // E5
    {1, "???  "},  // E6
    {1, "???  "},  // E7
    {1, "???  "},  // E8
    {1, "???  "},  // E9
    {1, "???  "},  // EA
    {1, "???  "},  // EB
    {1, "???  "},  // EC
    {1, "???  "},  // ED
    {1, "???  "},  // EE
    {1, "???  "},  // EF
    // F0
    {1, "???  "},  // F0
    {1, "???  "},  // F1
    {1, "???  "},  // F2
    {1, "???  "},  // F3
    {1, "???  "},  // F4
    {1, "???  "},  // F5
    {1, "???  "},  // F6
    {1, "???  "},  // F7
    {1, "???  "},  // F8
    {1, "???  "},  // F9
    {1, "???  "},  // FA
    {1, "???  "},  // FB
    {1, "???  "},  // FC
    {1, "???  "},  // FD
    {1, "???  "},  // FE
    {1, "???  "},  // FF
}};
// clang-format on

inline constexpr std::array<const Z80OpcodePage*, 3> Z80OpcodeTable = {
    &kZ80MainPageRows, &kZ80CbPageRows, &kZ80EdPageRows};

// The chip's undocumented forms on the CB and ED pages, in the same text
// conventions. They are executed and shown (marked as undocumented) but never
// assembled: the assembler reads only the three pages above. Every empty ED
// row that is not listed here runs as a two-byte NOP. The undocumented DD and
// FD forms follow from rules over the pages (z80_decode.h).
struct Z80UndocumentedRow {
  Z80Page page;
  uint8_t opcode;
  Z80OpcodeRow row;
};

// clang-format off
inline constexpr Z80UndocumentedRow kZ80UndocumentedRows[] = {
    {kZ80CbPage, 0x30, {2, "SLL  B"}},     {kZ80CbPage, 0x31, {2, "SLL  C"}},
    {kZ80CbPage, 0x32, {2, "SLL  D"}},     {kZ80CbPage, 0x33, {2, "SLL  E"}},
    {kZ80CbPage, 0x34, {2, "SLL  H"}},     {kZ80CbPage, 0x35, {2, "SLL  L"}},
    {kZ80CbPage, 0x36, {2, "SLL  (HL)"}},  {kZ80CbPage, 0x37, {2, "SLL  A"}},
    {kZ80EdPage, 0x4C, {2, "NEG  "}},      {kZ80EdPage, 0x54, {2, "NEG  "}},
    {kZ80EdPage, 0x5C, {2, "NEG  "}},      {kZ80EdPage, 0x64, {2, "NEG  "}},
    {kZ80EdPage, 0x6C, {2, "NEG  "}},      {kZ80EdPage, 0x74, {2, "NEG  "}},
    {kZ80EdPage, 0x7C, {2, "NEG  "}},
    {kZ80EdPage, 0x55, {2, "RETN "}},      {kZ80EdPage, 0x5D, {2, "RETN "}},
    {kZ80EdPage, 0x65, {2, "RETN "}},      {kZ80EdPage, 0x6D, {2, "RETN "}},
    {kZ80EdPage, 0x75, {2, "RETN "}},      {kZ80EdPage, 0x7D, {2, "RETN "}},
    {kZ80EdPage, 0x4E, {2, "IM   0"}},     {kZ80EdPage, 0x66, {2, "IM   0"}},
    {kZ80EdPage, 0x6E, {2, "IM   0"}},     {kZ80EdPage, 0x76, {2, "IM   1"}},
    {kZ80EdPage, 0x7E, {2, "IM   2"}},
    {kZ80EdPage, 0x63, {4, "LD   (n),HL"}}, {kZ80EdPage, 0x6B, {4, "LD   HL,(n)"}},
    {kZ80EdPage, 0x70, {2, "IN   F,(C)"}},  {kZ80EdPage, 0x71, {2, "OUT  (C),0"}},
};
// clang-format on

// The undocumented row of a page's opcode, or null.
constexpr const Z80UndocumentedRow* UndocumentedRow(Z80Page page, uint8_t opcode) {
  for (const Z80UndocumentedRow& row : kZ80UndocumentedRows)
    if (row.page == page && row.opcode == opcode) return &row;
  return nullptr;
}

// The length and text of one row.
constexpr const Z80OpcodeRow& OpcodeRow(Z80Page page, uint8_t opcode) {
  return (*Z80OpcodeTable[page])[opcode];
}

// The execution routine of a mnemonic, one per row of Z80MnemonicTable.
enum class Z80Routine : uint8_t {
  kNone,  // the blank row: does nothing
  kAdc, kAdd, kAnd, kBit, kCall, kCcf, kCp, kCpd, kCpdr, kCpi, kCpir, kCpl, kDaa, kDec,
  kDi, kDjnz, kEi, kEx, kExx, kHalt, kIm, kIn, kInc, kInd, kIndr, kIni, kInir, kJp, kJr,
  kLd, kLdd, kLddr, kLdi, kLdir, kNeg, kNop, kOr, kOtdr, kOtir, kOut, kOutd, kOuti, kPop,
  kPush, kRes, kRet, kReti, kRetn, kRl, kRla, kRlc, kRlca, kRld, kRr, kRra, kRrc, kRrca,
  kRrd, kRst, kSbc, kScf, kSet, kSla, kSra, kSrl, kSub, kXor,
  kSll,  // undocumented: a left shift that brings in 1
};

struct Z80MnemonicRow {
  char name[4];  // upper case, blank-filled
  Z80Routine routine;
};

inline constexpr int kZ80MnemonicRows = 68;

// Sorted by name for bisection; row 0 is the empty field of four blanks.
// clang-format off
inline constexpr std::array<Z80MnemonicRow, kZ80MnemonicRows> Z80MnemonicTable = {{
    {{' ', ' ', ' ', ' '}, Z80Routine::kNone},
    {{'A', 'D', 'C', ' '}, Z80Routine::kAdc},  {{'A', 'D', 'D', ' '}, Z80Routine::kAdd},
    {{'A', 'N', 'D', ' '}, Z80Routine::kAnd},  {{'B', 'I', 'T', ' '}, Z80Routine::kBit},
    {{'C', 'A', 'L', 'L'}, Z80Routine::kCall}, {{'C', 'C', 'F', ' '}, Z80Routine::kCcf},
    {{'C', 'P', ' ', ' '}, Z80Routine::kCp},   {{'C', 'P', 'D', ' '}, Z80Routine::kCpd},
    {{'C', 'P', 'D', 'R'}, Z80Routine::kCpdr}, {{'C', 'P', 'I', ' '}, Z80Routine::kCpi},
    {{'C', 'P', 'I', 'R'}, Z80Routine::kCpir}, {{'C', 'P', 'L', ' '}, Z80Routine::kCpl},
    {{'D', 'A', 'A', ' '}, Z80Routine::kDaa},  {{'D', 'E', 'C', ' '}, Z80Routine::kDec},
    {{'D', 'I', ' ', ' '}, Z80Routine::kDi},   {{'D', 'J', 'N', 'Z'}, Z80Routine::kDjnz},
    {{'E', 'I', ' ', ' '}, Z80Routine::kEi},   {{'E', 'X', ' ', ' '}, Z80Routine::kEx},
    {{'E', 'X', 'X', ' '}, Z80Routine::kExx},  {{'H', 'A', 'L', 'T'}, Z80Routine::kHalt},
    {{'I', 'M', ' ', ' '}, Z80Routine::kIm},   {{'I', 'N', ' ', ' '}, Z80Routine::kIn},
    {{'I', 'N', 'C', ' '}, Z80Routine::kInc},  {{'I', 'N', 'D', ' '}, Z80Routine::kInd},
    {{'I', 'N', 'D', 'R'}, Z80Routine::kIndr}, {{'I', 'N', 'I', ' '}, Z80Routine::kIni},
    {{'I', 'N', 'I', 'R'}, Z80Routine::kInir}, {{'J', 'P', ' ', ' '}, Z80Routine::kJp},
    {{'J', 'R', ' ', ' '}, Z80Routine::kJr},   {{'L', 'D', ' ', ' '}, Z80Routine::kLd},
    {{'L', 'D', 'D', ' '}, Z80Routine::kLdd},  {{'L', 'D', 'D', 'R'}, Z80Routine::kLddr},
    {{'L', 'D', 'I', ' '}, Z80Routine::kLdi},  {{'L', 'D', 'I', 'R'}, Z80Routine::kLdir},
    {{'N', 'E', 'G', ' '}, Z80Routine::kNeg},  {{'N', 'O', 'P', ' '}, Z80Routine::kNop},
    {{'O', 'R', ' ', ' '}, Z80Routine::kOr},   {{'O', 'T', 'D', 'R'}, Z80Routine::kOtdr},
    {{'O', 'T', 'I', 'R'}, Z80Routine::kOtir}, {{'O', 'U', 'T', ' '}, Z80Routine::kOut},
    {{'O', 'U', 'T', 'D'}, Z80Routine::kOutd}, {{'O', 'U', 'T', 'I'}, Z80Routine::kOuti},
    {{'P', 'O', 'P', ' '}, Z80Routine::kPop},  {{'P', 'U', 'S', 'H'}, Z80Routine::kPush},
    {{'R', 'E', 'S', ' '}, Z80Routine::kRes},  {{'R', 'E', 'T', ' '}, Z80Routine::kRet},
    {{'R', 'E', 'T', 'I'}, Z80Routine::kReti}, {{'R', 'E', 'T', 'N'}, Z80Routine::kRetn},
    {{'R', 'L', ' ', ' '}, Z80Routine::kRl},   {{'R', 'L', 'A', ' '}, Z80Routine::kRla},
    {{'R', 'L', 'C', ' '}, Z80Routine::kRlc},  {{'R', 'L', 'C', 'A'}, Z80Routine::kRlca},
    {{'R', 'L', 'D', ' '}, Z80Routine::kRld},  {{'R', 'R', ' ', ' '}, Z80Routine::kRr},
    {{'R', 'R', 'A', ' '}, Z80Routine::kRra},  {{'R', 'R', 'C', ' '}, Z80Routine::kRrc},
    {{'R', 'R', 'C', 'A'}, Z80Routine::kRrca}, {{'R', 'R', 'D', ' '}, Z80Routine::kRrd},
    {{'R', 'S', 'T', ' '}, Z80Routine::kRst},  {{'S', 'B', 'C', ' '}, Z80Routine::kSbc},
    {{'S', 'C', 'F', ' '}, Z80Routine::kScf},  {{'S', 'E', 'T', ' '}, Z80Routine::kSet},
    {{'S', 'L', 'A', ' '}, Z80Routine::kSla},  {{'S', 'R', 'A', ' '}, Z80Routine::kSra},
    {{'S', 'R', 'L', ' '}, Z80Routine::kSrl},  {{'S', 'U', 'B', ' '}, Z80Routine::kSub},
    {{'X', 'O', 'R', ' '}, Z80Routine::kXor},
}};
// clang-format on

constexpr uint8_t Z80UpperAscii(uint8_t c) { return (c >= 'a' && c <= 'z') ? c - 0x20 : c; }

// Row of a 4-character mnemonic field (compared without regard to case), or
// -1. `field` must hold at least four characters.
constexpr int FindMnemonic(const char* field) {
  return FindByHalving(kZ80MnemonicRows, [&](int mid) {
    for (int i = 0; i < 4; ++i) {
      const uint8_t a = Z80UpperAscii(static_cast<uint8_t>(field[i]));
      const uint8_t b = static_cast<uint8_t>(Z80MnemonicTable[mid].name[i]);
      if (a != b) return a < b ? -1 : 1;
    }
    return 0;
  });
}

// Where an operand of an instruction text lives.
enum class Z80LocationKind : uint8_t {
  kRegister,           // index: the Z80Reg8 or Z80Reg16 offset
  kImmediate,          // the instruction's n (ImmValue)
  kMemoryAtRegister,   // memory at the pair at offset `index`
  kMemoryAtImmediate,  // memory at n
  kMemoryAtIndexIX,    // memory at IX + d
  kMemoryAtIndexIY,    // memory at IY + d
  kCondition,          // ConditionBytes entry `index` (a Z80Condition)
  kBitMask,            // BitMasks entry `index`
  kRestartVector,      // RestartVectors entry `index`
};

struct Z80OperandRow {
  char name[7];  // zero-filled
  Z80LocationKind kind;
  uint8_t index;
  bool wide;  // a 16-bit location
};

inline constexpr int kZ80OperandRows = 52;

// Searched in this order; a token matches a row when it equals the name as a
// whole. The condition C has no row: the token C is register C, and the
// jumps, calls and returns read it as the condition. The port (C) has none
// either: IN r,(C) and OUT (C),r need no location for it.
// clang-format off
inline constexpr std::array<Z80OperandRow, kZ80OperandRows> Z80OperandTable = {{
    {"A", Z80LocationKind::kRegister, kZ80A, false},
    {"B", Z80LocationKind::kRegister, kZ80B, false},
    {"C", Z80LocationKind::kRegister, kZ80C, false},
    {"D", Z80LocationKind::kRegister, kZ80D, false},
    {"E", Z80LocationKind::kRegister, kZ80E, false},
    {"H", Z80LocationKind::kRegister, kZ80H, false},
    {"L", Z80LocationKind::kRegister, kZ80L, false},
    {"I", Z80LocationKind::kRegister, kZ80I, false},
    {"R", Z80LocationKind::kRegister, kZ80R, false},
    {"n", Z80LocationKind::kImmediate, 0, false},
    {"AF", Z80LocationKind::kRegister, kZ80AF, true},
    {"AF'", Z80LocationKind::kRegister, kZ80AltAF, true},
    {"BC", Z80LocationKind::kRegister, kZ80BC, true},
    {"DE", Z80LocationKind::kRegister, kZ80DE, true},
    {"HL", Z80LocationKind::kRegister, kZ80HL, true},
    {"SP", Z80LocationKind::kRegister, kZ80SP, true},
    {"IX", Z80LocationKind::kRegister, kZ80IX, true},
    {"IY", Z80LocationKind::kRegister, kZ80IY, true},
    {"(BC)", Z80LocationKind::kMemoryAtRegister, kZ80BC, false},
    {"(DE)", Z80LocationKind::kMemoryAtRegister, kZ80DE, false},
    {"(HL)", Z80LocationKind::kMemoryAtRegister, kZ80HL, false},
    {"(SP)", Z80LocationKind::kMemoryAtRegister, kZ80SP, false},
    {"(n)", Z80LocationKind::kMemoryAtImmediate, 0, false},
    {"(IX+d)", Z80LocationKind::kMemoryAtIndexIX, 0, false},
    {"(IY+d)", Z80LocationKind::kMemoryAtIndexIY, 0, false},
    {"IXH", Z80LocationKind::kRegister, kZ80IXH, false},
    {"IXL", Z80LocationKind::kRegister, kZ80IXL, false},
    {"IYH", Z80LocationKind::kRegister, kZ80IYH, false},
    {"IYL", Z80LocationKind::kRegister, kZ80IYL, false},
    {"NZ", Z80LocationKind::kCondition, kZ80CondNZ, false},
    {"Z", Z80LocationKind::kCondition, kZ80CondZ, false},
    {"NC", Z80LocationKind::kCondition, kZ80CondNC, false},
    {"PO", Z80LocationKind::kCondition, kZ80CondPO, false},
    {"PE", Z80LocationKind::kCondition, kZ80CondPE, false},
    {"P", Z80LocationKind::kCondition, kZ80CondP, false},
    {"M", Z80LocationKind::kCondition, kZ80CondM, false},
    {"0", Z80LocationKind::kBitMask, 0, false},
    {"1", Z80LocationKind::kBitMask, 1, false},
    {"2", Z80LocationKind::kBitMask, 2, false},
    {"3", Z80LocationKind::kBitMask, 3, false},
    {"4", Z80LocationKind::kBitMask, 4, false},
    {"5", Z80LocationKind::kBitMask, 5, false},
    {"6", Z80LocationKind::kBitMask, 6, false},
    {"7", Z80LocationKind::kBitMask, 7, false},
    {"00", Z80LocationKind::kRestartVector, 0, false},
    {"08", Z80LocationKind::kRestartVector, 1, false},
    {"10", Z80LocationKind::kRestartVector, 2, false},
    {"18", Z80LocationKind::kRestartVector, 3, false},
    {"20", Z80LocationKind::kRestartVector, 4, false},
    {"28", Z80LocationKind::kRestartVector, 5, false},
    {"30", Z80LocationKind::kRestartVector, 6, false},
    {"38", Z80LocationKind::kRestartVector, 7, false},
}};
// clang-format on

// Row of an operand token, or -1.
constexpr int FindOperand(std::string_view token) {
  if (token.empty() || token.size() >= sizeof Z80OperandTable[0].name) return -1;
  for (int i = 0; i < kZ80OperandRows; ++i) {
    const char* name = Z80OperandTable[i].name;
    size_t k = 0;
    while (k < token.size() && name[k] == token[k]) ++k;
    if (k == token.size() && name[k] == '\0') return i;
  }
  return -1;
}

}  // namespace tz
