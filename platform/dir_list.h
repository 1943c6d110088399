// Reading directories and asking about paths on a POSIX file system, for the
// file picker (no terminal, no screen here).
#pragma once

#include <string>
#include <vector>

namespace tz {

struct DirectoryEntry {
  std::string name;  // as the file system spells it
  bool isDirectory = false;
};

// Every entry of directory except "."; symbolic links count as what they point
// to. False when the directory cannot be opened.
bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& out);
// The absolute, resolved form of an existing directory; false when path is not
// one (or cannot be entered).
bool ResolveDirectory(const std::string& path, std::string& resolved);
bool PathExists(const std::string& path);
// False for a resolved directory outside the one folder the platform keeps
// (the web edition's folder in the browser's storage); a change of directory
// never goes there, and a listing of that folder has no "..".
bool MayUseDirectory(const std::string& resolved);
bool ChangeDirectory(const std::string& path);
// $HOME, or the password entry's home; "/" when neither is known.
std::string HomeDirectory();

}  // namespace tz
