// An independent check of the M6800 executor: the opcode map written out from
// the published instruction set, and the flags of whole instruction groups
// computed from first principles (signed and unsigned arithmetic, decimal
// sums, signed and unsigned comparisons) for every operand, compared with
// what StepM6800 does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "targets/m6800/m6800_exec.h"
#include "tests/m6800_test_support.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_undo.h"

namespace tz {
namespace {

constexpr uint8_t C = kM6800FlagC, V = kM6800FlagV, Z = kM6800FlagZ, N = kM6800FlagN,
                  H = kM6800FlagH;

// The 6800 opcode map, sixteen codes a row: mnemonic, a dot and the mode
// letter (i immediate or relative, d direct, x indexed, e extended, h
// inherent), "-" for an undefined code.
// clang-format off
const char* const kPublishedMap[16] = {
    "- NOP.h - - - - TAP.h TPA.h INX.h DEX.h CLV.h SEV.h CLC.h SEC.h CLI.h SEI.h",
    "SBA.h CBA.h - - - - TAB.h TBA.h - DAA.h - ABA.h - - - -",
    "BRA.i - BHI.i BLS.i BCC.i BCS.i BNE.i BEQ.i BVC.i BVS.i BPL.i BMI.i BGE.i BLT.i BGT.i BLE.i",
    "TSX.h INS.h PULA.h PULB.h DES.h TXS.h PSHA.h PSHB.h - RTS.h - RTI.h - - WAI.h SWI.h",
    "NEGA.h - - COMA.h LSRA.h - RORA.h ASRA.h ASLA.h ROLA.h DECA.h - INCA.h TSTA.h - CLRA.h",
    "NEGB.h - - COMB.h LSRB.h - RORB.h ASRB.h ASLB.h ROLB.h DECB.h - INCB.h TSTB.h - CLRB.h",
    "NEG.x - - COM.x LSR.x - ROR.x ASR.x ASL.x ROL.x DEC.x - INC.x TST.x JMP.x CLR.x",
    "NEG.e - - COM.e LSR.e - ROR.e ASR.e ASL.e ROL.e DEC.e - INC.e TST.e JMP.e CLR.e",
    "SUBA.i CMPA.i SBCA.i - ANDA.i BITA.i LDAA.i - EORA.i ADCA.i ORAA.i ADDA.i CPX.i BSR.i LDS.i -",
    "SUBA.d CMPA.d SBCA.d - ANDA.d BITA.d LDAA.d STAA.d EORA.d ADCA.d ORAA.d ADDA.d CPX.d - LDS.d STS.d",
    "SUBA.x CMPA.x SBCA.x - ANDA.x BITA.x LDAA.x STAA.x EORA.x ADCA.x ORAA.x ADDA.x CPX.x JSR.x LDS.x STS.x",
    "SUBA.e CMPA.e SBCA.e - ANDA.e BITA.e LDAA.e STAA.e EORA.e ADCA.e ORAA.e ADDA.e CPX.e JSR.e LDS.e STS.e",
    "SUBB.i CMPB.i SBCB.i - ANDB.i BITB.i LDAB.i - EORB.i ADCB.i ORAB.i ADDB.i - - LDX.i -",
    "SUBB.d CMPB.d SBCB.d - ANDB.d BITB.d LDAB.d STAB.d EORB.d ADCB.d ORAB.d ADDB.d - - LDX.d STX.d",
    "SUBB.x CMPB.x SBCB.x - ANDB.x BITB.x LDAB.x STAB.x EORB.x ADCB.x ORAB.x ADDB.x - - LDX.x STX.x",
    "SUBB.e CMPB.e SBCB.e - ANDB.e BITB.e LDAB.e STAB.e EORB.e ADCB.e ORAB.e ADDB.e - - LDX.e STX.e",
};
// clang-format on

TEST(M6800Reference, DecodeTableIsThePublishedOpcodeMap) {
  int defined = 0;
  for (int op = 0; op < 256; ++op) {
    // The high nibble picks the row, and reading one cell more than the low nibble leaves the
    // wanted one in cell: 0x8B takes row 8 and twelve reads, ending on ADDA.i.
    std::istringstream line(kPublishedMap[op >> 4]);
    std::string cell;
    for (int i = 0; i <= (op & 15); ++i) line >> cell;
    const M6800ExecRow& row = kM6800ExecTable.rows[op];
    SCOPED_TRACE("opcode " + std::to_string(op));
    // Undefined codes still need a well-formed row: empty mnemonic, inherent mode and length 1.
    if (cell == "-") {
      EXPECT_STREQ(row.mnemonic, "");
      EXPECT_EQ(M6800KindOf(static_cast<uint8_t>(op)), M6800Kind::kUndefined);
      EXPECT_EQ(row.mode, kM6800Inherent);
      EXPECT_EQ(row.length, 1);
      continue;
    }
    ++defined;
    const std::string mnemonic = cell.substr(0, cell.find('.'));
    EXPECT_EQ(std::string(row.mnemonic), mnemonic);
    // The position in the string is the mode number: i 0, d 1, x 2, e 3, h 4. Reordering the
    // letters would break the comparison.
    const int mode = static_cast<int>(std::string("idxeh").find(cell.back()));
    EXPECT_EQ(row.mode, mode);
    const bool wide = mnemonic == "CPX" || mnemonic == "LDX" || mnemonic == "LDS";
    // Inherent codes take one byte and extended ones three. An immediate operand is one byte
    // except for CPX, LDX and LDS, which compare or load 16 bits, so 0x86 has length 2 but 0x8C
    // has length 3.
    const int length = mode == 4 ? 1 : mode == 3 || (mode == 0 && wide) ? 3 : 2;
    EXPECT_EQ(row.length, length);
  }
  EXPECT_EQ(defined, 197);
}

// One instruction at 4000 with everything else given; the machine after it.
struct OneStep {
  // The machine is kept between steps: registers are replaced by each Step, but memory keeps what
  // earlier cases left, so a case must set the bytes it reads.
  M6800Machine m;
  OneStep() { OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord)); }
  // Replaces all registers, overrides start.pc with 4000 and runs a single instruction, even if
  // code holds several. The result refers to the live machine state, so it changes with the next
  // step; copy what must outlast it.
  const M6800State& Step(std::initializer_list<uint8_t> code, const M6800State& start) {
    m.Place(0x4000, code);
    M6800Of(m.core) = start;
    M6800Of(m.core).pc = 0x4000;
    StepM6800(m.core);
    return M6800Of(m.core);
  }
};

