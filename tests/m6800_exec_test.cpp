/*
 * Runs single M6800 instructions and compares registers, flags, memory and undo records with
 * values worked out by hand. The decode table is checked first, since stepping depends on its
 * modes and lengths. The step tests then share one pattern: build a fresh machine, place code, set
 * the registers, call StepM6800 and compare the state. Large tables cover the flag and 16-bit
 * rules, while separate tests cover branches, address wrap, the stack, stopping instructions and
 * the undo log. Undo records are examined only in tests that open the history first.
 */
#include "targets/m6800/m6800_exec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/m6800_test_support.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_undo.h"

namespace tz {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Room for two hex digits, the blank and the terminating zero.
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  return out;
}

// The decode table derived from the assembler's table.
TEST(M6800ExecTable, UndefinedCodesAreExactlyThePublishedGaps) {
  const std::vector<int> undefined = {
      0x00, 0x02, 0x03, 0x04, 0x05, 0x12, 0x13, 0x14, 0x15, 0x18, 0x1A, 0x1C, 0x1D, 0x1E, 0x1F,
      0x21, 0x38, 0x3A, 0x3C, 0x3D, 0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E,
      0x61, 0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B, 0x83, 0x87, 0x8F, 0x93, 0x9D, 0xA3, 0xB3,
      0xC3, 0xC7, 0xCC, 0xCD, 0xCF, 0xD3, 0xDC, 0xDD, 0xE3, 0xEC, 0xED, 0xF3, 0xFC, 0xFD};
  ASSERT_EQ(undefined.size(), 59u);
  int defined = 0;
  // Walks all 256 codes, so the list is checked both ways: a code defined by mistake fails just as
  // a missing one does.
  for (int op = 0; op < 256; ++op) {
    const M6800ExecRow& row = kM6800ExecTable.rows[op];
    const bool isUndefined = std::find(undefined.begin(), undefined.end(), op) != undefined.end();
    // An empty mnemonic is what marks a row as undefined.
    EXPECT_EQ(row.mnemonic[0] == 0, isUndefined) << "opcode " << op;
    if (isUndefined) {
      EXPECT_EQ(M6800KindOf(static_cast<uint8_t>(op)), M6800Kind::kUndefined) << op;
      // Undefined rows keep the inherent mode, which calls for no operand bytes.
      EXPECT_EQ(row.mode, kM6800Inherent) << op;
    } else {
      ++defined;
    }
  }
  // 256 codes less the 59 gaps.
  EXPECT_EQ(defined, 197);
}

TEST(M6800ExecTable, ModesAndLengths) {
  struct Row {
    uint8_t opcode;
    const char* mnemonic;
    uint8_t mode;
    uint8_t length;
  };
  // Branches and BSR are filed as immediate because their offset byte follows the opcode.
  // Immediate mode alone does not fix the length: LDAA takes one operand byte and is 2 long, while
  // CPX, LDX and LDS take a 16-bit operand and are 3 long.
  const Row rows[] = {
      {0x20, "BRA", kM6800Immediate, 2}, {0x8D, "BSR", kM6800Immediate, 2},
      {0x8C, "CPX", kM6800Immediate, 3}, {0xCE, "LDX", kM6800Immediate, 3},
      {0x8E, "LDS", kM6800Immediate, 3}, {0x86, "LDAA", kM6800Immediate, 2},
      {0x96, "LDAA", kM6800Direct, 2},   {0xA6, "LDAA", kM6800Indexed, 2},
      {0xB6, "LDAA", kM6800Extended, 3}, {0x78, "ASL", kM6800Extended, 3},
      {0x68, "ASL", kM6800Indexed, 2},   {0xBD, "JSR", kM6800Extended, 3},
      {0xAD, "JSR", kM6800Indexed, 2},   {0x3F, "SWI", kM6800Inherent, 1},
      {0x36, "PSHA", kM6800Inherent, 1}, {0x9C, "CPX", kM6800Direct, 2},
  };
  for (const Row& r : rows) {
    const M6800ExecRow& row = kM6800ExecTable.rows[r.opcode];
    EXPECT_STREQ(row.mnemonic, r.mnemonic) << int(r.opcode);
    EXPECT_EQ(row.mode, r.mode) << r.mnemonic;
    EXPECT_EQ(row.length, r.length) << r.mnemonic;
  }
}

