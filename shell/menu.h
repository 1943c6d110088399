// The pull-down menus of the editor and of the trace screen (both as tables),
// the one engine that runs them interactively or with a preset hotkey, and the
// dispatcher in which every menu command and editor shortcut lives once.
#pragma once

#include <cstdint>
#include <functional>

namespace tz {

struct Workbench;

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
  // İZLE.
  kTraceAddWatch,
  kTraceClearWatches,
  kTraceBreakAtCursor,
  kTraceBreakAtAddress,
  kTraceClearBreakpoints,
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
  bool greyForExample;  // not available while the example processor is selected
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
  // The trace screen's own commands (file items, recompile, back to the editor,
  // display modes, watches, clearing breakpoints); set by the trace screen.
  std::function<void(Workbench&, MenuCommandId)> traceCommand;
};

const MenuDescriptor& MenuOf(MenuSetId set, int menu);
// True when item is shown grey and skipped by the selection.
bool MenuItemGreyed(const Workbench& wb, const MenuItem& item);

// Runs menu CurrentMenu of set: presetKey 0 opens it for choice; otherwise the
// item with that hotkey is chosen and performed without drawing anything.
void RunMenu(Workbench& wb, uint8_t presetKey, MenuSetId set);
// RunMenu with the status row kept aside and put back.
void OpenMenu(Workbench& wb, uint8_t presetKey, MenuSetId set);
// CurrentMenu = menu, then OpenMenu on the editor's menus: performs the command
// of hotkey, or, with hotkey 0, opens the menu for choice.
void ChooseCommand(Workbench& wb, int menu, uint8_t hotkey);
// Performs the selected item of menu CurrentMenu of set.
void DispatchMenuCommand(Workbench& wb, MenuSetId set);
// The commands that leave the editor's own domain (assembling, listings,
// tracing, the DOS shell, changing directory, the line mode), in commands.cpp.
void LaterCommand(Workbench& wb, MenuCommandId command);

}  // namespace tz
