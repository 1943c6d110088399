/*
 * Checks the Z80 register state, the condition table and the opcode tables by calling their
 * lookups directly, without executing an instruction. Chosen rows are compared with literal
 * lengths and texts first; a sweep over three pages of 256 opcodes then splits each defined row's
 * text and looks the parts up, which ties the row, mnemonic and operand tables together.
 */
#include "targets/z80/z80_opcodes.h"

#include <gtest/gtest.h>

namespace tz {
namespace {

TEST(Z80State, PairsAndHalvesAreOneStorage) {
  Z80State s;
  s.SetBc(0x1234);
  EXPECT_EQ(s.b(), 0x12);
  EXPECT_EQ(s.c(), 0x34);
  s.SetH(0xAB);
  s.SetL(0xCD);
  EXPECT_EQ(s.hl(), 0xABCD);
  s.SetA(0x7F);
  s.SetF(0x01);
  EXPECT_EQ(s.af(), 0x7F01);
  EXPECT_EQ(s.Get(kZ80B), 0x12);
  // Nothing above writes DE, so this holds only if a new state starts it at zero and the BC and HL
  // writes stay out of it.
  EXPECT_EQ(s.Get(kZ80DE), 0);
}

TEST(Z80State, ConditionPAndPoAreDifferentConditions) {
  // S = 0, P/V = 1: P holds, PO does not.
  const ConditionBytes c = ComputeConditions(kZ80FlagPV);
  EXPECT_NE(c[kZ80CondP], 0);
  EXPECT_EQ(c[kZ80CondPO], 0);
  EXPECT_NE(c[kZ80CondPE], 0);
  EXPECT_EQ(c[kZ80CondM], 0);
  for (int f = 0; f < 256; ++f) {
    // Holds the table against the predicate for all 256 flag bytes; an entry counts as true when
    // it is nonzero, so its exact value is free.
    const ConditionBytes all = ComputeConditions(static_cast<uint8_t>(f));
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(all[k] != 0, Z80ConditionHolds(static_cast<uint8_t>(f), k)) << f << " " << k;
  }
}

TEST(Z80Opcodes, RowsFromThePublishedMap) {
  struct Case {
    Z80Page page;
    uint8_t opcode;
    uint8_t length;
    // The mnemonic is padded to four columns and followed by a blank, so operands start at column
    // 5 and NOP keeps two trailing blanks.
    std::string_view text;
  } cases[] = {
      {kZ80MainPage, 0x00, 1, "NOP  "},       {kZ80MainPage, 0x08, 1, "EX   AF,AF'"},
      {kZ80MainPage, 0x22, 3, "LD   (n),HL"}, {kZ80MainPage, 0x36, 2, "LD   (HL),n"},
      {kZ80MainPage, 0x76, 1, "HALT "},       {kZ80MainPage, 0xCE, 2, "ADC  A,n"},
      {kZ80MainPage, 0xD9, 1, "EXX  "},       {kZ80MainPage, 0xE9, 1, "JP   HL"},
      {kZ80MainPage, 0xDD, 1, "NOP  "},       {kZ80MainPage, 0xFF, 1, "RST  38"},
      {kZ80MainPage, 0x96, 1, "SUB  (HL)"},   {kZ80MainPage, 0xDB, 2, "IN   A,(n)"},
      {kZ80CbPage, 0x00, 2, "RLC  B"},        {kZ80CbPage, 0x30, 2, "???  "},
      {kZ80CbPage, 0x3E, 2, "SRL  (HL)"},     {kZ80CbPage, 0x5E, 2, "BIT  3,(HL)"},
      {kZ80CbPage, 0xFF, 2, "SET  7,A"},      {kZ80EdPage, 0x43, 4, "LD   (n),BC"},
      {kZ80EdPage, 0x4C, 1, "???  "},         {kZ80EdPage, 0x5E, 2, "IM   2"},
      {kZ80EdPage, 0xBB, 2, "OTDR "},         {kZ80EdPage, 0x63, 1, "???  "},
  };
  for (const Case& c : cases) {
    const Z80OpcodeRow& row = OpcodeRow(c.page, c.opcode);
    EXPECT_EQ(row.length, c.length) << int(c.page) << " " << std::hex << int(c.opcode);
    EXPECT_EQ(row.Text(), c.text) << int(c.page) << " " << std::hex << int(c.opcode);
  }
}

TEST(Z80Opcodes, MnemonicsAndOperandsAreFound) {
  // Four blanks match entry 0, which is why the sweep below demands an index of at least 1.
  EXPECT_EQ(FindMnemonic("    "), 0);
  EXPECT_EQ(Z80MnemonicTable[FindMnemonic("djnz")].routine, Z80Routine::kDjnz);
  EXPECT_EQ(Z80MnemonicTable[FindMnemonic("Ld  ")].routine, Z80Routine::kLd);
  EXPECT_EQ(FindMnemonic("??? "), -1);
  EXPECT_EQ(FindMnemonic("LDX "), -1);
  // Every mnemonic used by a row has a routine, and every operand token of
  // every row but the port (C) has a location.
  for (int page = 0; page < 3; ++page) {
    for (int op = 0; op < 256; ++op) {
      const Z80OpcodeRow& row = OpcodeRow(static_cast<Z80Page>(page), static_cast<uint8_t>(op));
      std::string_view t = row.Text();
      if (t == "???  ") continue;
      ASSERT_GE(FindMnemonic(row.text), 1) << t;
      // "LD   (n),HL" leaves "(n),HL", which the loop takes as "(n)" and then "HL"; a row without
      // operands, such as "NOP  ", leaves an empty view and skips the loop.
      std::string_view ops = t.substr(5);
      while (!ops.empty()) {
        const size_t comma = ops.find(',');
        const std::string_view token = ops.substr(0, comma);
        if (token != "(C)") {
          EXPECT_GE(FindOperand(token), 0) << t << " token " << token;
        }
        ops = comma == std::string_view::npos ? std::string_view() : ops.substr(comma + 1);
      }
    }
  }
  EXPECT_EQ(Z80OperandTable[FindOperand("AF'")].index, kZ80AltAF);
  EXPECT_EQ(Z80OperandTable[FindOperand("(IY+d)")].kind, Z80LocationKind::kMemoryAtIndexIY);
  EXPECT_EQ(FindOperand("(C)"), -1);
}

}  // namespace
}  // namespace tz
