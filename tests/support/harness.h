// Helpers for screen tests: a fresh workbench on a scripted terminal, and
// reading rows of the page back as UTF-8 text and attributes.
#pragma once

#include <memory>
#include <string>

#include "app/workbench.h"
#include "tests/support/scripted_terminal.h"

namespace tz {

struct Harness {
  // A workbench of the given processors.
  explicit Harness(const ProcessorRegistry& processors = BuiltInProcessors());
  std::unique_ptr<Workbench> wb;
  ScriptedTerminal term;

  // Row text from column col, count cells (to the row's end by default), UTF-8.
  std::string Row(int row, int col = 0, int count = -1) const;
  uint8_t Attr(int row, int col) const { return wb->kit.screen.page.At(row, col).attr; }
  uint8_t Ch(int row, int col) const { return wb->kit.screen.page.At(row, col).ch; }
  // Runs f until the key script is used up (ScriptEnd) or the program exits;
  // returns the exit code, or -1 when the script ran out.
  template <typename F>
  int Run(F&& f) {
    try {
      f(*wb);
    } catch (const ScriptEnd&) {
      return -1;
    } catch (const ProgramExit& e) {
      return e.code;
    }
    return -1;
  }
};

// Code page 857 bytes of a UTF-8 text (for comparing with the page or buffer).
std::string Cp(const std::string& utf8);

}  // namespace tz
