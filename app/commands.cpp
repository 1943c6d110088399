// The dispatcher: every menu command and editor shortcut, once, with the
// commands that reach across screens (assembling, listings, tracing, the
// shell, changing directory, the line mode).
#include "app/commands.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "asm/compile_ui.h"
#include "check/check_ui.h"
#include "core/check_file.h"
#include "core/reference.h"
#include "core/source_file.h"
#include "platform/dir_list.h"
#include "platform/posix.h"
#include "help/picker.h"
#include "kit/dos_services.h"
#include "app/editor_screen.h"
#include "editor/source_file_ui.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "core/source_file.h"
#include "editor/edit_ui.h"
#include "platform/page_services.h"
#include "text/convert.h"
#include "app/workbench.h"
#include "text/texts.h"
#include "trace/trace_ui.h"

namespace tz {

namespace {

// Spelled in the case of the name (ExtensionInCaseOf): "prog" gets ".lst".
constexpr char kListingExtension[] = ".LST";

// The listing's proposed name: the source's with ".lst" for its extension,
// beside the source (its bare name when that is the current directory); none
// for an untitled text.
std::string ProposedListingName(const std::string& sourcePath) {
  if (sourcePath.empty()) return {};
  std::string name = LastPathComponent(sourcePath);
  if (HasExtension(name)) name.erase(name.rfind('.'));
  name += ExtensionInCaseOf(name, kListingExtension);
  std::string cwd;
  const std::string dir = DirectoryOfPath(sourcePath);
  if (sourcePath.find('/') == std::string::npos || (CurrentDirectory(cwd) && cwd == dir)) {
    return name;
  }
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

void CompileToFileCommand(Workbench& wb) {
  std::string path = ProposedListingName(wb.core.file.fsPath);
  const int picked = wb.PickFile(text::kOutputFilePickerTitle, path, true);
  DrawEditorScreen(wb);
  if (picked < 0) return;
  if (!HasExtension(path)) {
    // The name asked about is not the file written: an existing one under the
    // name with the extension is overwritten only on E.
    path += ExtensionInCaseOf(path, kListingExtension);
    if (PathExists(path) && !AskOverwrite(wb.kit)) return;
  }
  CommandCompileToFile(wb.Compile(), path);
}

void ChangeDirectoryCommand(Workbench& wb) {
  std::string path;
  wb.picker.directoryMode = true;
  wb.PickFile(text::kPickDirectoryTitle, path, false);
  wb.picker.directoryMode = false;
  DrawEditorScreen(wb);
}

// The marked block to the system clipboard, as a file's lines.
void CopyToSystemClipboardCommand(Workbench& wb) {
  const std::string text = BlockAsText(wb.Editor());
  if (!text.empty() && !PutOnSystemClipboard(text)) MessageBox(wb.kit, text::kCannotWriteSystemClipboard);
}

// The system clipboard's lines at the cursor, each into its fields.
void PasteFromSystemClipboardCommand(Workbench& wb) {
  std::string text;
  if (!TakeSystemClipboardText(text)) {
    MessageBox(wb.kit, text::kCannotReadSystemClipboard);
    return;
  }
  EditPasteText(wb.Editor(), text);
}

// The text in the editor as a file under its name (an unnamed text under the
// untitled name with the processor's extension).
void DownloadSourceCommand(Workbench& wb) {
  const SourceFileState& file = wb.core.file;
  const std::string name = IsUntitled(file)
                               ? Cp857ToUtf8(text::kUntitled) + SourceExtension(wb.core)
                               : LastPathComponent(file.fsPath);
  OfferDownload(name, FormatSourceBytes(wb.core.text, file));
}

void AssembleAndTraceCommand(Workbench& wb) {
  HideCursor(wb.kit.screen);
  if (QuietCompileForTrace(wb.Compile()) && wb.HasTraceScreen()) EnterTrace(wb.Trace());
  DrawEditorScreen(wb);
}

// The check file chosen in the picker: *.tzk, opening on the folder of the
// last choice (its name under the cursor), else on the source's folder. The
// picker's own mask is the user's again afterwards.
bool PickCheckFile(Workbench& wb, std::string& path) {
  const std::string& last = wb.checks.lastChosen;
  PickerState& picker = wb.picker;
  const std::string mask = picker.fileMask;
  picker.fileMask = "*.tzk";
  if (!last.empty()) {
    picker.startDirectory = DirectoryOfPath(last);
    picker.startName = LastPathComponent(last);
  } else if (!wb.core.file.fsPath.empty()) {
    picker.startDirectory = DirectoryOfPath(wb.core.file.fsPath);
  }
  // Put back however the dialog ends.
  struct Restore {
    PickerState& picker;
    std::string mask;
    ~Restore() {
      picker.fileMask = mask;
      picker.startDirectory.clear();
      picker.startName.clear();
    }
  } restore{picker, mask};
  if (wb.PickFile(text::kCheckPickerTitle, path, false) < 0) return false;
  wb.checks.lastChosen = path;
  return true;
}

// "Alıştırmayı denetle": the cases of the check file beside the source (or,
// without one, of a check file chosen in the picker) against the program in
// the editor, in the check window.
void CheckExerciseCommand(Workbench& wb) {
  std::string path = CheckFilePathFor(wb.core.file.fsPath);
  if (path.empty()) {
    const bool picked = PickCheckFile(wb, path);
    DrawEditorScreen(wb);
    if (!picked) return;
  }
  HideCursor(wb.kit.screen);
  RunExerciseChecks(wb.Checks(), path);
  CheckWindowLoop(wb.Checks());
  DrawEditorScreen(wb);
}

void SetCpu(Workbench& wb, int cpu) {
  if (cpu < 0 || cpu >= ProcessorCount(wb.core)) return;
  wb.core.targetCpu = static_cast<int16_t>(cpu);
  DrawEditorScreen(wb);
}

void StackAddressDialog(Workbench& wb) {
  Screen& s = wb.kit.screen;
  DrawFrame(s, 10, 25, 2, 27, nullptr, s.pal.DialogFrame, s.pal.DialogFrame, true, false);
  PutText(s, 11, 28, text::kStackAddressPrompt, s.pal.DialogPrompt);
  char buffer[5];
  for (;;) {
    const int n = InputLine(wb.kit, 11, 46, buffer, 4, s.pal.DialogInput, kHelpStackAddress);
    if (n <= 0) break;  // Esc or an empty entry: no change
    // Only a text that begins with a hexadecimal digit is taken ("%x" alone
    // would also take a sign or leading blanks).
    unsigned value = 0;
    if (std::isxdigit(static_cast<unsigned char>(buffer[0])) &&
        std::sscanf(buffer, "%x", &value) == 1) {
      wb.core.stackInitAddress = static_cast<uint16_t>(value);
      break;
    }
  }
  DrawEditorScreen(wb);
}

void PushFunctionKey(Workbench& wb, uint8_t sc) {
  TUSEKLE(wb.kit, 0);
  TUSEKLE(wb.kit, sc);
}

void TraceCommand(Workbench& wb, MenuCommandId command) {
  if (wb.HasTraceScreen()) TraceMenuCommand(wb.Trace(), command);
}


void LaterCommand(Workbench& wb, MenuCommandId command) {
  using C = MenuCommandId;
  switch (command) {
    case C::kAssemble:
      CommandCompile(wb.Compile());
      break;
    case C::kPreviousError:
      CommandPrevError(wb.Compile());
      break;
    case C::kNextError:
      CommandNextError(wb.Compile());
      break;
    case C::kAssembleToFile:
      CompileToFileCommand(wb);
      break;
    case C::kPrintListing:
      CommandCompileAndPrint(wb.Compile());
      break;
    case C::kAssembleAndTrace:
      AssembleAndTraceCommand(wb);
      break;
    case C::kCheckExercise:
      CheckExerciseCommand(wb);
      break;
    case C::kChangeDirectory:
      ChangeDirectoryCommand(wb);
      break;
    case C::kDosShell:
      DosShell(wb.kit);
      DrawEditorScreen(wb);
      // A file edited from the shell is said at once; saving asks again.
      if (ChangedOnDisk(wb.core.file, wb.core.file.fsPath)) MessageBox(wb.kit, text::kFileChangedOnDisk);
      break;
    case C::kTraceDosShell:
      DosShell(wb.kit);
      TraceCommand(wb, command);  // redraws the trace screen
      break;
    case C::kToggleLineMode:
      ToggleLineMode(wb.kit);
      break;
    default:
      break;
  }
}

}  // namespace

void DispatchMenuCommand(Workbench& wb, MenuSetId /*set*/, MenuCommandId command, int value) {
  using C = MenuCommandId;
  switch (command) {
    case C::kNone:
      break;
    case C::kNewSource:
      NewSource(wb.Editor());
      break;
    case C::kLoadSource:
      LoadSourceCommand(wb.Editor());
      break;
    case C::kSaveSource:
      SaveSource(wb.Editor());
      break;
    case C::kSaveSourceAs:
      SaveSourceAsCommand(wb.Editor());
      break;
    case C::kExit:
      ExitCommand(wb.Editor());  // returns when unsaved changes were not saved
      break;
    case C::kCut:
      EditCut(wb.Editor());
      break;
    case C::kCopy:
      EditCopy(wb.Editor());
      break;
    case C::kPaste:
      EditPaste(wb.Editor());
      break;
    case C::kDeleteBlock:
      EditDeleteBlock(wb.Editor());
      break;
    case C::kCopyToSystemClipboard:
      CopyToSystemClipboardCommand(wb);
      break;
    case C::kPasteFromSystemClipboard:
      PasteFromSystemClipboardCommand(wb);
      break;
    case C::kDownloadSource:
      DownloadSourceCommand(wb);
      break;
    case C::kArrangeColumns:
      EditArrangeColumns(wb.Editor());
      break;
    case C::kUseProcessor:
      SetCpu(wb, value);
      break;
    case C::kReferenceForLine:
      wb.OpenReference(LineMnemonicWord(std::string_view(wb.core.text.Line(wb.core.text.cursorLine),
                                                         kLineWidth)));
      break;
    case C::kReferenceIndex:
      wb.OpenReferenceIndex();
      break;
    case C::kStackAddress:
      StackAddressDialog(wb);
      break;
    case C::kPrintListing:
    case C::kChangeDirectory:
    case C::kDosShell:
    case C::kAssemble:
    case C::kAssembleToFile:
    case C::kPreviousError:
    case C::kNextError:
    case C::kAssembleAndTrace:
    case C::kCheckExercise:
    case C::kToggleLineMode:
    case C::kTraceDosShell:
      LaterCommand(wb, command);
      break;
    case C::kTraceBreakAtCursor:
      PushFunctionKey(wb, scan::kF5);
      break;
    case C::kTraceBreakAtAddress:
      PushFunctionKey(wb, scan::kCtrlF5);
      break;
    case C::kTraceRun:
      PushFunctionKey(wb, scan::kF9);
      break;
    case C::kTraceStepInstruction:
      PushFunctionKey(wb, scan::kF7);
      break;
    case C::kTraceStepLine:
      PushFunctionKey(wb, scan::kF8);
      break;
    case C::kTraceRunToCursor:
      PushFunctionKey(wb, scan::kF4);
      break;
    case C::kTraceUndo:
      PushFunctionKey(wb, scan::kF6);
      break;
    case C::kTraceLoadMachine:
    case C::kTraceSaveMachine:
    case C::kTraceLoadBinary:
    case C::kTraceRecompile:
    case C::kTraceBackToEditor:
    case C::kTraceShowSource:
    case C::kTraceShowMemory:
    case C::kTraceReferenceForLine:
    case C::kTraceReferenceIndex:
    case C::kTraceAddWatch:
    case C::kTraceClearWatches:
    case C::kTraceClearBreakpoints:
    case C::kTraceOtherRegisters:
    case C::kTraceExplainLine:
      TraceCommand(wb, command);
      break;
  }
}

void ChooseCommand(Workbench& wb, int menu, uint8_t hotkey) {
  wb.menus.currentMenu = static_cast<int16_t>(menu);
  OpenMenu(wb.kit, wb.menus, hotkey, MenuSetId::kMain);
}

}  // namespace tz
