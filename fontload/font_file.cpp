#include "fontload/font_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tz {

std::optional<ConsoleFont> ReadFont16(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) continue;
    ConsoleFont font{kFont16Chars, 8, kFont16Lines, std::vector<std::uint8_t>(kFont16Bytes, 0)};
    std::fread(font.bits.data(), 1, font.bits.size(), f);
    // A short read is a short file, not an error; a failing read (a directory,
    // an I/O error) makes the candidate unusable.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (!failed) return font;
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
