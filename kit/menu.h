// The pull-down menus of the editor and of the trace screen (both as tables)
// and the one engine that runs them interactively or with a preset hotkey. The
// engine hands the chosen command to MenuState::perform, which the application
// sets to its dispatcher, where every menu command and editor shortcut lives
// once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tz {

struct Kit;
struct Screen;

enum class MenuSetId : uint8_t { kMain, kTrace };

// Every command the menus can choose.
enum class MenuCommandId : uint8_t {
  kNone,  // separators
  // Editor: DOSYA.
  kNewSource,
  kLoadSource,
  kSaveSource,
  kSaveSourceAs,
  kPrintListing,
  kChangeDirectory,
  kDosShell,
  kExit,
  // EDIT.
  kCut,
  kCopy,
  kPaste,
  kDeleteBlock,
  kArrangeColumns,
  // DERLE.
  kAssemble,
  kAssembleToFile,
  kUseProcessor,  // the item's value: the processor's TargetCpu index
  kPreviousError,
  kNextError,
  kCheckExercise,
  kReferenceForLine,  // Ctrl-F1
  kReferenceIndex,    // Shift-F1
  // İZLE, SEÇENEKLER.
  kStackAddress,
  kAssembleAndTrace,
  kToggleLineMode,
  // Trace screen: DOSYA.
  kTraceLoadMachine,
  kTraceSaveMachine,
  kTraceLoadBinary,
  kTraceDosShell,
  // DERLE.
  kTraceRecompile,
  kTraceBackToEditor,
  // KOMUTLAR.
  kTraceShowSource,
  kTraceShowMemory,
  kTraceReferenceForLine,
  kTraceReferenceIndex,
  // İZLE.
  kTraceAddWatch,
  kTraceClearWatches,
  kTraceBreakAtCursor,
  kTraceBreakAtAddress,
  kTraceClearBreakpoints,
  kTraceOtherRegisters,
  kTraceExplainLine,
  // ÇALIŞTIR.
  kTraceRun,
  kTraceStepInstruction,
  kTraceStepLine,
  kTraceRunToCursor,
  kTraceUndo,
  // The page around the web edition (grey where there is none): EDIT's system
  // clipboard, DOSYA's download.
  kCopyToSystemClipboard,
  kPasteFromSystemClipboard,
  kDownloadSource,
};

// One row of a drop-down: its whole text with both sides (hotkey letter
// between two "@"), its status-row hint (null for a separator), its command.
struct MenuItem {
  const char* const* text;
  const char* const* hint;
  MenuCommandId command;
  bool needsMachineCode;  // grey while the processor has no machine code
  int16_t value = 0;      // what the command works on (kUseProcessor: which)
};

// One processor's row of DERLE as its descriptor gives it (code page 857):
// the text without the frame, its hotkey letter upper case between two "@",
// and its hint.
struct ProcessorMenuRow {
  const char* text;
  const char* hint;
};


struct MenuDescriptor {
  int16_t column;      // left column of the drop-down frame
  int16_t barColumn;   // first column of the title's highlight in the bar
  int16_t titleWidth;  // the highlight covers the title and one space on each side
  const MenuItem* items;
  uint8_t itemCount;
  const char* const* hotkeys;  // hotkey of item i at index i; a space for a separator
};

inline constexpr int kMenuCount = 5;

// The menus as shown: the fixed tables, with DERLE's processor rows and the
// exit command's hint filled in (BuildMenus). Not copied: the descriptors
// point into it.
struct MenuTables {
  MenuTables();
  MenuTables(const MenuTables&) = delete;
  MenuTables& operator=(const MenuTables&) = delete;

  MenuDescriptor main[kMenuCount];
  MenuDescriptor trace[kMenuCount];
  std::vector<MenuItem> mainFile;
  std::vector<MenuItem> compile;
  std::vector<MenuItem> traceFile;
  std::vector<std::string> rowTexts;
  std::vector<const char*> rowTextPointers;
  std::vector<const char*> rowHints;
  std::string compileHotkeys;
  const char* compileHotkeysPointer = nullptr;
  std::string exitHint;
  const char* exitHintPointer = nullptr;
};

struct MenuState {
  MenuTables tables;
  int16_t currentMenu = 0;  // shared by both sets
  // The item last chosen in each menu: a menu opens on it.
  int8_t selected[2][kMenuCount] = {};
  // Set by the application: performs a chosen command; says whether the
  // selected processor lacks machine code (its needsMachineCode items are
  // grey); draws the values an open drop-down shows (the stack address in
  // SEÇENEKLER).
  std::function<void(MenuSetId, const MenuItem&)> perform;
  std::function<bool()> noMachineCode;
  std::function<void(Screen&, MenuSetId, int menu)> drawValues;
  // Says whether a command cannot be chosen here (its item is grey): what the
  // edition has no means for (the shell in a browser, the page's clipboard
  // and download in a terminal).
  std::function<bool(MenuCommandId)> unavailable;
};

// Puts the processors' rows into DERLE (in TargetCpu order) and sets the exit
// command's hint.
void BuildMenus(MenuTables& tables, const std::vector<ProcessorMenuRow>& processors,
                const std::string& exitHint);

const MenuDescriptor& MenuOf(const MenuState& ms, MenuSetId set, int menu);
// True when item is shown grey and skipped by the selection.
bool MenuItemGreyed(const MenuState& ms, const MenuItem& item);

// The menu of the bar an Alt key opens, or -1: the title's hotkey as on the
// Turkish Q keyboard, and also the key of its US-layout letter (İ as I, Ç as
// C) when no other title of the bar takes that key.
int MenuForAltKey(MenuSetId set, uint8_t sc);

// Runs menu CurrentMenu of set: presetKey 0 opens it for choice; otherwise the
// item with that hotkey is chosen and performed without drawing anything.
void RunMenu(Kit& kit, MenuState& ms, uint8_t presetKey, MenuSetId set);
// RunMenu with the status row kept aside and put back.
void OpenMenu(Kit& kit, MenuState& ms, uint8_t presetKey, MenuSetId set);

}  // namespace tz