// One instruction at 4000 with the accumulators, CCR and the byte at 0080
// given; afterwards the accumulators, CCR and that byte.
struct FlagCase {
  // Shown in the trace when the case fails, together with the code bytes.
  const char* what;
  std::vector<uint8_t> code;
  uint8_t a, b, ccr, m;
  uint8_t wantA, wantB, wantCcr, wantM;
};

// CCR bits are C=01, V=02, Z=04, N=08, I=10 and H=20. ADDA of 80 to 80 gives 100: the result is
// 00, so Z, C and V make 07. Shifts and rotates set V to N xor C after the shift: ASRA 81 gives C0
// with N and C both set, so V stays clear and CCR is 09. DAA on 9A adds 66, which gives 00 with
// carry, hence 05. TPA reads bits 7 and 6 as ones (15 becomes D5), while TAP stores the byte as it
// is.
const FlagCase kFlagCases[] = {
    // what                      code              A     B     CCR   M     A'    B'    CCR'  M'
    {"ADDA #$80, A=80", {0x8B, 0x80}, 0x80, 0, 0x00, 0, 0x00, 0, 0x07, 0},
    {"ADCA #$FF, A=00, C", {0x89, 0xFF}, 0x00, 0, 0x01, 0, 0x00, 0, 0x25, 0},
    {"SBCA #$FF, A=00, C", {0x82, 0xFF}, 0x00, 0, 0x01, 0, 0x00, 0, 0x05, 0},
    {"SUBA #1, A=00", {0x80, 0x01}, 0x00, 0, 0x00, 0, 0xFF, 0, 0x09, 0},
    {"SUBA #1, A=80", {0x80, 0x01}, 0x80, 0, 0x00, 0, 0x7F, 0, 0x02, 0},
    {"SUBA leaves H", {0x80, 0x01}, 0x10, 0, 0x20, 0, 0x0F, 0, 0x20, 0},
    {"CMPA #5, A=05", {0x81, 0x05}, 0x05, 0, 0x00, 0, 0x05, 0, 0x04, 0},
    {"CMPA #6, A=05", {0x81, 0x06}, 0x05, 0, 0x00, 0, 0x05, 0, 0x09, 0},
    {"ADDA #8, A=08 (H)", {0x8B, 0x08}, 0x08, 0, 0x00, 0, 0x10, 0, 0x20, 0},
    {"ADDA #$7F, A=01", {0x8B, 0x7F}, 0x01, 0, 0x00, 0, 0x80, 0, 0x2A, 0},
    {"ADDB #1, B=FF", {0xCB, 0x01}, 0, 0xFF, 0x00, 0, 0, 0x00, 0x25, 0},
    {"ANDA keeps C, clears V", {0x84, 0x0F}, 0xF0, 0, 0x03, 0, 0x00, 0, 0x05, 0},
    {"EORA #$FF", {0x88, 0xFF}, 0x0F, 0, 0x00, 0, 0xF0, 0, 0x08, 0},
    {"ORAA #$80", {0x8A, 0x80}, 0x00, 0, 0x00, 0, 0x80, 0, 0x08, 0},
    {"BITA stores nothing", {0x85, 0x80}, 0x7F, 0, 0x00, 0, 0x7F, 0, 0x04, 0},
    {"LDAA keeps bits 7, 6", {0x86, 0x00}, 0x55, 0, 0xC0, 0, 0x00, 0, 0xC4, 0},
    {"LDAB direct", {0xD6, 0x80}, 0, 0, 0x00, 0x80, 0, 0x80, 0x08, 0x80},
    {"ADDA direct", {0x9B, 0x80}, 0x01, 0, 0x00, 0x02, 0x03, 0, 0x00, 0x02},
    {"STAA direct", {0x97, 0x80}, 0x00, 0, 0x02, 0x55, 0x00, 0, 0x04, 0x00},
    {"ABA (H)", {0x1B}, 0x08, 0x08, 0x00, 0, 0x10, 0x08, 0x20, 0},
    {"SBA", {0x10}, 0x00, 0x01, 0x00, 0, 0xFF, 0x01, 0x09, 0},
    {"CBA", {0x11}, 0x01, 0x01, 0x00, 0, 0x01, 0x01, 0x04, 0},
    {"NEGA 80", {0x40}, 0x80, 0, 0x00, 0, 0x80, 0, 0x0B, 0},
    {"NEGA 00 clears C", {0x40}, 0x00, 0, 0x01, 0, 0x00, 0, 0x04, 0},
    {"INCA FF keeps C", {0x4C}, 0xFF, 0, 0x01, 0, 0x00, 0, 0x05, 0},
    {"INCA 7F", {0x4C}, 0x7F, 0, 0x00, 0, 0x80, 0, 0x0A, 0},
    {"DECA 80", {0x4A}, 0x80, 0, 0x00, 0, 0x7F, 0, 0x02, 0},
    {"DECA 00", {0x4A}, 0x00, 0, 0x00, 0, 0xFF, 0, 0x08, 0},
    {"ASLA 80", {0x48}, 0x80, 0, 0x00, 0, 0x00, 0, 0x07, 0},
    {"ASRA 81", {0x47}, 0x81, 0, 0x00, 0, 0xC0, 0, 0x09, 0},
    {"LSRA 01", {0x44}, 0x01, 0, 0x08, 0, 0x00, 0, 0x07, 0},
    {"ROLA 80, C=0", {0x49}, 0x80, 0, 0x00, 0, 0x00, 0, 0x07, 0},
    {"ROLA 40, C=1", {0x49}, 0x40, 0, 0x01, 0, 0x81, 0, 0x0A, 0},
    {"RORA 01, C=1", {0x46}, 0x01, 0, 0x01, 0, 0x80, 0, 0x09, 0},
    {"COMA 00", {0x43}, 0x00, 0, 0x00, 0, 0xFF, 0, 0x09, 0},
    {"CLRA", {0x4F}, 0x12, 0, 0x0F, 0, 0x00, 0, 0x04, 0},
    {"TSTA 80", {0x4D}, 0x80, 0, 0x03, 0, 0x80, 0, 0x08, 0},
    {"CLRB", {0x5F}, 0, 0x12, 0x00, 0, 0, 0x00, 0x04, 0},
    {"INC $0080 (extended)", {0x7C, 0x00, 0x80}, 0, 0, 0x00, 0xFF, 0, 0, 0x04, 0x00},
    {"TST $0080 writes nothing", {0x7D, 0x00, 0x80}, 0, 0, 0x01, 0x00, 0, 0, 0x04, 0x00},
    {"NEG $0080", {0x70, 0x00, 0x80}, 0, 0, 0x00, 0x01, 0, 0, 0x09, 0xFF},
    {"DAA after 09+09", {0x19}, 0x12, 0, 0x20, 0, 0x18, 0, 0x20, 0},
    {"DAA after 99+99", {0x19}, 0x32, 0, 0x21, 0, 0x98, 0, 0x29, 0},
    {"DAA after 50+50", {0x19}, 0xA0, 0, 0x00, 0, 0x00, 0, 0x05, 0},
    {"DAA low digit over 9", {0x19}, 0x0A, 0, 0x00, 0, 0x10, 0, 0x00, 0},
    {"DAA 9A", {0x19}, 0x9A, 0, 0x00, 0, 0x00, 0, 0x05, 0},
    {"DAA keeps V", {0x19}, 0x00, 0, 0x02, 0, 0x00, 0, 0x06, 0},
    {"TPA", {0x07}, 0x00, 0, 0x15, 0, 0xD5, 0, 0x15, 0},
    {"TAP 00", {0x06}, 0x00, 0, 0x3F, 0, 0x00, 0, 0x00, 0},
    {"TAP FF", {0x06}, 0xFF, 0, 0x00, 0, 0xFF, 0, 0xFF, 0},
    {"TAB", {0x16}, 0x80, 0x00, 0x02, 0, 0x80, 0x80, 0x08, 0},
    {"TBA", {0x17}, 0x55, 0x00, 0x00, 0, 0x00, 0x00, 0x04, 0},
    {"SEC", {0x0D}, 0, 0, 0xC0, 0, 0, 0, 0xC1, 0},
    {"CLV", {0x0A}, 0, 0, 0xFF, 0, 0, 0, 0xFD, 0},
    {"SEI", {0x0F}, 0, 0, 0x00, 0, 0, 0, 0x10, 0},
    {"CLI", {0x0E}, 0, 0, 0xFF, 0, 0, 0, 0xEF, 0},
    {"NOP", {0x01}, 0x12, 0x34, 0x2F, 0, 0x12, 0x34, 0x2F, 0},
};

