/*
 * Runs the dialog in which the user picks a file or directory from a four-column list or types a
 * name. PickFile sets up a Dialog, and its Run loops: Show paints the state, a key is read, and
 * the key moves the selection, edits the typed name or ends the dialog. The flag typing decides
 * whether Enter takes the field or the selected entry. Directory changes after the start go
 * through EnterDirectory, which also refills the list. Paths and list names are UTF-8, while typed
 * and the screen use code page 857, so text is converted on its way between them.
 */
#include "help/picker.h"

#include <algorithm>

#include "platform/dir_list.h"
#include "platform/posix.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/kit.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {

// These measures depend on each other. The list fills rows 10 to 19, between the divider in row 9
// and the bottom frame in row 20. Four columns of pitch 15 make up the width of 60, with dividers
// at columns 25, 40 and 55. The field's text takes columns 25 to 67, which leaves 68 for the
// cursor behind a full field.
constexpr int kTop = 4, kLeft = 10, kHeight = 16, kWidth = 60;
constexpr int kNameRow = 6, kShownRow = 8, kLabelColumn = 12;
constexpr int kFieldColumn = 24, kFieldEnd = 68, kFieldTextColumn = 25, kFieldTextWidth = 43;
constexpr int kDividerRow = 9, kListTop = 10, kListRows = 10, kListColumns = 4;
constexpr int kCellWidth = 14, kCellNameWidth = kCellWidth - 1;
constexpr int kColumnPitch = kCellWidth + 1;  // a cell and the divider after it
constexpr int kPageSize = kListRows * kListColumns;
constexpr size_t kMaxTypedName = 4095;

