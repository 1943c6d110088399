/*
 * Talks to the Linux virtual console through ioctl calls on its terminal and converts fonts
 * between the kernel's glyph layout and the packed one of ConsoleFont. OpenLinuxTextConsole opens
 * and checks the controlling terminal, then hands the descriptor to a LinuxTextConsole, which
 * serves the font and map calls until it is destroyed. A font being written is checked, padded to
 * 32 rows per glyph and passed to the kernel; one being read takes the reverse path.
 * RunningProgramDirectory stands apart and uses no console.
 */
#include "fontload/linux_console.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace tz {

namespace {

// The largest font a console takes: 512 glyphs of up to 64 x 32 pixels.
constexpr int kMaxGlyphs = 512;
constexpr int kMaxWidth = 64;
// The largest Unicode map the kernel's entry count can describe.
constexpr int kMaxMapEntries = 0xFFFF;

// Owns the descriptor it is given and closes it on destruction.
class LinuxTextConsole final : public FontConsole {
 public:
  explicit LinuxTextConsole(int fd) : fd_(fd) {}
  ~LinuxTextConsole() override { close(fd_); }
  // A copy would close the same descriptor a second time.
  LinuxTextConsole(const LinuxTextConsole&) = delete;
  LinuxTextConsole& operator=(const LinuxTextConsole&) = delete;

  bool ReadFont(ConsoleFont& font) override {
    // Room for the largest reply, 512 * 32 * 8 = 131,072 bytes, because the font's size is known
    // only after the call.
    std::vector<unsigned char> padded(static_cast<std::size_t>(kMaxGlyphs) * kKernelGlyphRows *
                                      (kMaxWidth / 8));
    console_font_op op{};
    op.op = KD_FONT_OP_GET;
    // On input these three fields give the limits of the buffer; the kernel replaces them with the
    // font's real measures.
    op.width = kMaxWidth;
    op.height = kKernelGlyphRows;
    op.charcount = kMaxGlyphs;
    op.data = padded.data();
    if (ioctl(fd_, KDFONTOP, &op) != 0 || op.charcount > kMaxGlyphs || op.width > kMaxWidth ||
        op.height > kKernelGlyphRows) {
      return false;
    }
    font = UnpadKernelGlyphs(padded.data(), static_cast<int>(op.charcount),
                             static_cast<int>(op.width), static_cast<int>(op.height));
    return true;
  }

  bool WriteFont(const ConsoleFont& font) override {
    if (font.charCount <= 0 || font.charCount > kMaxGlyphs || font.width <= 0 ||
        font.width > kMaxWidth || font.height <= 0 || font.height > kKernelGlyphRows) {
      return false;
    }
    const std::size_t glyphBytes = static_cast<std::size_t>(font.height) * ((font.width + 7) / 8);
    // The size must match exactly: 256 glyphs of 8 x 16 need 256 * 16 = 4,096 bytes.
    if (font.bits.size() != static_cast<std::size_t>(font.charCount) * glyphBytes) return false;
    std::vector<unsigned char> padded = PadGlyphsForKernel(font);
    console_font_op op{};
    op.op = KD_FONT_OP_SET;
    op.width = static_cast<unsigned>(font.width);
    op.height = static_cast<unsigned>(font.height);
    op.charcount = static_cast<unsigned>(font.charCount);
    op.data = padded.data();
    return ioctl(fd_, KDFONTOP, &op) == 0;
  }

  bool ReadUnicodeMap(UnicodeMap& map) override {
    std::vector<unipair> pairs(kMaxMapEntries);
    unimapdesc desc{};
    // Goes in as the capacity of pairs and comes back as the number of entries filled, which
    // bounds the loop below.
    desc.entry_ct = kMaxMapEntries;
    desc.entries = pairs.data();
    if (ioctl(fd_, GIO_UNIMAP, &desc) != 0) return false;
    map.clear();
    for (std::size_t i = 0; i < desc.entry_ct; ++i) {
      map.push_back({pairs[i].unicode, pairs[i].fontpos});
    }
    return true;
  }

  bool WriteUnicodeMap(const UnicodeMap& map) override {
    if (map.size() > kMaxMapEntries) return false;
    std::vector<unipair> pairs;
    for (const UnicodeMapEntry& e : map) {
      if (e.codePoint > 0xFFFF) return false;  // the console's map holds 16-bit code points
      pairs.push_back({static_cast<unsigned short>(e.codePoint), e.glyph});
    }
    unimapinit init{};
    // PIO_UNIMAP adds to the map that is there, so the old entries have to be cleared first.
    if (ioctl(fd_, PIO_UNIMAPCLR, &init) != 0) return false;
    unimapdesc desc{};
    // The size check at the top keeps this cast from losing bits.
    desc.entry_ct = static_cast<unsigned short>(pairs.size());
    desc.entries = pairs.data();
    return ioctl(fd_, PIO_UNIMAP, &desc) == 0;
  }

 private:
  int fd_;
};

}  // namespace

// The height must be at most 32, or a glyph would run into the next slot; WriteFont checks this
// first. With 8 x 16 glyphs, glyph 5 moves from byte 80 to byte 160, and its last 16 rows stay
// zero.
std::vector<unsigned char> PadGlyphsForKernel(const ConsoleFont& font) {
  const std::size_t pitch = static_cast<std::size_t>(font.width + 7) / 8;
  const std::size_t glyphBytes = static_cast<std::size_t>(font.height) * pitch;
  const std::size_t count = static_cast<std::size_t>(font.charCount);
  std::vector<unsigned char> padded(count * kKernelGlyphRows * pitch, 0);
  // Stops at the first glyph that bits does not hold completely; the slots from there on stay
  // blank.
  for (std::size_t g = 0; g < count && (g + 1) * glyphBytes <= font.bits.size(); ++g) {
    std::memcpy(&padded[g * kKernelGlyphRows * pitch], &font.bits[g * glyphBytes], glyphBytes);
  }
  return padded;
}

// The caller's buffer must hold charCount * 32 * pitch bytes, whatever the height.
ConsoleFont UnpadKernelGlyphs(const unsigned char* padded, int charCount, int width, int height) {
  ConsoleFont font{charCount, width, height, {}};
  const std::size_t pitch = static_cast<std::size_t>(width + 7) / 8;
  const std::size_t glyphBytes = static_cast<std::size_t>(height) * pitch;
  font.bits.resize(static_cast<std::size_t>(charCount) * glyphBytes);
  for (std::size_t g = 0; g < static_cast<std::size_t>(charCount); ++g) {
    std::memcpy(&font.bits[g * glyphBytes], &padded[g * kKernelGlyphRows * pitch], glyphBytes);
  }
  return font;
}

std::string RunningProgramDirectory() {
  std::error_code ec;
  // The link names the executable itself, so the result does not depend on the current directory
  // or on how the program was started.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
}

std::unique_ptr<FontConsole> OpenLinuxTextConsole() {
  // The controlling terminal only: never another console than the one the
  // user sits at.
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // A virtual console answers with its keyboard type; a terminal emulator's
  // pseudo-terminal or a serial line does not know the request.
  char keyboard = 0;
  int mode = 0;
  // Until the console object takes over the descriptor, a refusal has to close it here.
  if (ioctl(fd, KDGKBTYPE, &keyboard) != 0 || ioctl(fd, KDGETMODE, &mode) != 0 || mode != KD_TEXT) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<LinuxTextConsole>(fd);
}

}  // namespace tz
