/*
 * Locates the program's own directory through /proc, builds candidate paths from it and probes
 * them in order until one exists.
 */
#include "platform/data_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace tz {

std::string ExecutableDirectory() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink writes no terminating zero, so the string is built from the returned length.
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For "/prog" the slash is at 0 and substr would give an empty string, which means unknown.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::vector<std::string> DataFileCandidates(const std::string& name, const std::string& exeDir) {
  std::vector<std::string> out{name};
  if (!exeDir.empty()) {
    const std::string dir = exeDir.back() == '/' ? exeDir : exeDir + "/";
    out.push_back(dir + "../share/tezgah/" + name);
    out.push_back(dir + "data/" + name);
  }
  return out;
}

std::string FindDataFile(const std::string& name, const std::string& exeDir) {
  for (const std::string& path : DataFileCandidates(name, exeDir)) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}

}  // namespace tz
