// POSIX services the program needs beyond the terminal: the current
// directory, the user's shell, and the file-system questions and calls of
// saving (facts about a path, exclusive creation, ownership, space).
#pragma once

#include <cstdint>
#include <string>

namespace tz {

// The process's current directory (bytes as the file system gives them).
// False when it cannot be named: deleted under the program, or longer than
// the platform's longest path.
bool CurrentDirectory(std::string& out);

// Runs the command interpreter named by COMSPEC, else SHELL, else /bin/sh, and
// waits for it. False when it could not be started.
bool RunUserShell();

// What the file system says about a path.
struct PathFacts {
  bool isLink = false;  // only when asked without following links
  bool isRegular = false;
  bool isDirectory = false;
  uint32_t mode = 0;  // permission bits (07777)
  uint32_t uid = 0, gid = 0;
  uint64_t links = 0;
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;  // last modification, nanoseconds since the epoch
};
// False (errno set) when the path cannot be reached; followLinks false asks
// about a symbolic link itself.
bool GetPathFacts(const std::string& path, PathFacts& out, bool followLinks = true);
// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);
// Whether the user (effective ids) may write the file, or create and remove
// names in the directory; errno tells why not.
bool MayWriteFile(const std::string& path);
bool MayWriteDirectory(const std::string& directory);

// Follows the symbolic links that path itself is (not those above it) to the
// name they end at, which need not exist. False (errno ELOOP) on a loop.
bool FollowLinks(const std::string& path, std::string& target);

// Creates a new file for writing: never through a symbolic link and never over
// an existing name (EEXIST then). -1 with errno on failure.
int CreateFileExclusive(const std::string& path, uint32_t mode);
// Creates a temporary file with a short fresh name in the directory (mode
// 0600); path gets its name. -1 with errno on failure.
int CreateTemporaryFile(const std::string& directory, std::string& path);
// Creating it notes the name as the save's temporary file in progress, which
// the handlers of PrepareBatchSignals remove; ForgetTemporaryFile ends that
// once the file is renamed or removed.
void ForgetTemporaryFile();
// For the batch modes: a write past the file-size limit fails with EFBIG (the
// caller reports it) instead of ending the program, and a signal that ends
// the program removes the temporary file of a save in progress first.
void PrepareBatchSignals();
// Opens an existing regular file for writing in place, without truncating it.
int OpenForRewrite(const std::string& path);
// Gives the open file the owner, group and permission bits; false (errno set)
// when the owner or group cannot be given.
bool GiveOwnerAndMode(int fd, uint32_t uid, uint32_t gid, uint32_t mode);
// Sets the open file's permission bits; false (errno set) on failure.
bool SetFileMode(int fd, uint32_t mode);
// Permission bits of a new file: 0666 less the process's umask.
uint32_t NewFileMode();
// Makes sure the file has room for size bytes from its start; 0 or an errno.
int ReserveFileSpace(int fd, int64_t size);
// Cuts the file to size bytes; 0 or an errno.
int CutFile(int fd, int64_t size);

// The directory for temporary files: $TMPDIR when set, else /tmp.
std::string TemporaryDirectory();
// The longest file name a directory entry may have.
inline constexpr size_t kMaxFileNameBytes = 255;

}  // namespace tz