TEST(M6800Step, FlagRules) {
  for (const FlagCase& c : kFlagCases) {
    // A fresh machine for each case, so no flag or memory byte carries over from the one before.
    M6800Machine m;
    uint16_t address = 0x4000;
    for (uint8_t b : c.code) m.At(address++) = b;
    // 0080 is the byte the direct and extended cases address; the others carry it along unused.
    m.At(0x0080) = c.m;
    M6800Of(m.core).pc = 0x4000;
    M6800Of(m.core).acca = c.a;
    M6800Of(m.core).accb = c.b;
    M6800Of(m.core).ccr = c.ccr;
    StepM6800(m.core);
    const M6800State& s = M6800Of(m.core);
    SCOPED_TRACE(std::string(c.what) + " [" + Hex(c.code) + "]");
    EXPECT_EQ(s.acca, c.wantA);
    EXPECT_EQ(s.accb, c.wantB);
    EXPECT_EQ(s.ccr, c.wantCcr);
    // Checked for every case, so an instruction such as TST that must not write is caught if it
    // changes the byte.
    EXPECT_EQ(m.At(0x0080), c.wantM);
    // Each case has to fall through to the next instruction; a jump or a taken branch does not fit
    // this table.
    EXPECT_EQ(s.pc, 0x4000 + c.code.size());
    EXPECT_EQ(m.core.abortState, 0);
  }
}

