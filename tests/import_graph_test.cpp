// The program's folders form floors, and an #include may only reach down: a
// folder never imports from a folder on its own floor or above it, so there is
// no circle, and the processors are reached only through the registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Lowest first. The screens (editor, asm, trace, help, check) share a floor and so
// never import one another; each processor's folder sits above them, the
// registry above the processors, the application and the command line (and the
// web edition's entry) on top; the web edition's terminal is platform.
const std::map<std::string, int> kFloors = {
    {"text", 0},          {"platform", 1},   {"core", 2},         {"kit", 3},
    {"editor", 4},        {"asm", 4},        {"trace", 4},        {"help", 4},
    {"check", 4},
    {"targets/m6800", 5}, {"targets/z80", 5}, {"targets/example", 5}, {"targets", 6},
    {"app", 7},           {"cli", 8},        {"platform/web", 1}, {"web", 8},
};

fs::path SourceDir() {
  const char* dir = std::getenv("TEZGAH_SOURCE_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path(TEZGAH_SOURCE_DIR);
}

TEST(ImportGraph, EveryIncludeReachesALowerFloor) {
  const fs::path root = SourceDir();
  const std::regex include("#include \"([^\"]+)/[^/\"]+\"");
  int files = 0;
  for (const auto& [folder, floor] : kFloors) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        // A folder, and a part of a folder that fills in its interfaces (the
        // web edition's platform/web), use their own folder freely.
        if (target == folder || folder.rfind(target + "/", 0) == 0) continue;
        const auto it = kFloors.find(target);
        ASSERT_NE(it, kFloors.end()) << entry.path() << " includes from unknown folder " << target;
        EXPECT_LT(it->second, floor) << folder << " may not import from " << target << ": "
                                     << entry.path().filename() << ": " << line;
        if (floor >= 7 && target.rfind("targets", 0) == 0) {
          EXPECT_NE(line.find("targets/registry.h"), std::string::npos)
              << "above the registry, processors are reached through it: " << entry.path() << ": "
              << line;
        }
      }
    }
  }
  EXPECT_GT(files, 50);
}

}  // namespace
