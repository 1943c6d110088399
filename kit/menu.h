// The pull-down menus of the editor and of the trace screen (both as tables)
// and the one engine that runs them interactively or with a preset hotkey. The
// engine hands the chosen command to MenuState::perform, which the application
// sets to its dispatcher, where every menu command and editor shortcut lives
// once.
#pragma once

#include <cstdint>
#include <functional>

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
  // DERLE.
  kAssemble,
  kAssembleToFile,
  kUseM6800,
  kUseZ80,
  kUseExample,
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
};

// One row of a drop-down: its whole text with both sides (hotkey letter
// between two "@"), its status-row hint (null for a separator), its command.
struct MenuItem {
  const char* const* text;
  const char* const* hint;
  MenuCommandId command;
  bool needsMachineCode;  // grey while the processor has no machine code (the example one)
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

struct MenuState {
  int16_t currentMenu = 0;  // shared by both sets
  // The item last chosen in each menu: a menu opens on it.
  int8_t selected[2][kMenuCount] = {};
  // Set by the application: performs a chosen command; says whether the
  // selected processor lacks machine code (its needsMachineCode items are
  // grey); draws the values an open drop-down shows (the stack address in
  // SEÇENEKLER).
  std::function<void(MenuSetId, MenuCommandId)> perform;
  std::function<bool()> noMachineCode;
  std::function<void(Screen&, MenuSetId, int menu)> drawValues;
  // Says whether a command cannot be chosen now (its item is grey): the
  // exercise check without a check file beside the source.
  std::function<bool(MenuCommandId)> unavailable;
};

const MenuDescriptor& MenuOf(MenuSetId set, int menu);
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