// 16-bit registers: IX, SP and CCR before and after, with the word at 0080.
struct WordCase {
  const char* what;
  std::vector<uint8_t> code;
  uint16_t ix, sp;
  uint8_t ccr;
  uint16_t m;
  uint16_t wantIx, wantSp;
  uint8_t wantCcr;
  uint16_t wantM;
};

// CPX sets N, Z and V but leaves C alone: 8000 - 0001 = 7FFF overflows, so only V is set. INX and
// DEX touch only Z, which is why DEX from 0000 to FFFF leaves N clear; INS and DES touch no flag.
// SP points at the next free byte, so TSX loads SP + 1 (5FFD gives 5FFE) and TXS stores IX - 1.
const WordCase kWordCases[] = {
    {"CPX equal keeps C", {0x8C, 0x12, 0x34}, 0x1234, 0, 0x01, 0, 0x1234, 0, 0x05, 0},
    {"CPX overflow", {0x8C, 0x00, 0x01}, 0x8000, 0, 0x00, 0, 0x8000, 0, 0x02, 0},
    {"CPX negative, overflow", {0x8C, 0x80, 0x00}, 0x0000, 0, 0x00, 0, 0x0000, 0, 0x0A, 0},
    {"CPX direct", {0x9C, 0x80}, 0x1235, 0, 0x04, 0x1234, 0x1235, 0, 0x00, 0x1234},
    {"LDX #$8000 clears V", {0xCE, 0x80, 0x00}, 0, 0, 0x02, 0, 0x8000, 0, 0x08, 0},
    {"LDX #0", {0xCE, 0x00, 0x00}, 0x1111, 0, 0x00, 0, 0x0000, 0, 0x04, 0},
    {"LDS #$5FFF", {0x8E, 0x5F, 0xFF}, 0, 0, 0x00, 0, 0, 0x5FFF, 0x00, 0},
    {"LDX extended", {0xFE, 0x00, 0x80}, 0, 0, 0x00, 0xABCD, 0xABCD, 0, 0x08, 0xABCD},
    {"STX direct", {0xDF, 0x80}, 0x0000, 0, 0x00, 0xAABB, 0x0000, 0, 0x04, 0x0000},
    {"STS extended", {0xBF, 0x00, 0x80}, 0, 0x8001, 0x00, 0, 0, 0x8001, 0x08, 0x8001},
    {"INX FFFF", {0x08}, 0xFFFF, 0, 0x00, 0, 0x0000, 0, 0x04, 0},
    {"DEX 0000 clears Z", {0x09}, 0x0000, 0, 0x04, 0, 0xFFFF, 0, 0x00, 0},
    {"INS wraps, no flags", {0x31}, 0, 0xFFFF, 0x00, 0, 0, 0x0000, 0x00, 0},
    {"DES", {0x34}, 0, 0x0000, 0x00, 0, 0, 0xFFFF, 0x00, 0},
    {"TSX", {0x30}, 0, 0x5FFD, 0x00, 0, 0x5FFE, 0x5FFD, 0x00, 0},
    {"TXS", {0x35}, 0x5FFE, 0, 0x00, 0, 0x5FFE, 0x5FFD, 0x00, 0},
};