std::string JoinPath(const std::string& dir, const std::string& name) {
  // The root directory already ends in a slash, so "/" and "a" give "/a", not "//a".
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// Bytes outside a to z come back unchanged, so letters beyond ASCII match only in the same case.
uint8_t FoldAscii(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

bool MatchFrom(const std::string& mask, size_t m, const std::string& name, size_t n) {
  while (m < mask.size()) {
    if (mask[m] == '*') {
      // The star tries each length from nothing up to the rest of the name. For "*.TXT" and
      // "a.txt" the empty try fails on "a", then the try with one character matches ".txt". The <=
      // lets a star at the end of the mask match nothing.
      for (size_t k = n; k <= name.size(); ++k) {
        if (MatchFrom(mask, m + 1, name, k)) return true;
      }
      return false;
    }
    if (n >= name.size()) return false;
    if (mask[m] != '?' &&
        FoldAscii(static_cast<uint8_t>(mask[m])) != FoldAscii(static_cast<uint8_t>(name[n]))) {
      return false;
    }
    ++m;
    ++n;
  }
  return n == name.size();
}

// PickFile fills the leading fields by position, so a field added or moved here needs the same
// change there. Kit and state are references: both must outlive the dialog, and changes to state
// reach the caller.
struct Dialog {
  Kit& kit;
  PickerState& state;
  bool saveFlag;
  std::string dir;  // the directory shown (absolute)
  std::vector<FileListEntry> list;
  int first = 0, column = 0, row = 0;
  bool typing = false;
  std::string typed;  // code page 857, as typed
  // The name field holds the caller's proposal: Enter takes it, Backspace
  // edits it, the first character typed replaces it.
  bool proposed = false;

  // The list runs down the columns: first 10, column 2, row 3 is entry 33.
  int Selected() const { return first + kListRows * column + row; }
  bool HasEntry(int i) const { return i >= 0 && i < static_cast<int>(list.size()); }

  // An empty dir means there is no directory to show, so the list is empty as well. The selection
  // is not moved here; callers that show a different list follow with ToFirstEntry.
  void Read() {
    if (dir.empty()) {
      list.clear();
    } else {
      ReadFileList(dir, state.fileMask, state.directoryMode, list);
    }
  }
  void ToFirstEntry() {
    first = column = row = 0;
    typing = false;
  }
  // The cursor on the entry of that name, the page holding it; nothing
  // when it is not listed.
  void ToName(const std::string& name) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const FileListEntry& e) {
      return !e.isDirectory && e.name == name;
    });
    if (it == list.end()) return;
    const int i = static_cast<int>(it - list.begin());
    // Puts the entry's column last on the page where the list is long enough. Entry 57 gives first
    // 20, column 3, row 7; entry 12 gives first 0, column 1, row 2. The result is a multiple of
    // kListRows, which Up and Left rely on when they step first back.
    first = std::max(0, i / kListRows - (kListColumns - 1)) * kListRows;
    column = (i - first) / kListRows;
    row = (i - first) % kListRows;
  }

  void PutField(int fieldRow, const std::string& cp857) {
    Screen& s = kit.screen;
    // The whole field is blanked first, so a shorter text leaves nothing of a longer one.
    FillCells(s, fieldRow, kFieldColumn, kFieldEnd - kFieldColumn + 1, ' ', s.pal.PickerField);
    PutText(s, fieldRow, kFieldTextColumn, ShortenFromFront(cp857, kFieldTextWidth).c_str(),
            s.pal.PickerField);
  }

  void DrawStatic(const char* title) {
    Screen& s = kit.screen;
    const Palette& p = s.pal;
    DrawFrame(s, kTop, kLeft, kHeight, kWidth, title, p.PickerText, p.PickerFrame, true, false);
    JoinHorizontal(s, kDividerRow, kLeft, kLeft + kWidth, 1, p.PickerFrame);
    for (int k = 1; k < kListColumns; ++k) {
      JoinVertical(s, kLeft + k * kColumnPitch, kDividerRow, kTop + kHeight, 1, p.PickerFrame);
    }
    PutText(s, kNameRow, kLabelColumn,
            state.directoryMode ? text::kPickDirectoryLabel : text::kPickFileLabel, p.PickerText);
    PutText(s, kShownRow, kLabelColumn, text::kPickShownLabel, p.PickerText);
    PutField(kNameRow, "");
  }

  std::string CellText(int i) const {
    if (!HasEntry(i)) return std::string(kCellWidth, ' ');
    // Converted before it is measured, because in code page 857 a byte is one character on the
    // screen. A name of 20 characters becomes a space, its first 12 characters and "~", just the
    // 14 of a cell.
    std::string name = Utf8ToCp857(list[static_cast<size_t>(i)].name);
    if (name.size() > static_cast<size_t>(kCellNameWidth)) {
      name = name.substr(0, kCellNameWidth - 1) + "~";
    }
    name.insert(0, 1, ' ');
    name.resize(kCellWidth, ' ');
    return name;
  }

  void DrawCell(int n, uint8_t attr) {
    // n counts from the top of the page, column by column: cell 23 lies at row 13, column 41.
    const int r = kListTop + n % kListRows, c = kLeft + 1 + kColumnPitch * (n / kListRows);
    PutCounted(kit.screen, r, c, CellText(first + n).c_str(), kCellWidth, attr);
  }

  void DrawPage() {
    for (int n = 0; n < kPageSize; ++n) DrawCell(n, kit.screen.pal.PickerList);
  }

  std::string ShownDirectory() const {
    if (dir.empty()) return "";
    std::string shown = dir;
    if (!state.directoryMode) shown = JoinPath(shown, state.fileMask);
    return Utf8ToCp857(shown);
  }

  std::string DisplayName(int i) const {
    if (!HasEntry(i)) return "";
    const FileListEntry& e = list[static_cast<size_t>(i)];
    std::string name = Utf8ToCp857(e.name);
    if (e.isDirectory && !state.directoryMode) name += text::kPickDirectorySuffix;
    return name;
  }

  void Show() {
    Screen& s = kit.screen;
    // Repainting the page also wipes the old cursor bar. While typing, the selection stays put, so
    // its cell alone is drawn.
    if (!typing) DrawPage();
    DrawCell(kListRows * column + row, s.pal.PickerCursor);
    if (!typing) {
      PutField(kShownRow, ShownDirectory());
      PutField(kNameRow, DisplayName(Selected()));
      HideCursor(s);
    } else {
      PutField(kNameRow, typed);
      // Ten characters put the cursor at column 35. Beyond 43 it stays at the field's end.
      const int col = typed.size() > static_cast<size_t>(kFieldTextWidth)
                          ? kFieldEnd
                          : kFieldTextColumn + static_cast<int>(typed.size());
      SetCursor(s, kNameRow, col);
    }
  }

  void Up() {
    if (Selected() == 0) return;
    if (row > 0) {
      --row;
    } else if (column > 0) {
      --column;
      row = kListRows - 1;
    } else {
      // In the leftmost column the page scrolls back by one column: with first 10, entry 10 leads
      // to entry 9, now in row 9 of the page.
      first -= kListRows;
      row = kListRows - 1;
    }
  }
  void Down() {
    if (!HasEntry(Selected() + 1)) return;
    if (row < kListRows - 1) {
      ++row;
    } else if (column < kListColumns - 1) {
      ++column;
      row = 0;
    } else {
      // At the page's last cell the list scrolls by one column: from entry 39, first becomes 10
      // and column 3, row 0 is entry 40.
      first += kListRows;
      row = 0;
    }
  }
  void Left() {
    if (column > 0) {
      --column;
    } else if (first >= kListRows) {
      first -= kListRows;
    }
  }
  void Right() {
    // The entry in the same row of the next column must exist. With 25 entries, Right on entry 17
    // does nothing, as there is no entry 27.
    if (!HasEntry(Selected() + kListRows)) return;
    if (column < kListColumns - 1) {
      ++column;
    } else {
      first += kListRows;
    }
  }

  enum class Entered { kYes, kNoDirectory, kNoEntry };
  // Makes path the shown directory. kNoDirectory when it is none; kNoEntry
  // when it is one the user may not open or list.
  Entered EnterDirectory(const std::string& path) {
    std::string resolved;
    std::vector<DirectoryEntry> probe;
    // The listing is tried on a local probe before dir changes, so after a failure the old
    // directory and its list are still shown.
    if (!ResolveDirectory(path, resolved) || !MayUseDirectory(resolved) ||
        !ListDirectory(resolved, probe)) {
      PathFacts facts;
      return GetPathFacts(path, facts) && facts.isDirectory ? Entered::kNoEntry
                                                            : Entered::kNoDirectory;
    }
    dir = resolved;
    Read();
    return Entered::kYes;
  }

  void TellNotEntered(Entered why) {
    MessageBox(kit, why == Entered::kNoEntry ? text::kPickCannotEnterDirectory
                                            : text::kPickNoSuchDirectory);
  }

  // With the save flag, an existing file is overwritten only on E.
  bool MayTake(const std::string& path) {
    // The order matters: the question is put only with the save flag set and the path already
    // there.
    return !saveFlag || !PathExists(path) || AskOverwrite(kit);
  }

  // Enter on the typed name; true with result set when the dialog is done.
  bool InterpretTyped(std::string& result) {
    std::string name = Cp857ToUtf8(typed);
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) {  // no name at all: back to the list
      Read();
      ToFirstEntry();
      return false;
    }
    // "~" and "~/x" are taken from the home directory. A name such as "~x" stays an ordinary name.
    if (name[0] == '~' && (name.size() == 1 || name[1] == '/')) {
      name = HomeDirectory() + name.substr(1);
    }
    if (dir.empty() && name[0] != '/') {
      // Nothing is relative to a directory that is gone.
      MessageBox(kit, text::kPickCurrentDirectoryGone);
      return false;
    }
    const size_t slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (slash != std::string::npos) {
      std::string part = name.substr(0, slash + 1);
      std::string target = part[0] == '/' ? part : JoinPath(dir, part);
      // Drops the closing slash, except from the root, which would become empty.
      if (target.size() > 1 && target.ends_with('/')) target.pop_back();
      if (const Entered e = EnterDirectory(target); e != Entered::kYes) {
        TellNotEntered(e);
        return false;
      }
    } else {
      Read();
    }
    if (base.find_first_of("*?") != std::string::npos) {
      // The new mask is stored in the caller's state, so it outlasts the dialog. The list is read
      // again because the read above still used the old mask.
      state.fileMask = base;
      Read();
      ToFirstEntry();
      return false;
    }
    // The base is empty when the name ended in a slash; the directory has been entered by then.
    if (base.empty() || base == ".") {
      ToFirstEntry();
      return false;
    }
    // A base that names a directory is entered, not returned, and ".." goes this way too. Only
    // kNoDirectory goes on to be taken as a result.
    if (const Entered e = EnterDirectory(JoinPath(dir, base)); e != Entered::kNoDirectory) {
      if (e == Entered::kNoEntry) {
        TellNotEntered(e);
      } else {
        ToFirstEntry();
      }
      return false;
    }
    if (state.directoryMode) {
      result = dir;
      return true;
    }
    result = JoinPath(dir, base);
    return MayTake(result);
  }

  // Returns 0 with path set, or -1 after Esc with path left as it was.
  int Run(const char* title, std::string& path) {
    // A current directory that is gone (or cannot be named) is never replaced
    // by another: the user is told and types where to go.
    bool haveDirectory =
        !state.startDirectory.empty() && ResolveDirectory(state.startDirectory, dir);
    if (!haveDirectory) haveDirectory = CurrentDirectory(dir);
    // A failed lookup may have left something in dir, and the other methods take an empty dir as
    // the sign that there is none.
    if (!haveDirectory) dir.clear();
    DrawStatic(title);
    Read();
    // Needs the list that Read has just filled.
    if (!state.startName.empty()) ToName(state.startName);
    // Show paints neither the page nor the directory field while typing, and the dialog may start
    // that way, so both are drawn once before the loop.
    DrawPage();
    typing = saveFlag || !haveDirectory;
    if (saveFlag && !path.empty()) {
      typed = Utf8ToCp857(path);
      proposed = true;
    }
    PutField(kShownRow, ShownDirectory());
    if (!haveDirectory) MessageBox(kit, text::kPickCurrentDirectoryGone);
    for (;;) {
      Show();
      uint8_t key = ReadKey(kit, kHelpPicker);
      if (key == 0) {
        // An extended key arrives as 0 followed by its scan code. This second read passes
        // kHelpNone, as the picker's help belongs to the first one.
        const uint8_t sc = ReadKey(kit, kHelpNone);
        switch (sc) {
          case scan::kHome:
            ToFirstEntry();
            break;
          case scan::kUp:
            Up();
            break;
          case scan::kDown:
            Down();
            break;
          case scan::kLeft:
            Left();
            break;
          case scan::kRight:
            Right();
            break;
          default:
            continue;  // other extended keys: nothing
        }
        // Reached after a list key alone. It gives up the typed name, and the field shows the
        // selected entry again.
        typing = false;
        proposed = false;
        continue;
      }
      if (key == 27) {
        // In directory mode Esc still makes the shown directory the current one, although it
        // returns -1.
        if (state.directoryMode && !dir.empty()) ChangeDirectory(dir);
        return -1;
      }
      if (key == 8) {
        proposed = false;
        // From the list, Backspace opens an empty field. In a proposal it removes the last
        // character and keeps the rest for editing.
        if (!typing) {
          typed.clear();
          typing = true;
        } else if (!typed.empty()) {
          typed.pop_back();
        }
        continue;
      }
      if (key >= 0x20) {
        if (!typing || proposed) {
          typed.clear();
          typing = true;
          proposed = false;
        }
        // At the limit, further characters are ignored.
        if (typed.size() < kMaxTypedName) typed.push_back(static_cast<char>(key));
        continue;
      }
      if (key != 13) continue;
      std::string result;
      if (typing) {
        if (!InterpretTyped(result)) continue;
      } else {
        const int i = Selected();
        if (!HasEntry(i)) continue;
        const FileListEntry& e = list[static_cast<size_t>(i)];
        if (e.isDirectory) {
          // e refers into list, which EnterDirectory refills, so e must not be used after this
          // call.
          if (const Entered why = EnterDirectory(JoinPath(dir, e.name)); why == Entered::kYes) {
            ToFirstEntry();
          } else {
            TellNotEntered(why);
          }
          continue;
        }
        result = JoinPath(dir, e.name);
        if (!MayTake(result)) continue;
      }
      if (state.directoryMode) ChangeDirectory(dir);
      path = result;
      return 0;
    }
  }
};

}  // namespace

