// The file and directory picker: lists a directory (directories first, then the
// files matching the mask), lets the user walk directories, type a name, a path
// or a mask, and returns a full path. Used by every command that names a file.
#pragma once

#include <string>
#include <vector>

namespace tz {

struct Kit;

struct PickerState {
  std::string fileMask = "*.*";  // kept for the whole run (file-system spelling)
  // Set by the caller while a directory is chosen: only directories are listed
  // and the directory reached becomes the current one.
  bool directoryMode = false;
  // Set by the caller for one dialog: the directory it opens on instead of the
  // current one (when it can be entered), and the name the cursor starts on
  // (when it is listed).
  std::string startDirectory;
  std::string startName;
};

struct FileListEntry {
  std::string name;  // as the file system spells it
  bool isDirectory = false;
};

inline constexpr int kMaxFileListEntries = 2000;

// Fills list from directory: its subdirectories (".." included, other names
// beginning with "." left out), then, unless directoryMode, the files whose
// names match mask (letter case ignored); each group in byte order, at most
// 2000 entries. False when the directory cannot be read.
bool ReadFileList(const std::string& directory, const std::string& mask, bool directoryMode,
                  std::vector<FileListEntry>& list);
// True when name matches a mask of "*" and "?" (letter case ignored; "*.*"
// matches every name).
bool MaskMatches(const std::string& mask, const std::string& name);

// Runs the dialog with title (code page 857). saveFlag: start typing a new name
// and ask before an existing file is overwritten; a path given on entry is
// proposed as that name (Enter takes it, a typed character replaces it).
// Returns 0 with the absolute path (file-system spelling) in path, or -1 when
// the user pressed Esc.
int PickFile(Kit& kit, PickerState& state, const char* title, std::string& path,
             bool saveFlag);

}  // namespace tz
