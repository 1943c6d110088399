// Putting text written elsewhere into the fixed fields of a source line (label,
// mnemonic, operand, comment): the TABs of a file being loaded, and the EDIT
// command that rearranges lines typed or pasted without regard to the columns.
#pragma once

#include <string>
#include <string_view>

namespace tz {

// The line with each TAB replaced by spaces up to the first column of the next
// field (label -> mnemonic -> operand -> comment). In the comment field, and
// on a comment line (a '*' in column 0), a TAB goes on to the next multiple of
// eight columns. The result may be longer than a line; the caller cuts it.
std::string PlaceTabbedFields(std::string_view line);

// Rearranges one line of width characters (space padded) in place: a word in
// column 0 is the label, the next word the mnemonic, the next the operand (the
// words of an operand joined by commas stay one operand, and so does a quoted
// string), and the rest the comment; anything from a ';' on is the comment too.
// Comment lines and blank lines stay as they are. False, with the line
// unchanged, when the arranged line would not fit in width characters.
bool ArrangeInColumns(char* line, int width);

}  // namespace tz
