// Drawing the source text into the editor's text area (screen rows 2 ..
// LastRow - 2, columns 1 .. 78) with field and block colours.
#pragma once

namespace tz {

struct Workbench;

void DrawTextLine(Workbench& wb, int row, int line);
void RedrawText(Workbench& wb, int top);

}  // namespace tz
