// The ncursesw terminal backend: shows the text page, decodes keys into BIOS
// form, restores the terminal on every way out.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal.h"

namespace tz {

// Why full-screen mode did not start: standard input or output is not a
// terminal; terminfo does not know TERM; the terminal cannot place the cursor;
// the terminal was too small and the user ended the wait.
enum class OpenResult { kOk, kNotATerminal, kUnknownTerminal, kNoTerminal, kTooSmall };

// Starts full-screen mode. On failure the terminal is left as it was.
// tooSmallNotice (UTF-8, a format taking the columns and rows needed and the
// columns and rows the terminal has) is shown centred whenever the terminal is
// smaller than the page. A terminal too small at start-up shows it with
// startHint below and waits until it has grown; Esc or Ctrl-C ends the wait
// (kTooSmall).
std::unique_ptr<Terminal> OpenCursesTerminal(OpenResult& result, const std::string& tooSmallNotice,
                                             const std::string& startHint);
// Leaves full-screen mode (idempotent; safe from the signal path).
void CloseCursesTerminal();
// True when the terminal (or NO_COLOR) asks for the monochrome palette.
bool CursesWantsMonochrome();

}  // namespace tz
