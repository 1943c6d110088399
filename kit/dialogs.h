// The three small dialogs of the whole program: a message box that waits for a
// key, a question box that returns the key, and a one-line input field. The
// boxes are centred, save the rows they cover and put them back.
#pragma once

#include <cstdint>

#include "kit/keys.h"

namespace tz {

struct Kit;

// F1 in a box or a field opens the help page of helpContext and the box waits on.
void MessageBox(Kit& kit, const char* text, int helpContext = kHelpMessage);
// The same with a second line under the first (none when second is null).
void MessageBox(Kit& kit, const char* text, const char* second, int helpContext = kHelpMessage);
// Returns the key upper-cased; 0 for an extended key.
uint8_t AskKey(Kit& kit, const char* question, int helpContext = kHelpQuestion);
// Edits a field of maxLen cells at (row, column); buffer holds maxLen + 1 bytes.
// Returns the trimmed length, or -1 when cancelled with Esc.
int InputLine(Kit& kit, int row, int column, char* buffer, int maxLen, uint8_t attr,
              int helpContext = kHelpInput);
// Asks whether an existing file is to be overwritten until the answer is yes
// (true) or no. The picker and the editor's save ask it.
bool AskOverwrite(Kit& kit);

}  // namespace tz
