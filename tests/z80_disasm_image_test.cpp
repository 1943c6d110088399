// The Z80's code-window lines and its machine-state file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/undo.h"
#include "targets/z80/z80_cpu.h"
#include "targets/z80/z80_disasm.h"
#include "targets/z80/z80_exec.h"
#include "targets/z80/z80_image.h"
#include "targets/z80/z80_undo.h"
#include "tests/m6800_test_support.h"
#include "tests/support/test_files.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// The line as shown: zero bytes are blank cells, trailing blanks dropped.
std::string Line(std::initializer_list<uint8_t> bytes, uint16_t at, uint16_t* next = nullptr) {
  // The buffer spans the whole 64K address space and the write index is 16 bits wide, so bytes
  // placed at FFFF run on at 0000: C3 00 at FFFF puts C3 in the last cell and 00 in the first.
  std::vector<uint8_t> memory(0x10000, 0);
  uint16_t a = at;
  for (uint8_t b : bytes) memory[a++] = b;
  char line[kZ80CodeLineWidth];
  const uint16_t n = FormatCodeLineZ80(memory.data(), at, line);
  if (next != nullptr) *next = n;
  // Built with an explicit length, because a zero byte is a blank cell here and would end a C
  // string early.
  std::string s(line, sizeof line);
  for (char& c : s)
    if (c == 0) c = ' ';
  // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
  // empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Relative jumps are shown as their target, counted from the following instruction: 20 80 at 4000
// gives 4002 - 80 = 3F82. Index displacements stay as the raw byte, so FE is shown as +FE.
TEST(Z80Disassembly, CodeWindowLines) {
  struct Case {
    std::initializer_list<uint8_t> bytes;
    uint16_t at;
    const char* line;
    uint16_t next;
  } cases[] = {
      {{0x18, 0xFE}, 0x0100, "0100  18 FE         JR   0100", 0x0102},
      {{0x10, 0x05}, 0x0200, "0200  10 05         DJNZ 0207", 0x0202},
      {{0x20, 0x80}, 0x4000, "4000  20 80         JR   NZ,3F82", 0x4002},
      {{0xDD, 0x36, 0x05, 0x07}, 0x4000, "4000  DD 36 05 07   LD   (IX+05),07", 0x4004},
      {{0xDD, 0x7E, 0xFE}, 0x4000, "4000  DD 7E FE      LD   A,(IX+FE)", 0x4003},
      {{0xFD, 0xCB, 0x02, 0x5E}, 0x4000, "4000  FD CB 02 5E   BIT  3,(IY+02)", 0x4004},
      {{0x21, 0x34, 0x12}, 0x4000, "4000  21 34 12      LD   HL,1234", 0x4003},
      {{0x3E, 0x0A}, 0x4000, "4000  3E 0A         LD   A,0A", 0x4002},
      {{0xED, 0x73, 0x00, 0x80}, 0x4000, "4000  ED 73 00 80   LD   (8000),SP", 0x4004},
      {{0xE9}, 0x4000, "4000  E9            JP   HL", 0x4001},
      {{0xFF}, 0x4000, "4000  FF            RST  38", 0x4001},
      // The chip's undocumented forms, marked with a *.
      {{0xED, 0x00}, 0x4000, "4000  ED 00         NOP*", 0x4002},
      {{0xCB, 0x30}, 0x4000, "4000  CB 30         SLL  B*", 0x4002},
      {{0xDD, 0x24}, 0x4000, "4000  DD 24         INC  IXH*", 0x4002},
      {{0xDD, 0xCB, 0x01, 0xC0}, 0x4000, "4000  DD CB 01 C0   SET  0,(IX+01),B*", 0x4004},
      // The bytes after FFFF come from 0000.
      {{0xC3, 0x00}, 0xFFFF, "FFFF  C3 00 00      JP   0000", 0x0002},
  };
  for (const Case& c : cases) {
    uint16_t next = 0;
    // The call fills next as well as returning the text, so it has to come before the check on
    // next.
    EXPECT_EQ(Line(c.bytes, c.at, &next), c.line);
    EXPECT_EQ(next, c.next) << c.line;
  }
}

class Z80ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDirectory("tezgah_z80_state_");
    // Messages sent through the core land in hooks, where the tests count and compare them.
    core.hooks = &hooks;
    OpenUndoHistory(core.undo, kZ80UndoRecordBytes);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  Core core;
  RecordingHooks hooks;
  // A reference into core, so core must be declared before it; assigning to s changes the
  // machine's own registers.
  Z80State& s = Z80Of(core);
  fs::path dir_;
};