TEST(M6800Step, SixteenBitRules) {
  for (const WordCase& c : kWordCases) {
    M6800Machine m;
    uint16_t address = 0x4000;
    for (uint8_t b : c.code) m.At(address++) = b;
    // Words lie in memory high byte first, so 1234 puts 12 at 0080 and 34 at 0081.
    m.At(0x0080) = static_cast<uint8_t>(c.m >> 8);
    m.At(0x0081) = static_cast<uint8_t>(c.m);
    M6800Of(m.core).pc = 0x4000;
    M6800Of(m.core).ix = c.ix;
    M6800Of(m.core).sp = c.sp;
    M6800Of(m.core).ccr = c.ccr;
    StepM6800(m.core);
    const M6800State& s = M6800Of(m.core);
    SCOPED_TRACE(std::string(c.what) + " [" + Hex(c.code) + "]");
    EXPECT_EQ(s.ix, c.wantIx);
    EXPECT_EQ(s.sp, c.wantSp);
    EXPECT_EQ(s.ccr, c.wantCcr);
    EXPECT_EQ(ReadWordM6800(m.core.Memory(), 0x0080), c.wantM);
    EXPECT_EQ(s.pc, 0x4000 + c.code.size());
  }
}

TEST(M6800Step, BranchConditions) {
  struct Case {
    uint8_t opcode;
    uint8_t ccr;
    bool taken;
  };
  // The CCR masks of the four flags that branches test.
  constexpr uint8_t C = 1, V = 2, Z = 4, N = 8;
  // The signed branches compare N with V rather than testing either alone. Code 2C is taken with
  // both set or both clear, and 2D when they differ. Codes 2E and 2F bring in Z as well: 2E needs
  // it clear, and for 2F a set Z is enough.
  const Case cases[] = {
      {0x20, 0, true},  {0x22, 0, true},      {0x22, C, false}, {0x22, Z, false},
      {0x23, 0, false}, {0x23, C, true},      {0x23, Z, true},  {0x24, 0, true},
      {0x24, C, false}, {0x25, C, true},      {0x25, 0, false}, {0x26, 0, true},
      {0x26, Z, false}, {0x27, Z, true},      {0x27, 0, false}, {0x28, 0, true},
      {0x28, V, false}, {0x29, V, true},      {0x2A, 0, true},  {0x2A, N, false},
      {0x2B, N, true},  {0x2C, N | V, true},  {0x2C, N, false}, {0x2C, 0, true},
      {0x2D, V, true},  {0x2D, N | V, false}, {0x2E, 0, true},  {0x2E, Z, false},
      {0x2E, N, false}, {0x2E, N | V, true},  {0x2F, Z, true},  {0x2F, N, true},
      {0x2F, 0, false}, {0x2F, N | V, false},
  };
  for (const Case& c : cases) {
    M6800Machine m;
    m.Place(0x4000, {c.opcode, 0x10});
    M6800Of(m.core).pc = 0x4000;
    M6800Of(m.core).ccr = c.ccr;
    StepM6800(m.core);
    // The offset counts from the instruction after the branch: 4002 + 10 = 4012.
    EXPECT_EQ(M6800Of(m.core).pc, c.taken ? 0x4012 : 0x4002)
        << "opcode " << int(c.opcode) << " with CCR " << int(c.ccr);
    EXPECT_EQ(M6800Of(m.core).ccr, c.ccr);
  }
}