bool MaskMatches(const std::string& mask, const std::string& name) {
  // "*.*" also takes names without a dot, such as "Makefile", which MatchFrom would refuse for
  // want of one.
  if (mask == "*.*" || mask == "*") return true;
  return MatchFrom(mask, 0, name, 0);
}

// Lists directories first, then files, each group sorted by name. The mask applies to files alone,
// so directories stay reachable under a narrow mask. False means the listing failed.
bool ReadFileList(const std::string& directory, const std::string& mask, bool directoryMode,
                  std::vector<FileListEntry>& list) {
  list.clear();
  std::vector<DirectoryEntry> entries;
  const bool ok = ListDirectory(directory, entries);
  std::vector<FileListEntry> files;
  for (DirectoryEntry& e : entries) {
    // Names starting with a dot are left out, except "..", the way up.
    const bool hidden = e.name[0] == '.' && e.name != "..";
    if (hidden) continue;
    if (e.isDirectory) {
      list.push_back({std::move(e.name), true});
    } else if (!directoryMode && e.name != ".." && MaskMatches(mask, e.name)) {
      files.push_back({std::move(e.name), false});
    }
  }
  // Compares bytes, so "Z" comes before "a".
  auto byName = [](const FileListEntry& a, const FileListEntry& b) { return a.name < b.name; };
  std::sort(list.begin(), list.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  list.insert(list.end(), std::make_move_iterator(files.begin()),
              std::make_move_iterator(files.end()));
  // Cutting after the sort drops entries from the end, so files go before directories do.
  if (list.size() > static_cast<size_t>(kMaxFileListEntries)) list.resize(kMaxFileListEntries);
  return ok;
}

int PickFile(Kit& kit, PickerState& state, const char* title, std::string& path, bool saveFlag) {
  // Values stand in field order, and proposed, left out at the end, keeps its default.
  Dialog dialog{kit, state, saveFlag, {}, {}, 0, 0, 0, false, {}};
  return dialog.Run(title, path);
}

}  // namespace tz
