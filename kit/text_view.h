// Drawing the source text into the editor's text area (screen rows 2 ..
// LastRow - 2, columns 1 .. 78) with field and block colours.
#pragma once

namespace tz {

struct Screen;
struct SourceText;

void DrawTextLine(Screen& s, const SourceText& t, int row, int line);
void RedrawText(Screen& s, SourceText& t, int top);

}  // namespace tz