// The offset is signed: FE is -2, so 4002 - 2 leads back to 4000. In the second part the
// instruction fills FFFE and FFFF, the next address wraps to 0000, and the offset 1 gives 0001.
TEST(M6800Step, BackwardBranchAndWrap) {
  M6800Machine m;
  m.Place(0x4000, {0x20, 0xFE});  // BRA to itself
  M6800Of(m.core).pc = 0x4000;
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4000);
  m.Place(0xFFFE, {0x20, 0x01});  // the target wraps past FFFF
  M6800Of(m.core).pc = 0xFFFE;
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).pc, 0x0001);
}

TEST(M6800Step, IndexedAddressWrapsAndWordOperandCrossesFFFF) {
  M6800Machine m;
  m.Place(0x4000, {0xA6, 0xFF});  // LDAA $FF,X
  // The index offset is unsigned and the sum keeps 16 bits: FF80 + FF = 1007F, which becomes 007F.
  m.At(0x007F) = 0x5A;
  M6800Of(m.core).ix = 0xFF80;
  M6800Of(m.core).pc = 0x4000;
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).acca, 0x5A);

  // Placed where the two-byte LDAA left PC, so PC needs no new value. The high byte comes from
  // FFFF and the low byte from 0000.
  m.Place(0x4002, {0xFE, 0xFF, 0xFF});  // LDX $FFFF
  m.At(0xFFFF) = 0x12;
  m.At(0x0000) = 0x34;
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).ix, 0x1234);
}

TEST(M6800Step, BsrPushesTheReturnAddressLowByteFirst) {
  M6800Machine m;
  // Without an open history there would be no record to examine below.
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  m.Place(0x4000, {0x8D, 0x10});
  M6800Of(m.core).pc = 0x4000;
  M6800Of(m.core).sp = 0x5FFF;
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4012);
  // The return address is 4002. Its low byte goes to 5FFF and its high byte to the address below,
  // so the word reads high byte first in memory; SP ends on the next free byte, 5FFD.
  EXPECT_EQ(m.At(0x5FFF), 0x02);
  EXPECT_EQ(m.At(0x5FFE), 0x40);
  EXPECT_EQ(M6800Of(m.core).sp, 0x5FFD);
  ASSERT_EQ(m.core.undo.Count(), 1);
  const M6800UndoRecord& r = NewestUndoRecordM6800(m.core.undo);
  // One step logs both stack writes in a single record, in the order they were made.
  EXPECT_EQ(r.writeCount, 2);
  EXPECT_EQ(r.address1, 0x5FFF);
  EXPECT_EQ(r.address2, 0x5FFE);
}

TEST(M6800Step, SubroutineAndStackRoundTrips) {
  M6800Machine m;
  m.Place(0x4000, {0xBD, 0x41, 0x00});  // JSR $4100
  m.Place(0x4100, {0x36, 0x33, 0x39});  // PSHA, PULB, RTS
  M6800Of(m.core).pc = 0x4000;
  M6800Of(m.core).sp = 0x5FFF;
  M6800Of(m.core).acca = 0x77;
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4100);
  EXPECT_EQ(m.At(0x5FFE), 0x40);
  EXPECT_EQ(m.At(0x5FFF), 0x03);
  // PSHA stores at 5FFD and PULB reads the same byte back, so SP returns to the value JSR left and
  // RTS finds its address on top.
  StepM6800(m.core);
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).accb, 0x77);
  EXPECT_EQ(M6800Of(m.core).sp, 0x5FFD);
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4003);
  EXPECT_EQ(M6800Of(m.core).sp, 0x5FFF);

  // RTS has returned here, so the jump runs without setting PC. Its target is the sum itself, 4200
  // + 5, not a word read from there.
  m.Place(0x4003, {0x6E, 0x05});  // JMP 5,X
  M6800Of(m.core).ix = 0x4200;
  StepM6800(m.core);
  EXPECT_EQ(M6800Of(m.core).pc, 0x4205);
}

