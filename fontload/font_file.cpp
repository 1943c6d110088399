#include "fontload/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tz {

namespace {

// The start of a regular file into bits (the rest stays zero); false for
// anything else (a FIFO, a device, a directory: never waited for) and on a
// failing read.
bool ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& bits) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  size_t done = 0;
  while (ok && done < bits.size()) {
    const ssize_t n = read(fd, bits.data() + done, bits.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0) {
      break;  // a short file, not an error
    } else if (errno != EINTR) {
      ok = false;
    }
  }
  close(fd);
  return ok;
}

}  // namespace

std::optional<ConsoleFont> ReadFont16(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    ConsoleFont font{kFont16Chars, 8, kFont16Lines, std::vector<std::uint8_t>(kFont16Bytes, 0)};
    if (ReadRegularFile(path, font.bits)) return font;
  }
  return std::nullopt;
}

std::vector<std::string> Font16Candidates(const std::string& programDir,
                                          const std::string& buildDir,
                                          const std::string& buildDataDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths{kFont16FileName};
  if (programDir.empty()) return paths;
  paths.push_back((fs::path(programDir) / ".." / "share" / "tezgah" / kFont16FileName).string());
  std::error_code ec;
  if (!buildDir.empty() && fs::equivalent(programDir, buildDir, ec)) {
    paths.push_back((fs::path(buildDataDir) / kFont16FileName).string());
  }
  return paths;
}

}  // namespace tz
