// Values that do not fit their field, marks with no number after them and a
// mnemonic typed in the operand field are errors in every assembler, each
// once; the limits themselves assemble to their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch_source.h"
#include "core/compile.h"
#include "core/core.h"
#include "core/errors.h"
#include "targets/registry.h"
#include "tests/support/source_lines.h"
#include "text/convert.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// One source line for one processor and what must come of it. An empty errors list means the line
// must assemble without complaint, and bytes are then compared for the M6800 and the Z80. Rows for
// the example processor leave bytes empty, so they check acceptance alone.
struct Case {
  int cpu;
  std::string mnemonic;
  std::string operand;
  std::vector<int> errors;   // on the line, in the order found
  std::vector<int> bytes{};  // when it assembles (machine-code processors)
};

// The line under test is line 1, after the start label; an equate the cases
// may use comes after it.
void Compile(Core& core, const Case& c) {
  // Attaching makes the example processor the target of a fresh core, so the processor of the case
  // is set after it.
  AttachProcessors(core);
  core.targetCpu = static_cast<int16_t>(c.cpu);
  const bool example = c.cpu == kCpuExample;
  const std::string text =
      SourceLine("BASLA", Utf8ToCp857(example ? "GEÇ" : "NOP")) + "\n" +
      SourceLine("", Utf8ToCp857(c.mnemonic), c.operand) + "\n" +
      SourceLine("BUYUK", Utf8ToCp857(example ? "EŞT" : "EQU"), c.cpu == kCpuZ80 ? "1234H" : "$1234") +
      "\n";
  FillSourceTextFromBytes(core.text, text);
  CompileSource(core);
}

// Keeps the order in which the errors were recorded and keeps repeats, so a fault reported twice
// gives two codes and fails the comparison with a single expected one.
std::vector<int> ErrorsOnLine(const Core& core, int line) {
  std::vector<int> codes;
  for (int i = 0; i < core.errors.count; ++i) {
    if (core.errors.records[i].line == line) codes.push_back(core.errors.records[i].code);
  }
  return codes;
}

// Reads the emitted code back from the core's memory at the address noted for the line. The mask
// wraps at 64K: two bytes from FFFF hex are read at FFFF and 0000.
std::vector<int> BytesOfLine(Core& core, int line) {
  const LineCode& c = core.lineCode.lines[line];
  std::vector<int> bytes;
  for (int j = 0; j < c.count; ++j) bytes.push_back(core.Memory()[(c.address + j) & 0xFFFF]);
  return bytes;
}

