// The editor's file commands: "Yeni", "Yükle", "Sakla", "Yeni isimle sakla",
// the file named on the command line, and the question before unsaved changes
// are lost. Called by the menu dispatcher and at start-up.
#pragma once

#include <string>

namespace tz {

struct EditorView;
struct Kit;
struct SourceFileState;

// kDeclined: the name with the extension added is an existing file, and the
// user chose not to overwrite it.
enum class SaveResult { kSaved, kFailed, kNoName, kDeclined };

// Sets the current file to fsPath (file-system spelling); an empty fsPath makes
// the text untitled. The shown path is its code page 857 form.
void SetSourcePath(SourceFileState& file, const std::string& fsPath);
bool IsUntitled(const SourceFileState& file);

// DOSYA "Yeni": empties the text after asking about unsaved changes.
void NewSource(const EditorView& ed);
// Loads fsPath, or, when it is null, a file chosen in the picker. Returns 0, or
// -1 when the picker was cancelled or the file exists but cannot be read (the
// text is then not replaced). A missing file gives "YENİ DOSYA!" and an empty
// text under that name.
int LoadSource(const EditorView& ed, const std::string* fsPath);
// DOSYA "Yükle" (F3).
void LoadSourceCommand(const EditorView& ed);
// The file named on the command line (relative to the current directory, "~"
// for the home directory).
void OpenFromCommandLine(const EditorView& ed, const std::string& argument);
// DOSYA "Sakla" (F2): asks for a name when the text has none and adds the
// processor's extension to a name without one. Only a complete, checked write
// counts as saved; otherwise the old file stays and the text stays modified.
// When adding the extension names an existing file, it is overwritten only after
// the overwrite question.
SaveResult SaveSource(const EditorView& ed);
// DOSYA "Yeni isimle sakla".
void SaveSourceAsCommand(const EditorView& ed);
// Asks whether unsaved changes are to be saved (E/H) and saves on E. False
// when the command that asked is not to go on: the question was left with Esc,
// the save failed, a question it asked was answered no, or the name box was
// left with Esc.
bool AskSaveChanges(const EditorView& ed);
// Asks question until the answer is E (true) or H (false).
bool AskYesNo(Kit& kit, const char* question);
// The same, where Esc answers too: it cancels the command that asked.
enum class YesNoAnswer { kYes, kNo, kEsc };
YesNoAnswer AskYesNoOrEsc(Kit& kit, const char* question);
// The exit command: asks about unsaved changes (again while the save fails),
// then ends the program; Esc at the question or in the name box returns to
// the text instead.
void ExitCommand(const EditorView& ed);

}  // namespace tz