// Initial CCR of a case: carry as given, the other bits (7 and 6 among them)
// varied with the operands so that "unchanged" is tested too.
uint8_t StartCcr(unsigned a, unsigned m, unsigned carry) {
  // Bit 0 is cleared before the carry goes in, which relies on C being bit 0 of the CCR. For a =
  // 1, m = 2, carry = 1: 37 + 22 + 0x55 = 0x90, giving 0x91.
  return static_cast<uint8_t>(((a * 37 + m * 11 + 0x55) & 0xFE) | carry);
}

// Looks at the low eight bits alone, so callers may pass a sum that has not been cut to a byte:
// 0x100 counts as zero.
uint8_t Nz(unsigned r) {
  return static_cast<uint8_t>(((r & 0xFF) == 0 ? Z : 0) | (r & 0x80 ? N : 0));
}

// Reads the low byte as two's complement: 0x7F is 127, 0x80 is -128 and 0xFF is -1.
int Signed8(unsigned v) {
  return static_cast<int8_t>(static_cast<uint8_t>(v));
}

// Every accumulator/operand pair and carry for the eight-bit arithmetic and
// logic, in the immediate form of both accumulators and the inherent forms.
TEST(M6800Reference, EightBitArithmeticForEveryOperandPair) {
  enum Op { kAdd, kAdc, kSub, kSbc, kCmp, kAnd, kBit, kEor, kOra, kLda };
  struct Form {
    Op op;
    uint8_t opcodeA, opcodeB;  // immediate forms
  };
  const Form forms[] = {{kAdd, 0x8B, 0xCB}, {kAdc, 0x89, 0xC9}, {kSub, 0x80, 0xC0},
                        {kSbc, 0x82, 0xC2}, {kCmp, 0x81, 0xC1}, {kAnd, 0x84, 0xC4},
                        {kBit, 0x85, 0xC5}, {kEor, 0x88, 0xC8}, {kOra, 0x8A, 0xCA},
                        {kLda, 0x86, 0xC6}};
  OneStep run;
  int failures = 0;
  for (const Form& f : forms) {
    for (unsigned a = 0; a < 256; ++a) {
      for (unsigned m = 0; m < 256; ++m) {
        for (unsigned carry = 0; carry < 2; ++carry) {
          const uint8_t ccr = StartCcr(a, m, carry);
          // The carry is in the starting CCR for all operations but enters the expected result for
          // ADC and SBC alone, so an ADD that wrongly used it would fail.
          const unsigned cin = (f.op == kAdc || f.op == kSbc) ? carry : 0;
          unsigned r = 0;
          // Every operation here sets N, Z and V. The logic group and the load leave V at 0 in
          // flags, which means V must be cleared; H and C stay out of the mask unless a case adds
          // them, so they must be kept.
          uint8_t affected = N | Z | V;
          uint8_t flags = 0;
          bool stored = f.op != kCmp && f.op != kBit;
          switch (f.op) {
            case kAdd:
            case kAdc: {
              r = a + m + cin;
              // Summing in int keeps the true signed value, so V is a plain range check. 0x7F +
              // 0x01 gives 128, which sets V, while the unsigned sum 128 does not pass 255 and
              // leaves C clear.
              const int sr = Signed8(a) + Signed8(m) + static_cast<int>(cin);
              affected |= H | C;
              // H is the carry out of bit 3, found by adding the low nibbles alone: 0x0F + 0x01
              // gives 16 and sets it.
              flags = static_cast<uint8_t>(((a & 15) + (m & 15) + cin > 15 ? H : 0) |
                                           (sr < -128 || sr > 127 ? V : 0) | (r > 255 ? C : 0));
              break;
            }
            case kSub:
            case kSbc:
            case kCmp: {
              r = (a - m - cin) & 0xFF;
              const int sr = Signed8(a) - Signed8(m) - static_cast<int>(cin);
              affected |= C;
              // C is a borrow. The sum m + cin is not cut to a byte, so 0 - 0xFF - 1 compares 0 <
              // 256 and sets C although the byte result is 0. H is not in the mask, so subtraction
              // must keep it.
              flags = static_cast<uint8_t>((sr < -128 || sr > 127 ? V : 0) | (a < m + cin ? C : 0));
              break;
            }
            case kAnd:
            case kBit:
              r = a & m;
              break;
            case kEor:
              r = a ^ m;
              break;
            case kOra:
              r = a | m;
              break;
            case kLda:
              r = m;
              break;
          }
          flags |= Nz(r);
          const uint8_t wantCcr = static_cast<uint8_t>((ccr & ~affected) | flags);
          const uint8_t wantAcc = stored ? static_cast<uint8_t>(r) : static_cast<uint8_t>(a);
          // The same expectation serves both accumulators. The one not addressed holds 0x5A, which
          // exposes an opcode that changes the wrong register.
          for (int b = 0; b < 2; ++b) {
            M6800State start{};
            start.ccr = ccr;
            (b ? start.accb : start.acca) = static_cast<uint8_t>(a);
            (b ? start.acca : start.accb) = 0x5A;
            const M6800State& s = run.Step({b ? f.opcodeB : f.opcodeA, uint8_t(m)}, start);
            const uint8_t gotAcc = b ? s.accb : s.acca;
            const uint8_t other = b ? s.acca : s.accb;
            // The count goes up only on a mismatch and keeps rising after the twentieth, when
            // messages stop. PC at 4002 confirms that both bytes were consumed.
            if ((gotAcc != wantAcc || s.ccr != wantCcr || other != 0x5A || s.pc != 0x4002) &&
                ++failures <= 20) {
              ADD_FAILURE() << "opcode " << std::hex << int(b ? f.opcodeB : f.opcodeA) << " acc "
                            << a << " M " << m << " CCR " << int(ccr) << ": got acc " << int(gotAcc)
                            << " CCR " << int(s.ccr) << ", want " << int(wantAcc) << " CCR "
                            << int(wantCcr);
            }
          }
          // ABA, SBA, CBA: the same rules with M = ACCB.
          const uint8_t inherent = f.op == kAdd   ? 0x1B
                                   : f.op == kSub ? 0x10
                                   : f.op == kCmp ? 0x11
                                                  : 0;
          // Zero marks an operation without an inherent form. ACCB supplies the operand here, so
          // it must come out unchanged.
          if (inherent != 0) {
            M6800State start{};
            start.ccr = ccr;
            start.acca = static_cast<uint8_t>(a);
            start.accb = static_cast<uint8_t>(m);
            const M6800State& s = run.Step({inherent}, start);
            if ((s.acca != wantAcc || s.ccr != wantCcr || s.accb != m) && ++failures <= 20) {
              ADD_FAILURE() << "opcode " << std::hex << int(inherent) << " A " << a << " B " << m
                            << ": got A " << int(s.acca) << " CCR " << int(s.ccr);
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// The read-modify-write group for every operand and carry, in the forms
// ACCA, ACCB, indexed and extended; the memory forms note their one write
// (TST none).
TEST(M6800Reference, ReadModifyWriteForEveryOperand) {
  struct Form {
    const char* name;
    // The forms share this nibble: 0x40 or 0x50 is added for the accumulators, 0x60 for indexed
    // and 0x70 for extended. ASL is thus 0x48, 0x58, 0x68 and 0x78.
    uint8_t column;  // low nibble of the opcode
  };
  const Form forms[] = {{"NEG", 0x0}, {"COM", 0x3}, {"LSR", 0x4}, {"ROR", 0x6},
                        {"ASR", 0x7}, {"ASL", 0x8}, {"ROL", 0x9}, {"DEC", 0xA},
                        {"INC", 0xC}, {"TST", 0xD}, {"CLR", 0xF}};
  OneStep run;
  int failures = 0;
  for (const Form& f : forms) {
    for (unsigned m = 0; m < 256; ++m) {
      for (unsigned carry = 0; carry < 2; ++carry) {
        const uint8_t ccr = StartCcr(m, f.column, carry);
        unsigned r = 0;
        unsigned newC = 0;
        // The two switches tell how the flags are formed: cAffected is cleared for INC and DEC,
        // which keep C, and vFromNc is set for shifts and rotates, whose V is N xor C after the
        // operation.
        bool cAffected = true, vFromNc = false;
        uint8_t v = 0;
        switch (f.column) {
          case 0x0:  // 0 - M
            r = (0u - m) & 0xFF;
            // Negating -128 gives 128, which does not fit in a byte, so 0x80 is the one operand
            // that overflows. C is the borrow from 0, set for any operand but 0.
            v = m == 0x80 ? V : 0;
            newC = m != 0;
            break;
          case 0x3:
            r = ~m & 0xFF;
            newC = 1;
            break;
          case 0x4:
            r = m >> 1;
            newC = m & 1;
            vFromNc = true;
            break;
          case 0x6:
            // The old carry enters at bit 7 while bit 0 leaves into C. With M = 0x01 and carry 1,
            // r is 0x80 and C is 1, so N xor C leaves V clear.
            r = m >> 1 | carry << 7;
            newC = m & 1;
            vFromNc = true;
            break;
          case 0x7:
            // Shifting the signed value repeats the sign bit: 0x80 becomes 0xC0, where LSR would
            // give 0x40.
            r = static_cast<uint8_t>(Signed8(m) >> 1);
            newC = m & 1;
            vFromNc = true;
            break;
          case 0x8:
            r = (m * 2) & 0xFF;
            newC = m >> 7;
            vFromNc = true;
            break;
          case 0x9:
            r = (m * 2 + carry) & 0xFF;
            newC = m >> 7;
            vFromNc = true;
            break;
          case 0xA:
            r = (m - 1) & 0xFF;
            // Only 0x80 overflows here, as -128 - 1 is -129.
            v = Signed8(m) - 1 < -128 ? V : 0;
            cAffected = false;
            break;
          case 0xC:
            r = (m + 1) & 0xFF;
            v = Signed8(m) + 1 > 127 ? V : 0;
            cAffected = false;
            break;
          case 0xD:
            // newC and v are still 0 and C is affected, so TST must clear both V and C; CLR below
            // does the same.
            r = m;
            break;
          case 0xF:
            r = 0;
            break;
        }
        uint8_t flags = static_cast<uint8_t>(Nz(r) | v | (cAffected && newC ? C : 0));
        // ASL of 0x40 gives 0x80 with C clear: N and C differ, so V is set. ASL of 0xC0 gives 0x80
        // with C set, and V stays clear.
        if (vFromNc && (((r >> 7) & 1) ^ newC)) flags |= V;
        const uint8_t affected = static_cast<uint8_t>(N | Z | V | (cAffected ? C : 0));
        const uint8_t wantCcr = static_cast<uint8_t>((ccr & ~affected) | flags);
        const bool writes = f.column != 0xD;

        // Forms 0 and 1 are ACCA and ACCB, 2 is indexed and 3 is extended. Both memory forms reach
        // 6010, once as IX 6000 plus 10 and once as a full address.
        for (int form = 0; form < 4; ++form) {
          M6800State start{};
          start.ccr = ccr;
          start.ix = 0x6000;
          uint8_t gotR;
          if (form < 2) {
            (form ? start.accb : start.acca) = static_cast<uint8_t>(m);
            (form ? start.acca : start.accb) = 0xA5;
            const M6800State& s = run.Step({uint8_t((form ? 0x50 : 0x40) | f.column)}, start);
            gotR = form ? s.accb : s.acca;
            // Inverting an otherwise right result makes it differ from wantR, so damage to the
            // other accumulator is reported by the one comparison below.
            if ((form ? s.acca : s.accb) != 0xA5) gotR = ~gotR;  // flag the other accumulator
          } else {
            run.m.At(0x6010) = static_cast<uint8_t>(m);
            if (form == 2) {
              run.Step({uint8_t(0x60 | f.column), 0x10}, start);
            } else {
              run.Step({uint8_t(0x70 | f.column), 0x60, 0x10}, start);
            }
            gotR = run.m.At(0x6010);
            const M6800UndoRecord& rec = NewestUndoRecordM6800(run.m.core.undo);
            // The undo record must hold a single write with the operand as the old byte, or no
            // write for TST. A bad record goes through the same inversion.
            if (rec.writeCount != (writes ? 1 : 0) || (writes && rec.oldByte1 != m)) gotR = ~gotR;
          }
          const uint8_t wantR = writes || form < 2 ? static_cast<uint8_t>(r) : uint8_t(m);
          if ((gotR != wantR || M6800Of(run.m.core).ccr != wantCcr) && ++failures <= 20) {
            ADD_FAILURE() << f.name << " form " << form << " M " << std::hex << m << " CCR "
                          << int(ccr) << ": got " << int(gotR) << " CCR "
                          << int(M6800Of(run.m.core).ccr) << ", want " << int(wantR) << " CCR "
                          << int(wantCcr);
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// ADDA or ADCA of two packed decimal numbers followed by DAA gives their
// decimal sum, C telling whether it passed 99.
TEST(M6800Reference, DaaAfterEveryDecimalSum) {
  OneStep run;
  int failures = 0;
  for (unsigned x = 0; x < 100; ++x) {
    for (unsigned y = 0; y < 100; ++y) {
      for (unsigned carry = 0; carry < 2; ++carry) {
        M6800State start{};
        // Packs two decimal digits into a byte, tens in the high nibble: 47 becomes 0x47.
        start.acca = static_cast<uint8_t>(x / 10 << 4 | x % 10);
        start.ccr = static_cast<uint8_t>(0xC0 | V | carry);
        // This runs the ADCA alone; DAA waits at 4002 for the StepM6800 call below.
        run.Step({0x89, uint8_t(y / 10 << 4 | y % 10), 0x19}, start);  // ADCA #y; DAA
        // Taken between the two instructions, since H and V must come through DAA as the addition
        // left them.
        const uint8_t hv = M6800Of(run.m.core).ccr & (H | V);
        StepM6800(run.m.core);
        const unsigned sum = x + y + carry;
        // For 58 + 47 the addition leaves 0x9F, and DAA adds 0x66 to reach 0x05 with C set. The
        // expectation agrees: 105 % 100 is 5, packed as 0x05, and 105 passes 99.
        const uint8_t want = static_cast<uint8_t>((sum % 100) / 10 << 4 | sum % 10);
        const M6800State& s = M6800Of(run.m.core);
        const bool wantC = sum > 99;
        if ((s.acca != want || ((s.ccr & C) != 0) != wantC || (s.ccr & 0xC0) != 0xC0 ||
             (s.ccr & (H | V)) != hv || ((s.ccr & Z) != 0) != (want == 0) ||
             ((s.ccr & N) != 0) != (want >= 0x80)) &&
            ++failures <= 20) {
          ADD_FAILURE() << x << " + " << y << " + " << carry << ": got " << std::hex << int(s.acca)
                        << " CCR " << int(s.ccr);
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// CMPA then each conditional branch, for every pair: the branch is taken
// exactly when the unsigned or signed comparison it stands for holds.
TEST(M6800Reference, BranchesAfterCompareFollowTheComparison) {
  OneStep run;
  int failures = 0;
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned m = 0; m < 256; ++m) {
      const int sa = Signed8(a), sm = Signed8(m);
      // The int difference does not wrap, so it shows overflow directly. For 0x80 against 0x01 it
      // is -129: the byte result 0x7F has N clear and V set, and 0x2D must still branch because
      // -128 < 1.
      const int sr = sa - sm;
      const struct {
        uint8_t opcode;
        bool taken;
      } branches[] = {
          {0x22, a > m},
          {0x23, a <= m},
          {0x24, a >= m},
          {0x25, a < m},
          {0x26, a != m},
          {0x27, a == m},
          {0x28, sr >= -128 && sr <= 127},
          {0x29, sr < -128 || sr > 127},
          {0x2A, !((a - m) & 0x80)},
          {0x2B, ((a - m) & 0x80) != 0},
          {0x2C, sa >= sm},
          {0x2D, sa < sm},
          {0x2E, sa > sm},
          {0x2F, sa <= sm},
      };
      for (const auto& b : branches) {
        M6800State start{};
        start.acca = static_cast<uint8_t>(a);
        // CMPA sits at 4000 and the branch at 4002. The offset counts from the next instruction at
        // 4004, so a taken branch lands on 4014.
        run.Step({0x81, uint8_t(m), b.opcode, 0x10}, start);
        StepM6800(run.m.core);
        const uint16_t want = b.taken ? 0x4014 : 0x4004;
        if (M6800Of(run.m.core).pc != want && ++failures <= 20) {
          ADD_FAILURE() << "CMPA " << std::hex << a << "," << m << " then " << int(b.opcode)
                        << ": PC " << M6800Of(run.m.core).pc;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// CPX: N and Z of the 16-bit difference, V its signed overflow, C kept.
TEST(M6800Reference, CpxOnRandomPairs) {
  OneStep run;
  // A fixed seed repeats the same pairs on each run, so a failure can be reproduced.
  std::mt19937 random(6800);
  int failures = 0;
  for (int i = 0; i < 200000; ++i) {
    // The first four values, 7FFF to 8002, straddle the signed boundary.
    const uint16_t x = static_cast<uint16_t>(i < 4 ? 0x7FFF + i : random());
    // Every third pair is equal, because random 16-bit values would seldom meet and Z would hardly
    // be tried.
    const uint16_t m = static_cast<uint16_t>(i % 3 == 0 ? x : random());
    M6800State start{};
    start.ix = x;
    start.ccr = static_cast<uint8_t>(random());
    const uint8_t ccr = start.ccr;
    run.Step({0x8C, uint8_t(m >> 8), uint8_t(m)}, start);
    const auto r = static_cast<uint16_t>(x - m);
    // Both operands are widened before subtracting: 8000 - 0001 gives -32769 and sets V, though
    // the wrapped result 7FFF has N clear.
    const int sr = int16_t(x) - int16_t(m);
    const uint8_t want =
        static_cast<uint8_t>((ccr & ~(N | Z | V)) | (r & 0x8000 ? N : 0) | (r == 0 ? Z : 0) |
                             (sr < -32768 || sr > 32767 ? V : 0));
    const M6800State& s = M6800Of(run.m.core);
    if ((s.ccr != want || s.ix != x || s.pc != 0x4003) && ++failures <= 20) {
      ADD_FAILURE() << "CPX " << std::hex << x << " - " << m << ": CCR " << int(s.ccr) << ", want "
                    << int(want);
    }
  }
  EXPECT_EQ(failures, 0);
}

// A plain interpreter written from the published instruction descriptions,
// one mnemonic at a time, with no code shared with the executor. It notes the
// addresses it writes.
struct ReferenceM6800 {
  M6800State s{};
  // Borrowed from the caller, who must set it before Step. Addresses are 16 bits wide and wrap, so
  // it must cover 0000 to FFFF.
  uint8_t* mem = nullptr;
  // Two entries are enough because no instruction run by Step writes more than two bytes: JSR,
  // BSR, STX and STS write two. Their order is the order of the writes.
  uint16_t written[2] = {0, 0};
  uint8_t old[2] = {0, 0};
  int writes = 0;

  uint8_t Fetch() { return mem[s.pc++]; }
  // The high byte comes first, and the second address wraps from FFFF to 0000.
  uint16_t Word(uint16_t at) const { return uint16_t(mem[at] << 8 | mem[uint16_t(at + 1)]); }
  void Write(uint16_t at, uint8_t v) {
    // The old byte has to be saved before the store replaces it.
    old[writes] = mem[at];
    written[writes++] = at;
    mem[at] = v;
  }
  // SP points at the next free byte, so a push stores and then decrements, and Pull increments
  // before it reads.
  void Push(uint8_t v) { Write(s.sp--, v); }
  uint8_t Pull() { return mem[++s.sp]; }
  // The value must lie within the affected mask, as its bits are merged in without a further
  // check.
  void Flags(uint8_t affected, uint8_t value) { s.ccr = uint8_t((s.ccr & ~affected) | value); }
  bool Flag(uint8_t f) const { return (s.ccr & f) != 0; }

  // Returns false for a stopping instruction, which changes nothing.
  bool Step() {
    // Without this reset the write count would run past the two-entry arrays after a few
    // instructions.
    writes = 0;
    const uint16_t at = s.pc;
    const uint8_t op = mem[at];
    std::istringstream line(kPublishedMap[op >> 4]);
    std::string cell;
    for (int i = 0; i <= (op & 15); ++i) line >> cell;
    // Decided before PC moves or anything is written, which is what leaves the state unchanged for
    // a stopping instruction.
    if (cell == "-" || cell == "SWI.h" || cell == "WAI.h") return false;
    ++s.pc;
    const std::string name = cell.substr(0, cell.find('.'));
    const char mode = cell.back();
    const bool wide = name == "CPX" || name == "LDX" || name == "LDS";
    uint16_t ea = 0;
    if (mode == 'd') ea = Fetch();
    // The offset is an unsigned byte from 0 to 255, and the sum wraps at 16 bits: FFF8 + 10 is
    // 0008.
    if (mode == 'x') ea = uint16_t(s.ix + Fetch());
    if (mode == 'e') {
      ea = Word(s.pc);
      s.pc = uint16_t(s.pc + 2);
    }
    uint16_t imm = 0;
    if (mode == 'i') {
      if (wide) {
        imm = Word(s.pc);
        s.pc = uint16_t(s.pc + 2);
      } else {
        imm = Fetch();
      }
    }
    // Inherent instructions leave ea at 0, so these reads fetch a byte or word that is not used.
    // Memory is a plain array here, so the extra reads have no effect.
    const unsigned m8 = mode == 'i' ? imm : mem[ea];
    const unsigned m16 = mode == 'i' ? imm : Word(ea);
    const std::string base = name.substr(0, 3);
    // A four-letter name ends in its accumulator. A three-letter one gets a blank, which later
    // selects the memory form of a read-modify-write; acc then refers to ACCA but is not used.
    const char last = name.size() == 4 ? name[3] : ' ';
    uint8_t& acc = last == 'B' ? s.accb : s.acca;

    // BITA and BITB also begin with B in immediate mode and must be kept out, or they would be
    // taken as branches.
    if (mode == 'i' && name[0] == 'B' && base != "BIT") {  // branches, BSR
      const int d = int8_t(imm);
      // Kept as 0 or 1 so that comparing N with V gives the signed conditions directly.
      const int sn = Flag(N), sz = Flag(Z), sv = Flag(V), sc = Flag(C);
      bool taken = base == "BRA";
      if (base == "BHI") taken = !(sc || sz);
      if (base == "BLS") taken = sc || sz;
      if (base == "BCC") taken = !sc;
      if (base == "BCS") taken = sc;
      if (base == "BNE") taken = !sz;
      if (base == "BEQ") taken = sz;
      if (base == "BVC") taken = !sv;
      if (base == "BVS") taken = sv;
      if (base == "BPL") taken = !sn;
      if (base == "BMI") taken = sn;
      if (base == "BGE") taken = sn == sv;
      if (base == "BLT") taken = sn != sv;
      if (base == "BGT") taken = !sz && sn == sv;
      if (base == "BLE") taken = sz || sn != sv;
      if (base == "BSR") {
        // PC is already past the offset. The low byte goes first, so the high byte lies at the
        // lower address, where RTS pulls it first.
        Push(uint8_t(s.pc));
        Push(uint8_t(s.pc >> 8));
        taken = true;
      }
      if (taken) s.pc = uint16_t(s.pc + d);
      return true;
    }
    // Sets the flags as a side effect and returns the byte. The carry is passed in, so the caller
    // decides whether C takes part.
    auto add = [&](unsigned a, unsigned m, unsigned cin) {
      const unsigned r = a + m + cin;
      const int sr = Signed8(a) + Signed8(m) + int(cin);
      Flags(H | N | Z | V | C, uint8_t(((a & 15) + (m & 15) + cin > 15 ? H : 0) | Nz(r) |
                                       (sr < -128 || sr > 127 ? V : 0) | (r > 255 ? C : 0)));
      return uint8_t(r);
    };
    // Compare instructions call this and drop the result, keeping the flags. H is left out of the
    // mask.
    auto sub = [&](unsigned a, unsigned m, unsigned cin) {
      const int sr = Signed8(a) - Signed8(m) - int(cin);
      Flags(N | Z | V | C,
            uint8_t(Nz(a - m - cin) | (sr < -128 || sr > 127 ? V : 0) | (a < m + cin ? C : 0)));
      return uint8_t(a - m - cin);
    };
    auto logic = [&](unsigned r) {
      Flags(N | Z | V, Nz(r));
      return uint8_t(r);
    };
    // V is in the mask but not in the value, so 16-bit loads and stores clear it; C is kept.
    auto nz16 = [&](uint16_t r) { Flags(N | Z | V, uint8_t((r & 0x8000 ? N : 0) | (r ? 0 : Z))); };
    const unsigned carry = Flag(C);
    if (name == "ABA") {
      s.acca = add(s.acca, s.accb, 0);
    } else if (name == "SBA") {
      s.acca = sub(s.acca, s.accb, 0);
    } else if (name == "CBA") {
      sub(s.acca, s.accb, 0);
    } else if (base == "ADD" && last != ' ') {
      acc = add(acc, m8, 0);
    } else if (base == "ADC") {
      acc = add(acc, m8, carry);
    } else if (base == "SUB") {
      acc = sub(acc, m8, 0);
    } else if (base == "SBC") {
      acc = sub(acc, m8, carry);
    } else if (base == "CMP") {
      sub(acc, m8, 0);
    } else if (base == "AND") {
      acc = logic(acc & m8);
    } else if (base == "BIT") {
      logic(acc & m8);
    } else if (base == "EOR") {
      acc = logic(acc ^ m8);
    } else if (base == "ORA") {
      acc = logic(acc | m8);
    } else if (base == "LDA") {
      acc = logic(m8);
    } else if (base == "STA") {
      // The call to logic sets N and Z from the stored byte and clears V, then hands the byte to
      // Write.
      Write(ea, logic(acc));
    } else if (name == "LDX" || name == "LDS") {
      (name == "LDX" ? s.ix : s.sp) = uint16_t(m16);
      nz16(uint16_t(m16));
    } else if (name == "STX" || name == "STS") {
      const uint16_t v = name == "STX" ? s.ix : s.sp;
      Write(ea, uint8_t(v >> 8));
      Write(uint16_t(ea + 1), uint8_t(v));
      nz16(v);
    } else if (name == "CPX") {
      const uint16_t r = uint16_t(s.ix - m16);
      const int sr = int16_t(s.ix) - int16_t(m16);
      Flags(N | Z | V,
            uint8_t((r & 0x8000 ? N : 0) | (r ? 0 : Z) | (sr < -32768 || sr > 32767 ? V : 0)));
    } else if (name == "INX" || name == "DEX") {
      s.ix = uint16_t(s.ix + (name == "INX" ? 1 : -1));
      // Z alone follows the index register. The stack pointer steps INS and DES below touch no
      // flag.
      Flags(Z, s.ix ? 0 : Z);
    } else if (name == "INS") {
      ++s.sp;
    } else if (name == "DES") {
      --s.sp;
    } else if (name == "TSX") {
      // The stack pointer is one below the last pushed byte, so the added 1 makes X point at that
      // byte. TXS subtracts it again.
      s.ix = uint16_t(s.sp + 1);
    } else if (name == "TXS") {
      s.sp = uint16_t(s.ix - 1);
    } else if (name == "TAB") {
      s.accb = logic(s.acca);
    } else if (name == "TBA") {
      s.acca = logic(s.accb);
    } else if (name == "TAP") {
      s.ccr = s.acca;
    } else if (name == "TPA") {
      // Bits 7 and 6 read as ones whatever the CCR holds.
      s.acca = uint8_t(s.ccr | 0xC0);
    } else if (name == "DAA") {
      // With 0x9F and H and C clear, lo is 15, so 0x06 is added; hi is 9, which passes 8 while lo
      // passes 9, so 0x60 is added too. The second test foresees the carry that the low correction
      // sends into the high digit.
      const unsigned a = s.acca, lo = a & 15, hi = a >> 4;
      const unsigned fix =
          ((Flag(H) || lo > 9) ? 0x06 : 0) | ((Flag(C) || hi > 9 || (hi > 8 && lo > 9)) ? 0x60 : 0);
      s.acca = uint8_t(a + fix);
      // C is set whenever 0x60 was added. A carry that was already set forces that addition, so
      // DAA cannot clear it. H and V are left alone.
      Flags(N | Z | C, uint8_t(Nz(s.acca) | (fix & 0x60 ? C : 0)));
    } else if (name == "CLC" || name == "SEC" || name == "CLV" || name == "SEV" || name == "CLI" ||
               name == "SEI") {
      // The third letter names the flag and the first tells whether to set or clear it.
      const uint8_t f = name[2] == 'C' ? C : name[2] == 'V' ? V : kM6800FlagI;
      Flags(f, name[0] == 'S' ? f : 0);
    } else if (name == "NOP") {
    } else if (name == "JMP") {
      s.pc = ea;
    } else if (name == "JSR") {
      Push(uint8_t(s.pc));
      Push(uint8_t(s.pc >> 8));
      s.pc = ea;
    } else if (name == "RTS") {
      // The high byte needs its own statement, because the two sides of | have no fixed order of
      // evaluation and each Pull moves SP.
      const uint8_t hi = Pull();
      s.pc = uint16_t(hi << 8 | Pull());
    } else if (name == "RTI") {
      // Seven bytes come back in this order: CCR, ACCB, ACCA, then X and PC, each with its high
      // byte first.
      s.ccr = Pull();
      s.accb = Pull();
      s.acca = Pull();
      uint8_t hi = Pull();
      s.ix = uint16_t(hi << 8 | Pull());
      hi = Pull();
      s.pc = uint16_t(hi << 8 | Pull());
    } else if (base == "PSH") {
      Push(acc);
    } else if (base == "PUL") {
      acc = Pull();
    } else {
      // Read-modify-write on an accumulator (…A, …B) or on memory.
      const bool onMemory = last == ' ';
      const unsigned v = onMemory ? mem[ea] : acc;
      unsigned r = 0;
      int newC = -1;  // -1: C unchanged
      uint8_t vFlag = 0;
      if (base == "CLR") {
        r = 0;
        newC = 0;
      } else if (base == "COM") {
        r = ~v & 0xFF;
        newC = 1;
      } else if (base == "NEG") {
        r = (0u - v) & 0xFF;
        // The result is 0x80 only when the operand was 0x80, and 0 only when it was 0, so both
        // flags can be read from the result.
        vFlag = r == 0x80 ? V : 0;
        newC = r != 0;
      } else if (base == "INC") {
        r = (v + 1) & 0xFF;
        vFlag = v == 0x7F ? V : 0;
      } else if (base == "DEC") {
        r = (v - 1) & 0xFF;
        vFlag = v == 0x80 ? V : 0;
      } else if (base == "TST") {
        r = v;
        newC = 0;
      } else {
        // The comma joins both assignments into one statement, so each if governs the result and
        // the new carry together.
        if (base == "ASL") r = (v << 1) & 0xFF, newC = v >> 7;
        if (base == "ROL") r = ((v << 1) | carry) & 0xFF, newC = v >> 7;
        if (base == "ASR") r = (v >> 1) | (v & 0x80), newC = v & 1;
        if (base == "LSR") r = v >> 1, newC = v & 1;
        if (base == "ROR") r = (v >> 1) | carry << 7, newC = v & 1;
        // Catches a mnemonic that no branch above handles, which would otherwise pass through as a
        // result of 0.
        EXPECT_TRUE(base == "ASL" || base == "ROL" || base == "ASR" || base == "LSR" ||
                    base == "ROR")
            << name;
        vFlag = ((r >> 7) ^ unsigned(newC)) ? V : 0;
      }
      // A newC of -1 leaves C out of the mask, so INC and DEC keep it; 0 clears it and 1 sets it.
      Flags(uint8_t(N | Z | V | (newC >= 0 ? C : 0)), uint8_t(Nz(r) | vFlag | (newC > 0 ? C : 0)));
      if (!onMemory) {
        acc = uint8_t(r);
      } else if (base != "TST") {
        Write(ea, uint8_t(r));
      }
    }
    return true;
  }
};

// Random code (mostly defined opcodes, now and then any byte) from random
// registers, stepped
// by the executor and by the reference side by side: the same registers,
// the same bytes written, noted in the undo record with their old values.
TEST(M6800Reference, RandomCodeMatchesThePlainInterpreter) {
  std::mt19937 random(1977);
  std::vector<uint8_t> running;  // the opcodes that do not stop
  for (int op = 0; op < 256; ++op) {
    // WAI (3E) and SWI (3F) are left out along with the undefined codes, since each would end a
    // program. They can still turn up through the random bytes.
    if (kM6800ExecTable.rows[op].mnemonic[0] != 0 && op != 0x3F && op != 0x3E) {
      running.push_back(uint8_t(op));
    }
  }
  int failures = 0;
  int executed = 0;
  for (int program = 0; program < 300 && failures == 0; ++program) {
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
    static uint8_t refMemory[kMemorySize];
    for (int a = 0; a < kMemorySize; ++a) {
      // About one byte in 64 may take any value. The rest are opcodes that run, and the same bytes
      // also serve as operands and data.
      m.At(uint16_t(a)) =
          random() % 64 == 0 ? uint8_t(random()) : running[random() % running.size()];
    }
    // The copy is made after the fill and before the first step, so both sides start from the same
    // image and then change only their own.
    std::memcpy(refMemory, m.core.Memory(), kMemorySize);
    M6800State& s = M6800Of(m.core);
    s = {uint8_t(random()),  uint16_t(random()), uint16_t(random()),
         uint16_t(random()), uint8_t(random()),  uint8_t(random())};
    ReferenceM6800 ref;
    ref.s = s;
    ref.mem = refMemory;
    for (int step = 0; step < 400; ++step) {
      // The old registers and the opcode are taken before either side runs, since the code may
      // overwrite itself and PC will have moved.
      const M6800State before = s;
      const uint8_t opcode = m.At(s.pc);
      const bool runs = ref.Step();
      // Cleared before each step so that a value seen afterwards comes from this instruction.
      m.core.abortState = 0;
      StepM6800(m.core);
      if (!runs) {
        // On a stopping instruction the executor must report state 1 and leave the registers as
        // they were. The program then ends.
        if (m.core.abortState != 1 || !(s == before)) ++failures;
        break;
      }
      ++executed;
      const M6800UndoRecord& rec = NewestUndoRecordM6800(m.core.undo);
      bool same = s == ref.s && m.core.abortState == 0 && rec.writeCount == ref.writes;
      // Writes are compared in order: address, old byte, and the byte now in memory on both sides.
      for (int w = 0; same && w < ref.writes; ++w) {
        const uint16_t at = w == 0 ? rec.address1 : rec.address2;
        const uint8_t old = w == 0 ? rec.oldByte1 : rec.oldByte2;
        same = at == ref.written[w] && old == ref.old[w] && m.At(at) == refMemory[at];
      }
      if (!same && ++failures <= 10) {
        ADD_FAILURE() << "opcode " << std::hex << int(opcode) << " at " << before.pc << ": PC "
                      << s.pc << "/" << ref.s.pc << " A " << int(s.acca) << "/" << int(ref.s.acca)
                      << " B " << int(s.accb) << "/" << int(ref.s.accb) << " X " << s.ix << "/"
                      << ref.s.ix << " SP " << s.sp << "/" << ref.s.sp << " CCR " << int(s.ccr)
                      << "/" << int(ref.s.ccr) << " writes " << int(rec.writeCount) << "/"
                      << ref.writes;
        break;
      }
    }
    // The comparison of whole images finds a stray write that the undo record failed to mention.
    EXPECT_EQ(std::memcmp(refMemory, m.core.Memory(), kMemorySize), 0) << "program " << program;
  }
  EXPECT_EQ(failures, 0);
  // Programs can stop early on an undefined code, so this makes sure that enough instructions were
  // really compared. The upper limit is 300 * 400 = 120000.
  EXPECT_GT(executed, 10000);
}

}  // namespace
}  // namespace tz
