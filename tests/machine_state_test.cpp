/*
 * Exercises saving and loading of the M6800 machine image, and the plain binary loader, against
 * real files on disk. A fixture gives each test its own directory, and most tests write a file
 * there, run one call on a machine and then compare memory, registers, the returned result and the
 * recorded messages. Tests that load often open an undo record first, so that an emptied history
 * shows that a load took place and a kept one that it was refused before changing the machine.
 */
#include "core/machine_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/m6800_test_support.h"
#include "tests/support/test_files.h"
#include "core/undo.h"
#include "targets/m6800/m6800_cpu.h"
#include "targets/m6800/m6800_run.h"
#include "targets/m6800/m6800_machine_state.h"
#include "targets/m6800/m6800_undo.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

class MachineStateFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestDirectory("tezgah_state_"); }
  // Runs even after a failed ASSERT has left the test body early, so no directory is left behind
  // by a failing test.
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // Opening for output truncates, so the tests that loop over cases can reuse one file name
    // without bytes of a longer earlier case remaining.
    std::ofstream out(PathOf(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> ReadBytes(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    // The stream iterators take raw bytes and skip no whitespace. A file that cannot be opened
    // gives an empty vector, which the callers' size or content checks then catch.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The seed fixes the memory contents, so a failure can be repeated. The registers get set values
  // whose bytes all differ, so that a swapped register or a swapped byte order shows.
  static void FillRandom(M6800Machine& m, uint32_t seed) {
    std::mt19937 random(seed);
    for (int a = 0; a < kMemorySize; ++a)
      m.At(static_cast<uint16_t>(a)) = static_cast<uint8_t>(random());
    M6800Of(m.core).acca = 0x11;
    M6800Of(m.core).accb = 0x22;
    M6800Of(m.core).pc = 0x4012;
    M6800Of(m.core).sp = 0x5FFD;
    M6800Of(m.core).ix = 0xABCD;
    M6800Of(m.core).ccr = 0xE5;
  }

  fs::path dir_;
};

TEST_F(MachineStateFiles, SaveWritesTheLayoutByteForByte) {
  M6800Machine m;
  FillRandom(m, 7);
  ASSERT_EQ(SaveMachineStateM6800(m.core, PathOf("a.bin")), FileResult::kOk);
  const std::vector<uint8_t> file = ReadBytes("a.bin");
  // Has to be an ASSERT: the comparisons below step through the file by fixed offsets and would
  // run past the end of a shorter one.
  ASSERT_EQ(file.size(), kM6800MachineImageBytes);
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + 0x7FFF, m.core.Memory()));
  // The image leaves out the byte at 0x7FFF: 32767 bytes from address 0 are followed directly by
  // the 32768 bytes from 0x8000 up, 65535 in all. From file offset 0x7FFF on, an address is
  // therefore one higher than its offset.
  EXPECT_TRUE(std::equal(file.begin() + 0x7FFF, file.begin() + 65535, m.core.Memory() + 0x8000));
  const std::vector<uint8_t> registers(file.begin() + 65535, file.end());
  // Nine bytes in the order acca, accb, pc, sp, ix, ccr, with words low byte first: pc 0x4012 is
  // stored as 12 40.
  EXPECT_EQ(registers,
            (std::vector<uint8_t>{0x11, 0x22, 0x12, 0x40, 0xFD, 0x5F, 0xCD, 0xAB, 0xE5}));
  EXPECT_TRUE(m.hooks.messages.empty());
}

TEST_F(MachineStateFiles, RoundTripKeepsTheByteAt7FFF) {
  M6800Machine saved;
  FillRandom(saved, 11);
  ASSERT_EQ(SaveMachineStateM6800(saved.core, PathOf("s.bin")), FileResult::kOk);

  M6800Machine loaded;
  OpenUndoHistory(loaded.core.undo, sizeof(M6800UndoRecord));
  loaded.core.undo.ring.Open();
  // Inverting all bits makes this byte differ from the saved machine's, whatever the seed gave, so
  // a load that wrote to 0x7FFF could not pass unnoticed.
  loaded.At(0x7FFF) = static_cast<uint8_t>(saved.At(0x7FFF) ^ 0xFF);
  const uint8_t keep = loaded.At(0x7FFF);
  ASSERT_EQ(LoadMachineStateM6800(loaded.core, PathOf("s.bin")), FileResult::kOk);
  EXPECT_EQ(M6800Of(loaded.core), M6800Of(saved.core));
  for (int a = 0; a < kMemorySize; ++a) {
    if (a == 0x7FFF) continue;
    ASSERT_EQ(loaded.At(static_cast<uint16_t>(a)), saved.At(static_cast<uint16_t>(a))) << a;
  }
  EXPECT_EQ(loaded.At(0x7FFF), keep);
  EXPECT_TRUE(loaded.core.undo.Empty());
}

