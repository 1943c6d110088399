// The M6800 assembler's opcode table: one row per mnemonic (row 0 the empty
// mnemonic field), sorted for bisection, with the opcode and length of each operand
// form. The assembler searches it; the executor's opcode map is derived from it.
#pragma once

#include <array>
#include <cstdint>

namespace tz {

// Operand forms, in the table's column order; the numbers are also the
// executor's addressing modes (a branch is mode 0, the memory-only
// instructions' direct column holds the extended opcode).
enum M6800Form : uint8_t {
  // Shared by immediates and relative branches, so the mode alone cannot tell LDAA (0x86) from BRA
  // (0x20). It usually means 2 bytes; the executor's table picks out CPX, LDS and LDX by opcode to
  // give them 3.
  kM6800Immediate = 0,
  // A true direct entry has length 2, such as 0x96 for LDAA. A length of 3 in this column marks a
  // borrowed extended opcode, as in CLR, whose direct and extended entries are both {0x7F, 3}.
  kM6800Direct = 1,
  // Entries here are either 2 bytes long or empty: branches and directives leave this column at
  // {0x00, 0}.
  kM6800Indexed = 2,
  kM6800Extended = 3,
  // Doubles as the filler mode for undefined bytes in kM6800OpcodeMap, so finding mode 4 there
  // does not prove that the opcode exists; check `defined` as well.
  kM6800Inherent = 4,
};
// Sizes the column array of a row and the executor's length-by-mode array, and both are indexed by
// form, so the enum values must stay 0 to 4 without gaps. A column added without filling in the
// rows would be zero, which reads as not allowed.
inline constexpr int kM6800FormCount = 5;

// Length codes besides 1, 2 and 3.
inline constexpr uint8_t kM6800NotAllowed = 0;  // with opcode 0: the form is not allowed
// A marker, not a byte count: a branch takes 2 bytes, which the executor's table gets from mode 0.
// It has to differ from the real lengths 1 to 3, and code that advances by `length` must translate
// it first.
inline constexpr uint8_t kM6800Branch = 9;      // relative branch: opcode and displacement

// Directive codes standing in the opcode place of the five directives.
inline constexpr uint8_t kM6800DataDirective = 0x1A;  // FCB (length 2), FDB (length 3)
// The same value as the opcode of ABA, so this code identifies EQU only together with a false
// isInstruction.
inline constexpr uint8_t kM6800EquDirective = 0x1B;
// The EQU, ORG and RMB rows pair their code with length 0. Length 0 therefore means "not allowed"
// only when the opcode is 0 too; {0x1C, 0} is a valid ORG entry.
inline constexpr uint8_t kM6800OrgDirective = 0x1C;
// Like EQU and ORG, accepted in the immediate, direct and extended columns and left empty in the
// indexed and inherent ones.
inline constexpr uint8_t kM6800RmbDirective = 0x1E;

// One cell of the table. The two values are read as a pair: {0x00, 0} is a missing form, {0x1B, 0}
// is EQU, and {0x1B, 1} is ABA.
struct M6800OpcodeEntry {
  // A machine opcode in instruction rows, a directive code in the directive rows. The same byte
  // may stand in several columns of a row, as 0x24 does for BCC.
  uint8_t opcode;
  // For instructions, the byte count 1 to 3 including the opcode, or one of the two special codes
  // above.
  uint8_t length;
};

// Rows must ascend by mnemonic, compared as unsigned bytes. The space sorts below the letters, so
// "ASL " comes before "ASLA". A misplaced or duplicate row fails the static_assert beside
// FindM6800Opcode.
struct M6800OpcodeRow {
  // Four characters with no terminating NUL, so string functions would read past the end; compare
  // or copy exactly four.
  char mnemonic[4];  // upper case, space padded
  // Indexed by M6800Form. LDAA reads 0x86, 0x96, 0xA6, 0xB6 and then an empty inherent cell; STAA
  // starts with an empty cell because it has no immediate form.
  M6800OpcodeEntry forms[kM6800FormCount];
  // Keeps directive codes out of the opcode map. Without it, the FCB and FDB entries, whose
  // lengths are not 0, would turn 0x1A into a defined opcode.
  bool isInstruction;  // false for row 0 and the directives
};

// Must match the rows below. Too small a number does not compile; too large a number adds
// zero-filled rows at the end, which sort below "WAI " and fail the sorting check.
inline constexpr int kM6800OpcodeRows = 113;

// clang-format off
inline constexpr std::array<M6800OpcodeRow, kM6800OpcodeRows> M6800OpcodeTable = {{
    {{' ', ' ', ' ', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}}, false},
    {{'A', 'B', 'A', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x1B, 1}}, true},
    {{'A', 'D', 'C', 'A'}, {{0x89, 2}, {0x99, 2}, {0xA9, 2}, {0xB9, 3}, {0x00, 0}}, true},
    {{'A', 'D', 'C', 'B'}, {{0xC9, 2}, {0xD9, 2}, {0xE9, 2}, {0xF9, 3}, {0x00, 0}}, true},
    {{'A', 'D', 'D', 'A'}, {{0x8B, 2}, {0x9B, 2}, {0xAB, 2}, {0xBB, 3}, {0x00, 0}}, true},
    {{'A', 'D', 'D', 'B'}, {{0xCB, 2}, {0xDB, 2}, {0xEB, 2}, {0xFB, 3}, {0x00, 0}}, true},
    {{'A', 'N', 'D', 'A'}, {{0x84, 2}, {0x94, 2}, {0xA4, 2}, {0xB4, 3}, {0x00, 0}}, true},
    {{'A', 'N', 'D', 'B'}, {{0xC4, 2}, {0xD4, 2}, {0xE4, 2}, {0xF4, 3}, {0x00, 0}}, true},
    {{'A', 'S', 'L', ' '}, {{0x00, 0}, {0x78, 3}, {0x68, 2}, {0x78, 3}, {0x00, 0}}, true},
    {{'A', 'S', 'L', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x48, 1}}, true},
    {{'A', 'S', 'L', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x58, 1}}, true},
    {{'A', 'S', 'R', ' '}, {{0x00, 0}, {0x77, 3}, {0x67, 2}, {0x77, 3}, {0x00, 0}}, true},
    {{'A', 'S', 'R', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x47, 1}}, true},
    {{'A', 'S', 'R', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x57, 1}}, true},
    {{'B', 'C', 'C', ' '}, {{0x24, 9}, {0x24, 9}, {0x00, 0}, {0x24, 9}, {0x00, 0}}, true},
    {{'B', 'C', 'S', ' '}, {{0x25, 9}, {0x25, 9}, {0x00, 0}, {0x25, 9}, {0x00, 0}}, true},
    {{'B', 'E', 'Q', ' '}, {{0x27, 9}, {0x27, 9}, {0x00, 0}, {0x27, 9}, {0x00, 0}}, true},
    {{'B', 'G', 'E', ' '}, {{0x2C, 9}, {0x2C, 9}, {0x00, 0}, {0x2C, 9}, {0x00, 0}}, true},
    {{'B', 'G', 'T', ' '}, {{0x2E, 9}, {0x2E, 9}, {0x00, 0}, {0x2E, 9}, {0x00, 0}}, true},
    {{'B', 'H', 'I', ' '}, {{0x22, 9}, {0x22, 9}, {0x00, 0}, {0x22, 9}, {0x00, 0}}, true},
    {{'B', 'I', 'T', 'A'}, {{0x85, 2}, {0x95, 2}, {0xA5, 2}, {0xB5, 3}, {0x00, 0}}, true},
    {{'B', 'I', 'T', 'B'}, {{0xC5, 2}, {0xD5, 2}, {0xE5, 2}, {0xF5, 3}, {0x00, 0}}, true},
    {{'B', 'L', 'E', ' '}, {{0x2F, 9}, {0x2F, 9}, {0x00, 0}, {0x2F, 9}, {0x00, 0}}, true},
    {{'B', 'L', 'S', ' '}, {{0x23, 9}, {0x23, 9}, {0x00, 0}, {0x23, 9}, {0x00, 0}}, true},
    {{'B', 'L', 'T', ' '}, {{0x2D, 9}, {0x2D, 9}, {0x00, 0}, {0x2D, 9}, {0x00, 0}}, true},
    {{'B', 'M', 'I', ' '}, {{0x2B, 9}, {0x2B, 9}, {0x00, 0}, {0x2B, 9}, {0x00, 0}}, true},
    {{'B', 'N', 'E', ' '}, {{0x26, 9}, {0x26, 9}, {0x00, 0}, {0x26, 9}, {0x00, 0}}, true},
    {{'B', 'P', 'L', ' '}, {{0x2A, 9}, {0x2A, 9}, {0x00, 0}, {0x2A, 9}, {0x00, 0}}, true},
    {{'B', 'R', 'A', ' '}, {{0x20, 9}, {0x20, 9}, {0x00, 0}, {0x20, 9}, {0x00, 0}}, true},
    {{'B', 'S', 'R', ' '}, {{0x8D, 9}, {0x8D, 9}, {0x00, 0}, {0x8D, 9}, {0x00, 0}}, true},
    {{'B', 'V', 'C', ' '}, {{0x28, 9}, {0x28, 9}, {0x00, 0}, {0x28, 9}, {0x00, 0}}, true},
    {{'B', 'V', 'S', ' '}, {{0x29, 9}, {0x29, 9}, {0x00, 0}, {0x29, 9}, {0x00, 0}}, true},
    {{'C', 'B', 'A', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x11, 1}}, true},
    {{'C', 'L', 'C', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x0C, 1}}, true},
    {{'C', 'L', 'I', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x0E, 1}}, true},
    {{'C', 'L', 'R', ' '}, {{0x00, 0}, {0x7F, 3}, {0x6F, 2}, {0x7F, 3}, {0x00, 0}}, true},
    {{'C', 'L', 'R', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x4F, 1}}, true},
    {{'C', 'L', 'R', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x5F, 1}}, true},
    {{'C', 'L', 'V', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x0A, 1}}, true},
    {{'C', 'M', 'P', 'A'}, {{0x81, 2}, {0x91, 2}, {0xA1, 2}, {0xB1, 3}, {0x00, 0}}, true},
    {{'C', 'M', 'P', 'B'}, {{0xC1, 2}, {0xD1, 2}, {0xE1, 2}, {0xF1, 3}, {0x00, 0}}, true},
    {{'C', 'O', 'M', ' '}, {{0x00, 0}, {0x73, 3}, {0x63, 2}, {0x73, 3}, {0x00, 0}}, true},
    {{'C', 'O', 'M', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x43, 1}}, true},
    {{'C', 'O', 'M', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x53, 1}}, true},
    {{'C', 'P', 'X', ' '}, {{0x8C, 3}, {0x9C, 2}, {0xAC, 2}, {0xBC, 3}, {0x00, 0}}, true},
    {{'D', 'A', 'A', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x19, 1}}, true},
    {{'D', 'E', 'C', ' '}, {{0x00, 0}, {0x7A, 3}, {0x6A, 2}, {0x7A, 3}, {0x00, 0}}, true},
    {{'D', 'E', 'C', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x4A, 1}}, true},
    {{'D', 'E', 'C', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x5A, 1}}, true},
    {{'D', 'E', 'S', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x34, 1}}, true},
    {{'D', 'E', 'X', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x09, 1}}, true},
    {{'E', 'O', 'R', 'A'}, {{0x88, 2}, {0x98, 2}, {0xA8, 2}, {0xB8, 3}, {0x00, 0}}, true},
    {{'E', 'O', 'R', 'B'}, {{0xC8, 2}, {0xD8, 2}, {0xE8, 2}, {0xF8, 3}, {0x00, 0}}, true},
    {{'E', 'Q', 'U', ' '}, {{0x1B, 0}, {0x1B, 0}, {0x00, 0}, {0x1B, 0}, {0x00, 0}}, false},
    {{'F', 'C', 'B', ' '}, {{0x1A, 2}, {0x1A, 2}, {0x00, 0}, {0x1A, 2}, {0x1A, 2}}, false},
    {{'F', 'D', 'B', ' '}, {{0x1A, 3}, {0x1A, 3}, {0x00, 0}, {0x1A, 3}, {0x1A, 3}}, false},
    {{'I', 'N', 'C', ' '}, {{0x00, 0}, {0x7C, 3}, {0x6C, 2}, {0x7C, 3}, {0x00, 0}}, true},
    {{'I', 'N', 'C', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x4C, 1}}, true},
    {{'I', 'N', 'C', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x5C, 1}}, true},
    {{'I', 'N', 'S', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x31, 1}}, true},
    {{'I', 'N', 'X', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x08, 1}}, true},
    {{'J', 'M', 'P', ' '}, {{0x00, 0}, {0x7E, 3}, {0x6E, 2}, {0x7E, 3}, {0x00, 0}}, true},
    {{'J', 'S', 'R', ' '}, {{0x00, 0}, {0xBD, 3}, {0xAD, 2}, {0xBD, 3}, {0x00, 0}}, true},
    {{'L', 'D', 'A', 'A'}, {{0x86, 2}, {0x96, 2}, {0xA6, 2}, {0xB6, 3}, {0x00, 0}}, true},
    {{'L', 'D', 'A', 'B'}, {{0xC6, 2}, {0xD6, 2}, {0xE6, 2}, {0xF6, 3}, {0x00, 0}}, true},
    {{'L', 'D', 'S', ' '}, {{0x8E, 3}, {0x9E, 2}, {0xAE, 2}, {0xBE, 3}, {0x00, 0}}, true},
    {{'L', 'D', 'X', ' '}, {{0xCE, 3}, {0xDE, 2}, {0xEE, 2}, {0xFE, 3}, {0x00, 0}}, true},
    {{'L', 'S', 'R', ' '}, {{0x00, 0}, {0x74, 3}, {0x64, 2}, {0x74, 3}, {0x00, 0}}, true},
    {{'L', 'S', 'R', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x44, 1}}, true},
    {{'L', 'S', 'R', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x54, 1}}, true},
    {{'N', 'E', 'G', ' '}, {{0x00, 0}, {0x70, 3}, {0x60, 2}, {0x70, 3}, {0x00, 0}}, true},
    {{'N', 'E', 'G', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x40, 1}}, true},
    {{'N', 'E', 'G', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x50, 1}}, true},
    {{'N', 'O', 'P', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x01, 1}}, true},
    {{'O', 'R', 'A', 'A'}, {{0x8A, 2}, {0x9A, 2}, {0xAA, 2}, {0xBA, 3}, {0x00, 0}}, true},
    {{'O', 'R', 'A', 'B'}, {{0xCA, 2}, {0xDA, 2}, {0xEA, 2}, {0xFA, 3}, {0x00, 0}}, true},
    {{'O', 'R', 'G', ' '}, {{0x1C, 0}, {0x1C, 0}, {0x00, 0}, {0x1C, 0}, {0x00, 0}}, false},
    {{'P', 'S', 'H', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x36, 1}}, true},
    {{'P', 'S', 'H', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x37, 1}}, true},
    {{'P', 'U', 'L', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x32, 1}}, true},
    {{'P', 'U', 'L', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x33, 1}}, true},
    {{'R', 'M', 'B', ' '}, {{0x1E, 0}, {0x1E, 0}, {0x00, 0}, {0x1E, 0}, {0x00, 0}}, false},
    {{'R', 'O', 'L', ' '}, {{0x00, 0}, {0x79, 3}, {0x69, 2}, {0x79, 3}, {0x00, 0}}, true},
    {{'R', 'O', 'L', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x49, 1}}, true},
    {{'R', 'O', 'L', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x59, 1}}, true},
    {{'R', 'O', 'R', ' '}, {{0x00, 0}, {0x76, 3}, {0x66, 2}, {0x76, 3}, {0x00, 0}}, true},
    {{'R', 'O', 'R', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x46, 1}}, true},
    {{'R', 'O', 'R', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x56, 1}}, true},
    {{'R', 'T', 'I', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x3B, 1}}, true},
    {{'R', 'T', 'S', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x39, 1}}, true},
    {{'S', 'B', 'A', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x10, 1}}, true},
    {{'S', 'B', 'C', 'A'}, {{0x82, 2}, {0x92, 2}, {0xA2, 2}, {0xB2, 3}, {0x00, 0}}, true},
    {{'S', 'B', 'C', 'B'}, {{0xC2, 2}, {0xD2, 2}, {0xE2, 2}, {0xF2, 3}, {0x00, 0}}, true},
    {{'S', 'E', 'C', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x0D, 1}}, true},
    {{'S', 'E', 'I', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x0F, 1}}, true},
    {{'S', 'E', 'V', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x0B, 1}}, true},
    {{'S', 'T', 'A', 'A'}, {{0x00, 0}, {0x97, 2}, {0xA7, 2}, {0xB7, 3}, {0x00, 0}}, true},
    {{'S', 'T', 'A', 'B'}, {{0x00, 0}, {0xD7, 2}, {0xE7, 2}, {0xF7, 3}, {0x00, 0}}, true},
    {{'S', 'T', 'S', ' '}, {{0x00, 0}, {0x9F, 2}, {0xAF, 2}, {0xBF, 3}, {0x00, 0}}, true},
    {{'S', 'T', 'X', ' '}, {{0x00, 0}, {0xDF, 2}, {0xEF, 2}, {0xFF, 3}, {0x00, 0}}, true},
    {{'S', 'U', 'B', 'A'}, {{0x80, 2}, {0x90, 2}, {0xA0, 2}, {0xB0, 3}, {0x00, 0}}, true},
    {{'S', 'U', 'B', 'B'}, {{0xC0, 2}, {0xD0, 2}, {0xE0, 2}, {0xF0, 3}, {0x00, 0}}, true},
    {{'S', 'W', 'I', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x3F, 1}}, true},
    {{'T', 'A', 'B', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x16, 1}}, true},
    {{'T', 'A', 'P', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x06, 1}}, true},
    {{'T', 'B', 'A', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x17, 1}}, true},
    {{'T', 'P', 'A', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x07, 1}}, true},
    {{'T', 'S', 'T', ' '}, {{0x00, 0}, {0x7D, 3}, {0x6D, 2}, {0x7D, 3}, {0x00, 0}}, true},
    {{'T', 'S', 'T', 'A'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x4D, 1}}, true},
    {{'T', 'S', 'T', 'B'}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x5D, 1}}, true},
    {{'T', 'S', 'X', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x30, 1}}, true},
    {{'T', 'X', 'S', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x35, 1}}, true},
    {{'W', 'A', 'I', ' '}, {{0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x3E, 1}}, true},
}};
// clang-format on

