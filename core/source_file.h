// Source files on disk: the current file's path and how it was stored, turning
// file bytes into the fixed-line text and back, the atomic save and the recovery
// file. No screen here: the editor's file commands (source_file_ui.cpp) and the
// signal path of the program call these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/buffer.h"

namespace tz {

struct Core;
struct SourceText;

enum class SourceEncoding { kUtf8, kCp857 };

struct SourceFileState {
  std::string path;    // code page 857 as shown; the untitled placeholder at start
  std::string fsPath;  // the same path as the file system spells it (UTF-8); empty when untitled
  SourceEncoding encoding = SourceEncoding::kUtf8;  // a new file is UTF-8 with LF
  bool crlf = false;
  bool bom = false;            // a UTF-8 file that began with a byte-order mark keeps it
  bool finalLineEnd = true;    // false: the last line had no line end, and gets none
  // The file the text came from when it was not loaded whole: saving over it
  // asks first. Empty otherwise.
  std::string loadedPartlyFrom;
  // The file the text came from when it held characters code page 857
  // lacks (shown as "?"): saving over it asks first. Empty otherwise.
  std::string unmappableFrom;
  // The file as the text last knew it (when loaded from it or saved to it):
  // another program's change since is found by its time or size. Empty path:
  // nothing known.
  std::string knownPath;
  int64_t knownModifiedNs = 0;
  int64_t knownSize = 0;
};

// Notes what fsPath is like now as the file the text last read or wrote.
void RememberFileOnDisk(SourceFileState& file, const std::string& fsPath);
// True when the file the text last read or wrote is fsPath and another
// program has changed it since (a removed file counts as unchanged: nothing
// of it can be lost).
bool ChangedOnDisk(const SourceFileState& file, const std::string& fsPath);

// What a load found beyond the text itself; the editor tells the user once.
struct SourceLoadReport {
  bool longLinesCut = false;  // a line had more than 78 characters: cut at 78
  bool linesDropped = false;  // more than 839 lines: the rest was not loaded
  bool cutAtCtrlZ = false;    // text (more than line ends) after the Ctrl-Z that ends the file
  bool bytesDropped = false;  // the file is larger than a source file is ever read
  int unmappable = 0;         // characters code page 857 lacks, shown as "?"
  // What a save gives back differently, though no text is lost:
  bool mixedLineEnds = false;   // CR LF and LF both: saved as the first line's
  bool trailingSpaces = false;  // spaces at a line's end: not saved
  bool ctrlZDropped = false;    // the Ctrl-Z (and its tail) ending the file: not saved
  bool NotWhole() const { return longLinesCut || linesDropped || cutAtCtrlZ || bytesDropped; }
};

// Turns a file's bytes into the text (from line 0; at least one line): a Ctrl-Z
// ends the file, LF or CR LF end a line, a last line without a line end counts
// (and the file state says it had none).
// Valid UTF-8 with non-ASCII bytes is read as UTF-8, pure ASCII by its first
// line end (CR LF: code page 857, else UTF-8), anything else as code page 857;
// the encoding and line-end style found go into file. A TAB moves the rest of
// its line to the next field (PlaceTabbedFields).
void ParseSourceBytes(std::string_view bytes, SourceText& text, SourceFileState& file,
                      SourceLoadReport& report);
// The file's bytes for the text: each line without its trailing spaces, in the
// encoding and line-end style of file, with its byte-order mark and without a
// last line end when the file had none.
std::string FormatSourceBytes(const SourceText& text, const SourceFileState& file);

// What the user chose for a failing file call (the four-choice error box).
enum class FileErrorChoice { kRetry, kIgnore, kCancel };
// Asked with the errno of a failing call; writing tells a write from a read.
// Null: every failure fails at once.
using FileErrorHandler = std::function<FileErrorChoice(int err, bool writing)>;

enum class FileReadStatus { kRead, kMissing, kUnreadable };
// Why a read gave kUnreadable, and whether it stopped short.
struct FileReadFacts {
  int err = 0;              // errno of the failing call
  bool notRegular = false;  // a directory, a device, a FIFO
  bool cut = false;         // larger than a source file is ever read: read this far
  bool linesLeft = false;   // more lines follow the ones a line limit read
};
// Reads a whole regular file (a FIFO or a device is never waited for).
// kMissing only when it does not exist. With a line limit, reading stops
// after that many lines (unless a Ctrl-Z came first, which ends the text
// anyway and needs what follows it looked at): a file longer than the text
// can hold costs what is kept, not its size, and facts->linesLeft says so.
FileReadStatus ReadWholeFile(const std::string& fsPath, std::string& bytes,
                             const FileErrorHandler& onError, FileReadFacts* facts = nullptr,
                             int lineLimit = 0);

// Lines a source load reads: the text's lines and a recovery file's first
// line, which names its source.
inline constexpr int kSourceReadLines = kMaxLines + 1;

enum class FileWriteStatus {
  kWritten,
  kOpenFailed,    // cannot be opened, created (also when that was cancelled in the
                  // error box), or may not be written: the file is as it was
  kWriteFailed,   // the old file is as it was
  kCancelled,     // a write cancelled in the error box: the old file is as it was
  kPartlyWritten  // a write in place failed half-way: the file is damaged
};
// Writes bytes to fsPath. A symbolic link is followed to the file it names,
// which is created when missing. A file the user may not write is refused.
// Normally atomic: a temporary file in the target's directory, given the old
// file's owner, group and mode, flushed, then renamed over the target; on any
// failure the old file is left as it was. Where the rename would change which
// file the name is (several hard links, an owner that cannot be given, a
// directory that takes no new name), the file is written in place after its
// room for the whole text was reserved. Every call is checked; an ignored
// failure still fails the write.
FileWriteStatus WriteFileAtomic(const std::string& fsPath, std::string_view bytes,
                                const FileErrorHandler& onError);

// The first recovery file's path: the source path with ".kurtarma" appended,
// in the current directory for an unnamed text.
std::string RecoveryPath(const Core& core);
// Writes the modified text to a new recovery file: NAME.kurtarma, or, when
// that exists, NAME.kurtarma.1, .2, ... (an existing file is never replaced,
// a symbolic link never followed; mode 0600). Beside the source first, then in
// the current directory, the home directory, $TMPDIR and /tmp. False when the
// text is not modified or nothing could be written; *writtenPath gets the
// path written.
bool WriteRecoveryFile(Core& core, std::string* writtenPath);
// What a recovery file of the text holds: the first line naming the source's
// full path (for a named text), then the text as its file would have it.
std::string RecoveryFileBytes(const Core& core);
// The newest recovery file of the source file fsPath in any of the places
// WriteRecoveryFile writes to; empty when there is none. A recovery file
// names its source's full path in its first line and is found only for that
// path; one without that line (from an older version) only beside the source.
std::string NewestRecoveryFile(const std::string& fsPath);
// Takes the first line off bytes that begin like a recovery file; the path
// it names goes to *source. False (bytes unchanged) for any other text.
bool StripRecoveryHeader(std::string& bytes, std::string* source = nullptr);

// The last component of a slash-separated path (the whole path without a slash).
std::string LastPathComponent(std::string_view path);
// The directory that holds the path's last component: "." without a slash, "/"
// for a name in the root.
std::string DirectoryOfPath(std::string_view path);

// The processor of the core's whose source extension path has (any letter
// case), or -1.
int CpuForExtension(const Core& core, std::string_view path);
// The extension of the selected processor.
const char* SourceExtension(const Core& core);
// True when the last path component has a dot after its first character.
bool HasExtension(std::string_view path);
// The extension spelled in the case of the path's last component: lower case
// when the name holds a lower-case letter ("topla" gets ".m68"), else as given
// ("TOPLA" gets ".M68").
std::string ExtensionInCaseOf(std::string_view path, const char* extension);

}  // namespace tz