TEST_F(Z80ImageFiles, SaveWritesTheLayoutAndLoadReadsItBack) {
  // 13 is odd, so the 256 bytes of a page all differ and data shifted by less than a page would
  // show.
  for (int a = 0; a < kMemorySize; ++a) core.Memory()[a] = static_cast<uint8_t>(a * 13 + 5);
  // The registers get distinct values, most with two different halves, so swapped fields or
  // swapped bytes cannot pass unseen.
  s.SetPc(0x4012);
  s.SetSp(0x5FFD);
  s.SetIx(0xABCD);
  s.SetIy(0x1357);
  s.SetIff1(1);
  s.SetIff2(0);
  s.SetAf(0x12C5);
  s.SetBc(0x3456);
  s.SetDe(0x789A);
  s.SetHl(0xBCDE);
  s.SetAltAf(0x0102);
  s.SetAltBc(0x0304);
  s.SetAltDe(0x0506);
  s.SetAltHl(0x0708);
  s.SetI(0x99);
  s.SetR(0x77);
  ASSERT_EQ(SaveZ80Image(core, PathOf("m.bin")), FileResult::kOk);
  const std::string bytes = FileContents(PathOf("m.bin"));
  ASSERT_EQ(bytes.size(), kZ80MachineImageBytes);
  EXPECT_EQ(bytes.substr(0, 0x10000),
            std::string(reinterpret_cast<const char*>(core.Memory()), 0x10000));
  const std::string registers = bytes.substr(0x10000);
  // Words are stored low byte first, so PC 4012 becomes 12 40. The order is PC, SP, IX, IY, IFF1,
  // IFF2, then AF, BC, DE, HL and their alternates, 26 bytes in all.
  const uint8_t want[] = {0x12, 0x40, 0xFD, 0x5F, 0xCD, 0xAB, 0x57, 0x13, 0x01, 0x00,
                          0xC5, 0x12, 0x56, 0x34, 0x9A, 0x78, 0xDE, 0xBC,
                          0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07};
  // The length is given because IFF2's zero byte would otherwise cut the string short.
  EXPECT_EQ(registers, std::string(reinterpret_cast<const char*>(want), sizeof want));

  // A copy rather than a reference, since the next line clears the live registers.
  const Z80State saved = s;
  s = Z80State{};
  s.SetI(0x42);
  std::fill(core.Memory(), core.Memory() + kMemorySize, 0);
  ASSERT_EQ(LoadZ80Image(core, PathOf("m.bin")), FileResult::kOk);
  Z80State want2 = saved;
  want2.SetI(0x42);  // I and R are not in the file
  want2.SetR(0);
  EXPECT_EQ(s, want2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(core.Memory()), 0x10000),
            bytes.substr(0, 0x10000));
  EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(Z80ImageFiles, AShortFileKeepsWhatWasReadAndEmptiesTheHistory) {
  std::string image(0x10000, '\x5A');
  image += std::string("\x34\x12\x78\x56\xBC", 5);  // PC, SP, half of IX
  {
    // The inner block closes the stream, so the bytes are on disk before the load opens the file.
    std::ofstream out(PathOf("short.bin"), std::ios::binary);
    out << image;
  }
  // Shows whether the lone BC byte gets in: taken as the low half, it would turn 1111 into 11BC.
  s.SetIx(0x1111);
  // INC A, stepped once so that the history holds a record; without it the later check for an
  // empty history would prove nothing.
  core.Memory()[0x4000] = 0x3C;
  s.SetPc(0x4000);
  StepZ80(core);
  ASSERT_FALSE(core.undo.Empty());
  EXPECT_EQ(LoadZ80Image(core, PathOf("short.bin")), FileResult::kReadFailed);
  // The complete words before the cut are kept: 34 12 replaces the PC that the step had moved on.
  EXPECT_EQ(s.pc(), 0x1234);
  EXPECT_EQ(s.sp(), 0x5678);
  EXPECT_EQ(s.ix(), 0x1111) << "a field cut short is not taken";
  EXPECT_EQ(core.Memory()[0xFFFF], 0x5A);
  // A record left from before the load would step back to values that do not belong to the loaded
  // memory.
  EXPECT_TRUE(core.undo.Empty());
  ASSERT_EQ(hooks.messages.size(), 1u);
  EXPECT_EQ(hooks.messages[0], "Dosyadan okuyamıyorum!");
}

TEST_F(Z80ImageFiles, FilesThatCannotBeOpened) {
  s.SetPc(0x4000);
  EXPECT_EQ(LoadZ80Image(core, PathOf("missing.bin")), FileResult::kOpenFailed);
  EXPECT_EQ(LoadZ80Image(core, dir_.string()), FileResult::kOpenFailed) << "a directory";
  // Saving does not create the missing parent folders.
  EXPECT_EQ(SaveZ80Image(core, PathOf("no/such/dir/m.bin")), FileResult::kOpenFailed);
  // A load that fails at opening leaves PC as it was, unlike the short file, which had already
  // replaced it.
  EXPECT_EQ(s.pc(), 0x4000);
  // One message for each failed call; the load and the save share the same text.
  ASSERT_EQ(hooks.messages.size(), 3u);
  EXPECT_EQ(hooks.messages[0], "Dosyayı açamadım!");
  EXPECT_EQ(hooks.messages[2], "Dosyayı açamadım!");
}

}  // namespace
}  // namespace tz
