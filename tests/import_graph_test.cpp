// The program's folders form floors, and an #include may only reach down: a
// folder never imports from a folder on its own floor or above it, so there is
// no circle, and the processors are reached only through the registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. The screens (editor, asm, trace, help, check) share a floor and so
// never import one another; each processor's folder (every folder under
// targets/) sits above them, the registry above the processors, the application
// and the command line (and the web edition's entry) on top; the web edition's
// terminal is platform. The font loader and the build-time tool are programs
// of their own on the text set.
const std::map<std::string, int> kFloors = {
    {"text", 0},  {"platform", 1}, {"core", 2},  {"kit", 3},   {"editor", 4},
    {"asm", 4},   {"trace", 4},    {"help", 4},  {"check", 4}, {"targets", 6},
    {"app", 7},   {"cli", 8},      {"platform/web", 1},       {"web", 8},
    {"fontload", 1}, {"tools", 1},
};
constexpr int kProcessorFloor = 5;

fs::path SourceDir() {
  const char* dir = std::getenv("TEZGAH_SOURCE_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path(TEZGAH_SOURCE_DIR);
}

// Folders of sources outside the floors: the tests and the benchmarks, which
// may use any floor.
const std::set<std::string> kBeside = {"tests", "tests/support", "tests/fuzz", "bench"};

// The floor of a folder: its own entry, a processor's for a folder right under
// targets/, or -1 for a folder nobody placed.
int FloorOf(const std::string& folder) {
  const auto it = kFloors.find(folder);
  if (it != kFloors.end()) return it->second;
  if (folder.rfind("targets/", 0) == 0 && folder.find('/', 8) == std::string::npos) {
    return kProcessorFloor;
  }
  return -1;
}

bool IsSource(const fs::path& p) {
  return p.extension() == ".cpp" || p.extension() == ".h";
}

// Every folder of the tree holding C++ sources, relative to root, without build
// trees (they hold a CMakeCache.txt, or are the top-level build* and out
// folders the repository ignores), hidden folders and installed packages.
std::vector<std::string> SourceFolders(const fs::path& root) {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (!it->is_directory()) continue;
    const fs::path& dir = it->path();
    const std::string name = dir.filename().string();
    const bool ignoredTop = it.depth() == 0 && (name.rfind("build", 0) == 0 || name == "out");
    if (name.empty() || name[0] == '.' || name == "node_modules" || ignoredTop ||
        fs::exists(dir / "CMakeCache.txt")) {
      it.disable_recursion_pending();
      continue;
    }
    bool sources = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
      sources = sources || (entry.is_regular_file() && IsSource(entry.path()));
    }
    if (sources) out.push_back(fs::relative(dir, root).generic_string());
  }
  return out;
}

TEST(ImportGraph, EveryFolderOfSourcesHasAPlace) {
  const fs::path root = SourceDir();
  const std::vector<std::string> folders = SourceFolders(root);
  EXPECT_GT(folders.size(), 15u);
  for (const std::string& folder : folders) {
    EXPECT_TRUE(FloorOf(folder) >= 0 || kBeside.count(folder) != 0)
        << folder << " holds sources but has no floor: place it in kFloors or kBeside";
  }
}


TEST(ImportGraph, EveryIncludeReachesALowerFloor) {
  const fs::path root = SourceDir();
  const std::regex include("#include \"([^\"]+)/[^/\"]+\"");
  int files = 0;
  for (const std::string& folder : SourceFolders(root)) {
    const int floor = FloorOf(folder);
    if (floor < 0) continue;  // beside the floors, or told by the test above
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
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
        const int targetFloor = FloorOf(target);
        ASSERT_GE(targetFloor, 0) << entry.path() << " includes from unknown folder " << target;
        EXPECT_LT(targetFloor, floor) << folder << " may not import from " << target << ": "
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