TEST_F(MachineStateFiles, ALongerFileIsReadUpToItsLayout) {
  M6800Machine saved;
  FillRandom(saved, 3);
  ASSERT_EQ(SaveMachineStateM6800(saved.core, PathOf("s.bin")), FileResult::kOk);
  std::vector<uint8_t> bytes = ReadBytes("s.bin");
  bytes.insert(bytes.end(), 100, 0x77);
  WriteBytes("long.bin", bytes);
  M6800Machine loaded;
  EXPECT_EQ(LoadMachineStateM6800(loaded.core, PathOf("long.bin")), FileResult::kOk);
  EXPECT_EQ(M6800Of(loaded.core), M6800Of(saved.core));
}

// A short file loads what it has, part by part, and says so.
TEST_F(MachineStateFiles, TruncatedFiles) {
  struct Case {
    size_t length;
    int memoryBytesBelow7FFF;
    bool accaLoaded, pcLoaded, ccrLoaded;
  };
  // The lengths sit at the edges of the parts. 65535 holds all the memory and no register, and
  // 65536 adds acca. 65538 ends after the low byte of pc, which must then stay wholly unchanged;
  // 65539 completes it. 65543 is one byte short of the full image, so only ccr is missing.
  const Case cases[] = {
      {0, 0, false, false, false},          {100, 100, false, false, false},
      {65535, 0x7FFF, false, false, false}, {65536, 0x7FFF, true, false, false},
      {65538, 0x7FFF, true, false, false},  {65539, 0x7FFF, true, true, false},
      {65543, 0x7FFF, true, true, false},
  };
  M6800Machine source;
  FillRandom(source, 5);
  ASSERT_EQ(SaveMachineStateM6800(source.core, PathOf("full.bin")), FileResult::kOk);
  const std::vector<uint8_t> full = ReadBytes("full.bin");
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    // Lengths must stay below the full image size: the copy would otherwise pass its end, and a
    // complete file would not give the read failure expected below.
    WriteBytes("short.bin", std::vector<uint8_t>(full.begin(), full.begin() + c.length));
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
    m.core.undo.ring.Open();
    const M6800State before = M6800Of(m.core);
    EXPECT_EQ(LoadMachineStateM6800(m.core, PathOf("short.bin")), FileResult::kReadFailed);
    ASSERT_EQ(m.hooks.messages, (std::vector<std::string>{"Dosyadan okuyamıyorum!"}));
    EXPECT_TRUE(m.core.undo.Empty());
    for (int a = 0; a < 0x7FFF; ++a) {
      const uint8_t want = a < c.memoryBytesBelow7FFF ? source.At(static_cast<uint16_t>(a)) : 0;
      ASSERT_EQ(m.At(static_cast<uint16_t>(a)), want) << "address " << a;
    }
    EXPECT_EQ(M6800Of(m.core).acca, c.accaLoaded ? M6800Of(source.core).acca : before.acca);
    EXPECT_EQ(M6800Of(m.core).pc, c.pcLoaded ? M6800Of(source.core).pc : before.pc);
    EXPECT_EQ(M6800Of(m.core).ccr, c.ccrLoaded ? M6800Of(source.core).ccr : before.ccr);
  }
}

TEST_F(MachineStateFiles, FilesThatCannotBeOpenedOrWritten) {
  M6800Machine m;
  OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
  m.core.undo.ring.Open();
  M6800Of(m.core).pc = 0x1234;
  EXPECT_EQ(LoadMachineStateM6800(m.core, PathOf("missing.bin")), FileResult::kOpenFailed);
  EXPECT_EQ(M6800Of(m.core).pc, 0x1234);
  EXPECT_FALSE(m.core.undo.Empty()) << "nothing changes when the file cannot be opened";
  EXPECT_EQ(SaveMachineStateM6800(m.core, PathOf("no/such/dir/s.bin")), FileResult::kOpenFailed);
  EXPECT_EQ(LoadBinaryFile(m.core, PathOf("missing.bin"), 0x4000), FileResult::kOpenFailed);
  // One message for each of the three refused calls, two loads and one save, all with the same
  // text.
  EXPECT_EQ(m.hooks.messages, std::vector<std::string>(3, "Dosyayı açamadım!"));
  // A device is no file to save over.
  if (fs::exists("/dev/full")) {
    m.hooks.messages.clear();
    EXPECT_EQ(SaveMachineStateM6800(m.core, "/dev/full"), FileResult::kOpenFailed);
  }
}