TEST(M6800Step, RtiPullsEveryRegister) {
  M6800Machine m;
  m.Place(0x4000, {0x3B});
  // In pull order from SP + 1 upward: CCR, B, A, IX high, IX low, PC high, PC low. Seven bytes
  // take SP from 5FF8 to 5FFF, and the CCR byte is taken over whole, bits 7 and 6 included.
  m.Place(0x5FF9, {0xC5, 0x22, 0x11, 0x12, 0x34, 0x45, 0x67});
  M6800Of(m.core).pc = 0x4000;
  M6800Of(m.core).sp = 0x5FF8;
  StepM6800(m.core);
  const M6800State& s = M6800Of(m.core);
  EXPECT_EQ(s.ccr, 0xC5);
  EXPECT_EQ(s.accb, 0x22);
  EXPECT_EQ(s.acca, 0x11);
  EXPECT_EQ(s.ix, 0x1234);
  EXPECT_EQ(s.pc, 0x4567);
  EXPECT_EQ(s.sp, 0x5FFF);
}

TEST(M6800Step, StoppingInstructionsChangeNothingAndLeaveNoRecord) {
  struct Case {
    uint8_t opcode;
    const char* message;
  };
  const Case cases[] = {{0x00, "Komut kodu M6800 için tanımsız"},
                        {0xFD, "Komut kodu M6800 için tanımsız"},
                        {0x3F, "Program SWI komutu ile durdu"},
                        {0x3E, "WAI komutu henüz desteklenmiyor!"}};
  for (const Case& c : cases) {
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
    m.Place(0x4000, {0x86, 0x42, c.opcode});  // LDAA #$42, then the stopping code
    M6800Of(m.core).pc = 0x4000;
    M6800Of(m.core).sp = 0x5FFF;
    StepM6800(m.core);
    // Taken after LDAA, whose step left one undo record; PC now stands on the stopping code at
    // 4002.
    const M6800State before = M6800Of(m.core);
    const uint8_t stackByte = m.At(0x5FFF);
    // The second try shows that the stop repeats: PC has not moved on, and the same state and
    // record count are expected again.
    for (int again = 0; again < 2; ++again) {
      StepM6800(m.core);
      EXPECT_EQ(m.core.abortState, 1) << int(c.opcode);
      EXPECT_EQ(M6800Of(m.core), before) << int(c.opcode);
      EXPECT_EQ(m.At(0x5FFF), stackByte);
      EXPECT_EQ(m.core.undo.Count(), 1) << int(c.opcode);
    }
    // One message for each of the two tries, none from LDAA.
    ASSERT_EQ(m.hooks.messages.size(), 2u);
    EXPECT_EQ(m.hooks.messages[0], c.message);
    // Stepping back takes back the instruction before the stop.
    StepBackM6800(m.core);
    EXPECT_EQ(M6800Of(m.core).pc, 0x4000);
    EXPECT_TRUE(m.core.undo.Empty());
  }
}

TEST(M6800Step, WriteLoggedFillsFirstThenSecondSlot) {
  M6800Machine m;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  // The record is opened by hand because no instruction is stepped here; both writes below go into
  // it.
  BeginUndoRecordM6800(m.core.undo, M6800Of(m.core));
  m.At(0x1000) = 0xAA;
  m.At(0x2000) = 0xBB;
  // The old byte has to be saved before the new one is stored, or stepping back would restore the
  // wrong value.
  M6800WriteLogged(m.core, 0x1000, 1);
  M6800WriteLogged(m.core, 0x2000, 2);
  const M6800UndoRecord& r = NewestUndoRecordM6800(m.core.undo);
  EXPECT_EQ(r.writeCount, 2);
  EXPECT_EQ(r.address1, 0x1000);
  EXPECT_EQ(r.oldByte1, 0xAA);
  EXPECT_EQ(r.address2, 0x2000);
  EXPECT_EQ(r.oldByte2, 0xBB);
  EXPECT_EQ(m.At(0x1000), 1);
  EXPECT_EQ(m.At(0x2000), 2);
}

}  // namespace
}  // namespace tz