TEST(RangeErrors, EachFaultIsOneErrorAndTheLimitsAssemble) {
  const int M = kCpuM6800, Z = kCpuZ80, E = kCpuExample;
  // A one-byte value may be signed or unsigned, so -128 to 255 fits: #-128 becomes 80 hex and #255
  // becomes FF, while -129 and 256 fail. Two bytes take -32768 to 65535 in the same way. Index
  // displacements are narrower: 0 to 255 on the M6800, -128 to 127 on the Z80.
  const Case cases[] = {
      // M6800: one byte, two bytes, the index displacement, a missing number.
      {M, "LDAA", "#-128", {}, {0x86, 0x80}},
      {M, "LDAA", "#255", {}, {0x86, 0xFF}},
      {M, "LDAA", "#256", {kErrValueNot8Bit}},
      {M, "LDAA", "#-129", {kErrValueNot8Bit}},
      {M, "LDAB", "#$123", {kErrValueNot8Bit}},
      {M, "LDAA", "#BUYUK", {kErrValueNot8Bit}},  // a symbol known only later
      {M, "LDX", "#65535", {}, {0xCE, 0xFF, 0xFF}},
      {M, "LDX", "#-32768", {}, {0xCE, 0x80, 0x00}},
      {M, "LDX", "#65536", {kErrValueNot16Bit}},
      {M, "LDAA", "$10000", {kErrValueNot16Bit}},
      {M, "JMP", "70000", {kErrValueNot16Bit}},
      {M, "BRA", "65537", {kErrValueNot16Bit}},  // not a branch to 1
      {M, "LDAA", "255,X", {}, {0xA6, 0xFF}},
      {M, "LDAA", "0,X", {}, {0xA6, 0x00}},
      {M, "LDAA", "256,X", {kErrDisplacementRange}},
      {M, "LDAA", "-1,X", {kErrDisplacementRange}},
      {M, "FCB", "255", {}, {0xFF}},
      {M, "FCB", "300", {kErrValueNot8Bit}},
      {M, "FDB", "65535", {}, {0xFF, 0xFF}},
      {M, "FDB", "65536", {kErrValueNot16Bit}},
      {M, "ORG", "$10000", {kErrValueNot16Bit}},
      {M, "LDAA", "#", {kErrNumberMissing}},
      {M, "LDAA", "$", {kErrNumberMissing}},
      {M, "LDAA", "#%", {kErrNumberMissing}},
      {M, "LDAA", "#1+", {kErrNumberMissing}},
      {M, "", "ADDA", {kErrWrongColumn}},
      {M, "", "SWI", {kErrWrongColumn}},
      // Z80.
      {Z, "LD", "A,-128", {}, {0x3E, 0x80}},
      {Z, "LD", "A,255", {}, {0x3E, 0xFF}},
      {Z, "LD", "A,300", {kErrValueNot8Bit}},
      {Z, "LD", "A,-129", {kErrValueNot8Bit}},
      {Z, "LD", "HL,65535", {}, {0x21, 0xFF, 0xFF}},
      {Z, "LD", "HL,10000H", {kErrValueNot16Bit}},
      {Z, "LD", "A,(IX+127)", {}, {0xDD, 0x7E, 0x7F}},
      {Z, "LD", "A,(IX-128)", {}, {0xDD, 0x7E, 0x80}},
      {Z, "LD", "A,(IX+200)", {kErrDisplacementRange}},
      {Z, "LD", "A,(IY-129)", {kErrDisplacementRange}},
      {Z, "LD", "(IX+127),255", {}, {0xDD, 0x36, 0x7F, 0xFF}},
      {Z, "LD", "(IX+128),1", {kErrDisplacementRange}},
      {Z, "LD", "(IX+1),256", {kErrValueNot8Bit}},
      {Z, "BIT", "7,(IX-128)", {}, {0xDD, 0xCB, 0x80, 0x7E}},
      {Z, "BIT", "7,(IX+130)", {kErrDisplacementRange}},
      {Z, "OUT", "(256),A", {kErrValueNot8Bit}},
      {Z, "JR", "65538", {kErrValueNot16Bit}},
      {Z, "DEFB", "-128", {}, {0x80}},
      {Z, "DEFB", "256", {kErrValueNot8Bit}},
      {Z, "DEFW", "65535", {}, {0xFF, 0xFF}},
      {Z, "DEFW", "65536", {kErrValueNot16Bit}},
      {Z, "LD", "A,BUYUK", {kErrValueNot8Bit}},
      {Z, "RST", "10038H", {35}},  // no RST row, not RST 38H
      {Z, "", "HALT", {kErrWrongColumn}},
      // The example processor: the width of the register, addresses of 16 bits.
      {E, "YÜK", "A, 255", {}},
      {E, "YÜK", "A, -128", {}},
      {E, "YÜK", "A, 300", {kErrValueNot8Bit}},
      {E, "YÜK", "B, -129", {kErrValueNot8Bit}},
      {E, "TOP", "A, $1FF", {kErrValueNot8Bit}},
      {E, "YÜK", "AB, 65535", {}},
      {E, "YÜK", "SK, -32768", {}},
      {E, "YÜK", "SK, 65536", {kErrValueNot16Bit}},
      {E, "YÜK", "A, <$FFFF>", {}},
      {E, "YÜK", "A, <$10000>", {kErrValueNot16Bit}},
      {E, "YÜK", "A, $", {kErrNumberMissing}},
      {E, "YÜK", "A, -", {kErrNumberMissing}},
      {E, "YÜK", "A, <%>", {kErrNumberMissing}},
      {E, "", "SON", {kErrWrongColumn}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mnemonic + " " + c.operand + " (processor " + std::to_string(c.cpu) + ")");
    // A new core per case keeps errors and memory of one row out of the next.
    Core core;
    Compile(core, c);
    // Comparing whole lists also fails on an extra error, not just on a missing one.
    EXPECT_EQ(ErrorsOnLine(core, 1), c.errors);
    if (c.errors.empty() && c.cpu != kCpuExample) {
      EXPECT_EQ(BytesOfLine(core, 1), c.bytes);
    }
  }
}

// The limit holds for equates too: 65536 is one past FFFF hex and is refused, while -32768 still
// fits. Decimal operands let the same text serve the three processors.
TEST(RangeErrors, AnEquateOutsideSixteenBits) {
  for (int cpu : {kCpuM6800, kCpuZ80, kCpuExample}) {
    SCOPED_TRACE(cpu);
    Core core;
    AttachProcessors(core);
    core.targetCpu = static_cast<int16_t>(cpu);
    const std::string equ = Utf8ToCp857(cpu == kCpuExample ? "EŞT" : "EQU");
    FillSourceTextFromBytes(core.text, SourceLine("BUYUK", equ, "65536") + "\n" +
                                           SourceLine("EKSI", equ, "-32768") + "\n" +
                                           SourceLine("BASLA", equ, "0") + "\n");
    CompileSource(core);
    EXPECT_EQ(ErrorsOnLine(core, 0), std::vector<int>{kErrValueNot16Bit});
    EXPECT_EQ(core.errors.count, 1);
  }
}

}  // namespace
}  // namespace tz