// Row of a 4-character mnemonic field (ASCII letters in either case), or -1.
// Row 0 is the empty field of four spaces.
int FindM6800Opcode(const char* field);

// One opcode byte of the instruction set, as the executor and the disassembler
// see it: mnemonic (at most 4 characters, NUL terminated; empty when the byte
// is undefined) and addressing mode.
struct M6800OpcodeInfo {
  // Holds the name without its padding, so "ABA " is stored as "ABA" and matches the executor's
  // routine names. The fifth byte leaves room for the NUL after a four-letter name.
  char mnemonic[5];
  // An M6800Form value. The executor uses it as an array index, so it must stay below
  // kM6800FormCount.
  uint8_t mode;
  // The reliable test for an existing opcode, since an undefined byte still carries a valid mode.
  bool defined;
};

// Every opcode byte described from the assembler's table: an instruction entry
// of the direct column with length 3 is the extended opcode (mode 3), a length
// 9 entry is a branch (mode 0); every other entry has its column's mode. Bytes
// no entry produces are undefined: empty mnemonic, mode 4.
constexpr std::array<M6800OpcodeInfo, 256> MakeM6800OpcodeMap() {
  std::array<M6800OpcodeInfo, 256> map{};
  // Needed although the array starts zeroed: a zero mode would make undefined bytes look like
  // immediates or branches instead of mode 4.
  for (auto& info : map) info = {{0, 0, 0, 0, 0}, kM6800Inherent, false};
  // Turns the table around, from mnemonic to opcodes into opcode to mnemonic. Bytes reached by no
  // cell keep the filler set above.
  for (const M6800OpcodeRow& row : M6800OpcodeTable) {
    if (!row.isInstruction) continue;
    for (int form = 0; form < kM6800FormCount; ++form) {
      const M6800OpcodeEntry e = row.forms[form];
      // Directives are already skipped, so length 0 here can only be an empty cell. Letting it
      // through would define byte 0x00 and name it after whichever row came last.
      if (e.length == kM6800NotAllowed) continue;
      uint8_t mode = static_cast<uint8_t>(form);
      // BCC holds {0x24, 9} in three columns. With the column as mode, the extended one would be
      // written last and leave mode 3, from which the executor would count 3 bytes instead of 2.
      if (e.length == kM6800Branch) {
        mode = kM6800Immediate;
      } else if (form == kM6800Direct && e.length == 3) {
        // For JSR, {0xBD, 3} in the direct column now gives mode 3, the same as its extended cell,
        // so the result does not depend on which column is visited last.
        mode = kM6800Extended;
      }
      // A byte found in several columns of a row is written again with identical contents. If two
      // mnemonics claimed one byte, the later row would silently replace the earlier.
      M6800OpcodeInfo& info = map[e.opcode];
      info.defined = true;
      info.mode = mode;
      // Restarts for each cell, so a repeated write begins again at the first character.
      int n = 0;
      for (char c : row.mnemonic) {
        // Skips the padding: "ABA " ends with n at 3, "LDAA" with n at 4.
        if (c != ' ') info.mnemonic[n++] = c;
      }
      // n is at most 4, the last index of the five-byte array.
      info.mnemonic[n] = 0;
    }
  }
  return map;
}

// Built at compile time, which lets the executor's table and the static_asserts use it as a
// constant. An 8-bit opcode can index it without a range check.
inline constexpr std::array<M6800OpcodeInfo, 256> kM6800OpcodeMap = MakeM6800OpcodeMap();

// Number of defined opcode bytes (197 for the 6800).
constexpr int CountM6800DefinedOpcodes() {
  // Counts bytes, not table cells, so BCC adds 1 despite its three entries. A static_assert holds
  // the total at 197; adding or removing an opcode in the table means changing that number too.
  int n = 0;
  for (const auto& info : kM6800OpcodeMap) n += info.defined ? 1 : 0;
  return n;
}

}  // namespace tz
