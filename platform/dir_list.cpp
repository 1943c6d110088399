/*
 * Reads directories and answers path questions through POSIX calls, holding navigation inside the
 * folder KeptFolder names, if it names one. MayUseDirectory compares text only, so callers pass it
 * a path that ResolveDirectory has already made absolute and free of links.
 */
#include "platform/dir_list.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/file_store.h"

namespace tz {

bool MayUseDirectory(const std::string& resolved) {
  const std::string kept = KeptFolder();
  if (kept.empty()) return true;
  // The slash test keeps siblings out: with "/a" kept, "/a/b" passes and "/ab" does not.
  return resolved == kept || (resolved.starts_with(kept) && resolved[kept.size()] == '/');
}

bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& out) {
  out.clear();
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0) continue;
    // The parent entry is also dropped when the directory cannot be resolved.
    if (std::strcmp(e->d_name, "..") == 0 && !KeptFolder().empty()) {
      std::string resolved;
      if (!ResolveDirectory(directory, resolved) || resolved == KeptFolder()) continue;
    }
    DirectoryEntry entry;
    entry.name = e->d_name;
    if (e->d_type == DT_DIR) {
      entry.isDirectory = true;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      // The entry type does not settle these, so stat follows the link; a dangling link stays
      // listed as a non-directory.
      struct stat st {};
      std::string full = directory + (directory.ends_with('/') ? "" : "/") + entry.name;
      entry.isDirectory = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    out.push_back(std::move(entry));
  }
  closedir(dir);
  return true;
}

bool ResolveDirectory(const std::string& path, std::string& resolved) {
  char buf[PATH_MAX];
  if (realpath(path.c_str(), buf) == nullptr) return false;
  struct stat st {};
  if (stat(buf, &st) != 0 || !S_ISDIR(st.st_mode) || access(buf, X_OK) != 0) return false;
  resolved = buf;
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool ChangeDirectory(const std::string& path) {
  std::string resolved;
  // Checked on the resolved form, since links or ".." in path could lead elsewhere.
  if (!KeptFolder().empty() && (!ResolveDirectory(path, resolved) || !MayUseDirectory(resolved))) {
    return false;
  }
  return chdir(path.c_str()) == 0;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset.
  if (home != nullptr && home[0] != 0) return home;
  if (passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return "/";
}

}  // namespace tz
