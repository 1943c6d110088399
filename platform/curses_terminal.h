// The ncursesw terminal backend: shows the text page, decodes keys into BIOS
// form, restores the terminal on every way out.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal.h"

namespace tz {

enum class OpenResult { kOk, kTooSmall, kNoTerminal };

// Starts full-screen mode. On failure the terminal is left as it was.
// tooSmallNotice (UTF-8) is shown centred while the terminal is resized below
// the page's size; its "%d" names the rows the current line mode needs.
std::unique_ptr<Terminal> OpenCursesTerminal(OpenResult& result, const std::string& tooSmallNotice);
// The notice for a page of rows lines: "%d" in it becomes the number.
std::string TooSmallNoticeFor(const std::string& notice, int rows);
// Leaves full-screen mode (idempotent; safe from the signal path).
void CloseCursesTerminal();
// True when the terminal (or NO_COLOR) asks for the monochrome palette.
bool CursesWantsMonochrome();

}  // namespace tz
