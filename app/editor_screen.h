// The editor screen and its loop: menu bar, framed text area with the title,
// status line, the about box, and the loop that hands each key to its command.
#pragma once

#include <string>

namespace tz {

struct Workbench;

// The title of the editor frame (code page 857, at most 73 characters).
std::string MakeTitle(Workbench& wb);
void DrawEditorScreen(Workbench& wb);
void DrawStatusLine(Workbench& wb);
void ResetTraceLayout(Workbench& wb);
void ShowAboutBox(Workbench& wb);
// Handles one key of the editor loop (the key byte already read).
void EditorKey(Workbench& wb, uint8_t key);
// The editor loop: never returns; the exit command throws ProgramExit.
[[noreturn]] void RunEditor(Workbench& wb);
// The exit command's last steps: blank screen, cursor home, ProgramExit(0);
// ProgramExit(1) when leaving from an error box, which asks for the recovery
// file.
[[noreturn]] void ExitProgram(Workbench& wb, bool saveRecovery = false);

}  // namespace tz
