// The editor screen and its loop: menu bar, framed text area with the title,
// status line, the about box, and the loop that hands each key to its command.
#pragma once

#include <string>

namespace tz {

struct Workbench;

// The title of the editor frame (code page 857, at most 73 characters).
std::string MakeTitle(Workbench& wb);
void DrawEditorScreen(Workbench& wb);
// The cursor's line, column and field in the frame's bottom border.
void DrawCursorPlace(Workbench& wb);
void DrawStatusLine(Workbench& wb);
void ResetTraceLayout(Workbench& wb);
void ShowAboutBox(Workbench& wb);
// Handles one key of the editor loop (the key byte already read).
void EditorKey(Workbench& wb, uint8_t key);
// The environment setting that keeps a tall terminal in 25-line mode at start
// (its value "25").
inline constexpr char kLineModeSetting[] = "TEZGAH_SATIR";
// True when the workbench starts in 50-line mode: the terminal has at least 50
// rows and the setting (null when unset) is not "25".
bool FiftyLinesAtStart(int terminalRows, const char* setting);
// True for the extended keys (scan codes) the editor runs a command on: F2, F3,
// F4, F6, F7, F8, F10 and Alt with a letter.
bool IsEditorCommandKey(uint8_t sc);
// The editor loop: never returns; the exit command throws ProgramExit.
[[noreturn]] void RunEditor(Workbench& wb);
// The exit command's last steps: blank screen, cursor home, ProgramExit(0);
// ProgramExit(1) when leaving from an error box, which asks for the recovery
// file.
[[noreturn]] void ExitProgram(Workbench& wb, bool saveRecovery = false);

}  // namespace tz