// A save that fails part-way (here: a file-size limit) leaves the earlier file
// whole, asks the error handler, and says so.
TEST_F(MachineStateFiles, AFailedSaveKeepsTheEarlierFile) {
  M6800Machine m;
  const std::string path = PathOf("keep.bin");
  M6800Of(m.core).acca = 0x11;
  ASSERT_EQ(SaveMachineStateM6800(m.core, path), FileResult::kOk);
  const auto before = fs::file_size(path);
  M6800Of(m.core).acca = 0x22;
  int asked = 0;
  FileResult result = FileResult::kOk;
  // 1024 bytes is far less than the image of over 65000, so the save cannot finish. The handler
  // cancels, so it must be asked exactly once.
  WithFileSizeLimit(1024, [&] {
    result = SaveMachineStateM6800(m.core, path, [&](int, bool writing) {
      EXPECT_TRUE(writing);
      ++asked;
      return FileErrorChoice::kCancel;
    });
  });
  EXPECT_EQ(result, FileResult::kWriteFailed);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(m.hooks.messages.back(), "Dosyaya yazamıyorum!");
  EXPECT_EQ(fs::file_size(path), before);
  M6800Machine back;
  ASSERT_EQ(LoadMachineStateM6800(back.core, path), FileResult::kOk);
  // The size alone could not tell the two saves apart, since both images are equally long. acca
  // can: 0x11 belongs to the first save, 0x22 to the failed one.
  EXPECT_EQ(M6800Of(back.core).acca, 0x11);
}

// Only a regular file is loaded: a directory or a device cannot be opened,
// and a FIFO without a writer is refused at once instead of holding the
// program. Nothing changes, as for a file that is not there.
TEST_F(MachineStateFiles, OnlyRegularFilesAreLoaded) {
  const std::string fifo = PathOf("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir_.string(), fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    // A new machine for each path keeps the message count at two, one for each loader.
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
    m.core.undo.ring.Open();
    M6800Of(m.core).pc = 0x1234;
    EXPECT_EQ(LoadMachineStateM6800(m.core, path), FileResult::kOpenFailed);
    EXPECT_EQ(LoadBinaryFile(m.core, path, 0x4000), FileResult::kOpenFailed);
    EXPECT_EQ(m.hooks.messages, std::vector<std::string>(2, "Dosyayı açamadım!"));
    EXPECT_EQ(M6800Of(m.core).pc, 0x1234);
    EXPECT_FALSE(m.core.undo.Empty());
  }
  // Saving into a FIFO that nobody reads fails at once too.
  M6800Machine m;
  EXPECT_EQ(SaveMachineStateM6800(m.core, fifo), FileResult::kOpenFailed);
  EXPECT_EQ(m.hooks.messages, (std::vector<std::string>{"Dosyayı açamadım!"}));
}

// A regular file whose reads fail (this process's own memory image, which
// cannot be read at offset 0).
TEST_F(MachineStateFiles, ReadErrors) {
  const std::string unreadable = "/proc/self/mem";
  if (!fs::exists(unreadable)) GTEST_SKIP() << "no " << unreadable;
  M6800Machine m;
  EXPECT_EQ(LoadBinaryFile(m.core, unreadable, 0x4000), FileResult::kReadFailed);
  EXPECT_EQ(LoadMachineStateM6800(m.core, unreadable), FileResult::kReadFailed);
  // The two loaders word a read failure differently, so the order here follows the order of the
  // calls above.
  EXPECT_EQ(m.hooks.messages,
            (std::vector<std::string>{"Dosyayı okuyamadım", "Dosyadan okuyamıyorum!"}));
}

TEST_F(MachineStateFiles, BinaryLoadNeverReachesFFFE) {
  struct Case {
    uint16_t address;
    size_t fileBytes;
    size_t loaded;
  };
  // The last address written is 0xFFFD, so at most 0xFFFE minus the start address bytes fit: from
  // 0xFFF0 that is 14 of the 100. From 0xFFFE and 0xFFFF nothing fits, and the load still returns
  // kOk, as it does for every file cut short this way.
  const Case cases[] = {{0x4000, 10, 10}, {0xFFF0, 100, 14}, {0xFFFD, 5, 1},
                        {0xFFFE, 5, 0},   {0xFFFF, 5, 0},    {0x0000, 70000, 0xFFFE}};
  for (const Case& c : cases) {
    SCOPED_TRACE("address " + std::to_string(c.address));
    std::vector<uint8_t> bytes(c.fileBytes);
    // Neighbouring bytes differ, and the first byte beyond each limit is not zero, so a shifted
    // copy or one byte too many stands out against the zeroed memory.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 3 + 1);
    WriteBytes("b.bin", bytes);
    M6800Machine m;
    OpenUndoHistory(m.core.undo, sizeof(M6800UndoRecord));
    m.core.undo.ring.Open();
    M6800Of(m.core).pc = 0x2222;
    EXPECT_EQ(LoadBinaryFile(m.core, PathOf("b.bin"), c.address), FileResult::kOk);
    for (int a = 0; a < kMemorySize; ++a) {
      const size_t offset = static_cast<size_t>(a - c.address);
      // Below the start address the subtraction is negative and wraps to a huge offset; the first
      // test keeps such addresses out.
      const bool inside = a >= c.address && offset < c.loaded;
      ASSERT_EQ(m.At(static_cast<uint16_t>(a)), inside ? bytes[offset] : 0) << "address " << a;
    }
    EXPECT_EQ(M6800Of(m.core).pc, 0x2222);
    // The history is emptied even in the cases where not one byte was loaded, while pc above keeps
    // its value.
    EXPECT_TRUE(m.core.undo.Empty());
  }
}

}  // namespace
}  // namespace tz
