/*
 * Draws the trace screen and reads the addresses typed on it. DrawTraceScreen paints the fixed
 * parts and then hands over to ShowTraceValues, which a redraw of the contents alone can call
 * directly. The code window is reached through FindPcLine, which finds the source line of the
 * program counter first and, when there is none, turns the session to display mode 2 and draws the
 * values again. Rows come from small layout functions built on each other, so a moved dividing row
 * or a longer panel shifts what depends on it. Scroll positions, cursor and views live in
 * tv.trace, and drawing updates some of them.
 */
#include "trace/trace_view_ui.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/breakpoints.h"
#include "core/core.h"
#include "core/explain.h"
#include "core/hex_digit.h"
#include "core/processor.h"
#include "core/symbols.h"
#include "kit/dialogs.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "text/texts.h"
#include "trace/trace_cpu_ui.h"

namespace tz {

namespace {

// The selected processor's index into the per-processor state, which grows
// to hold it.
size_t CpuIndex(const TraceView& tv) {
  // A negative targetCpu counts as processor 0. SetProcessorCount only grows the vectors, but
  // growing can move their elements, so a reference from CurrentSession or DivideRow must not be
  // held across a change to a higher processor index.
  const int c = tv.core.targetCpu < 0 ? 0 : tv.core.targetCpu;
  tv.trace.SetProcessorCount(c + 1);
  return static_cast<size_t>(c);
}

// Each window's name in its frame: the code window's in the top line left of
// the screen's title (when the title leaves room), the two watch windows',
// the memory window's on the dividing line, the stack window's on the line
// above it.
void DrawWindowNames(const TraceView& tv, const std::string& title) {
  Screen& s = tv.kit.screen;
  const uint8_t a = s.pal.TraceFrame;
  constexpr int kCodeNameColumn = 2;
  // Rounded-up centring of the title plus two cells: a title of 20 characters gives (79 - 22 + 1)
  // / 2 = 29. The name is then drawn only up to 26 characters, which leaves at least one cell
  // between the two.
  const int titleStart = (79 - static_cast<int>(title.size() + 2) + 1) / 2;
  if (titleStart > kCodeNameColumn + static_cast<int>(std::strlen(text::kTraceCodeWindowName))) {
    PutText(s, 1, kCodeNameColumn, text::kTraceCodeWindowName, a);
  }
  // The names start two columns after the vertical lines at 0, 14 and 28. They overwrite cells of
  // the dividing lines, so those lines have to be drawn before them.
  const int split = SplitRow(tv);
  PutText(s, split, 2, text::kTraceWatchWindowName, a);
  PutText(s, split, 16, text::kTraceWatchWindowName, a);
  PutText(s, split, 30, text::kTraceMemoryWindowName, a);
  PutText(s, StackTopRow(tv) - 1, 71, text::kTraceStackWindowName, a);
}

}  // namespace

const LineCode& CodeOfLine(const Core& core, int line) {
  // The result is a reference, so the empty entry has to outlive the call. The bound checked is
  // the table's size, not the length of the present text.
  static const LineCode kNone{};
  if (line < 0 || line >= kMaxLines) return kNone;
  return core.lineCode.lines[static_cast<size_t>(line)];
}

TraceSession& CurrentSession(const TraceView& tv) {
  return tv.trace.sessions[CpuIndex(tv)];
}

int16_t& DivideRow(const TraceView& tv) {
  return tv.trace.divideRow[CpuIndex(tv)];
}

int SplitRow(const TraceView& tv) {
  return tv.trace.divideRow[CpuIndex(tv)];
}

int CodeSplit(const TraceView& tv) {
  // With the split row at 19 the code window uses rows 2 to 18; the explanation line takes row 18
  // and leaves 2 to 17.
  return SplitRow(tv) - (tv.trace.explainShown ? 1 : 0);
}

void DrawExplainLine(const TraceView& tv) {
  if (!tv.trace.explainShown) return;
  Screen& s = tv.kit.screen;
  const std::string& line = tv.trace.changes.explanation;
  std::string shown = line.empty() ? std::string(text::kExplainOff) : InEditionsLetters(line);
  if (shown.size() > 68) shown.resize(68);
  // Padding to the full 68 cells lets a short explanation wipe a longer one drawn before it.
  shown.resize(68, ' ');
  PutCounted(s, SplitRow(tv) - 1, 1, shown.data(), 68, s.pal.TraceFrame);
}

const TraceCpuItems& CurrentTraceItems(const TraceView& tv) {
  return tv.items;
}

void DrawTraceMenuBar(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  PutMarked(s, 0, 0, text::kTraceMenuBar, s.pal.MenuBarText, s.pal.MenuBarHotkey);
}

void ShowTraceStatus(const TraceView& tv, int variant) {
  // The static table holds the addresses of the text pointers, not their values, so each call
  // reads the pointer as it stands then.
  static const char* const* const kStatus[4] = {&text::kTraceStatusCode,
                                                &text::kTraceStatusRegisters,
                                                &text::kTraceStatusFlags, &text::kTraceStatusData};
  if (variant < 0 || variant > 3) variant = 0;
  Screen& s = tv.kit.screen;
  PutMarked(s, s.lastRow, 0, *kStatus[variant], s.pal.MenuBarText, s.pal.MenuBarHotkey);
}

int FlagRows(const TraceView& tv) {
  // Two flags share a row and an odd one gets a row of its own: 5 flags take (5 + 1) / 2 = 3 rows.
  const int flags = tv.processor.flagCount < kMaxPanelFlags ? tv.processor.flagCount : kMaxPanelFlags;
  return (flags + 1) / 2;
}

int FlagTopRow(const TraceView& tv) {
  // Counts the rows of the first register page even while the second is shown, so the flags and
  // the stack stay in place when the page changes. With 8 register rows and 5 flags, the dividing
  // lines fall 8 and 12 rows below kPanelFirstRow, the flags start at 9 and the stack at 13.
  return kPanelFirstRow + CurrentTraceItems(tv).panelRowCount + 1;
}

int StackTopRow(const TraceView& tv) {
  return FlagTopRow(tv) + FlagRows(tv) + 1;
}

namespace {

constexpr int kPanelLabelColumn = 71;
constexpr int kPanelValueEnd = 78;  // one past the last digit

// The register rows of the page shown.
const TracePanelRow* PanelRowsShown(const TraceView& tv, int& count) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  // A processor without a second page keeps its first one, even if panelPage is 1. Labels and
  // values both take their rows from here, so they cannot show different pages.
  if (CurrentSession(tv).panelPage == 1 && cpu.pagePanelRowCount > 0) {
    count = cpu.pagePanelRowCount;
    return cpu.pagePanelRows;
  }
  count = cpu.panelRowCount;
  return cpu.panelRows;
}

// The labels and the two lines of the panel (the frame is drawn already).
void DrawPanel(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const uint8_t a = s.pal.TraceText;
  DrawPanelRegisterLabels(tv);
  JoinHorizontal(s, FlagTopRow(tv) - 1, 69, 79, 1, s.pal.TraceFrame);
  const ProcessorDescriptor& p = tv.processor;
  for (int row = 0; row < FlagRows(tv); ++row) {
    std::string labels = std::string(p.flags[2 * row].name) + "=";
    if (2 * row + 1 < p.flagCount) labels += std::string("  ") + p.flags[2 * row + 1].name + "=";
    PutText(s, FlagTopRow(tv) + row, kPanelLabelColumn, labels.c_str(), a);
  }
  JoinHorizontal(s, StackTopRow(tv) - 1, 69, 79, 1, s.pal.TraceFrame);
}

}  // namespace

void DrawPanelRegisterLabels(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const uint8_t a = s.pal.TraceText;
  int count = 0;
  const TracePanelRow* rows = PanelRowsShown(tv, count);
  // A second page's labels may be shorter than the first's.
  for (int i = 0; i < CurrentTraceItems(tv).panelRowCount; ++i) {
    // The blanked cells, columns 70 to 78, include the values, so ShowPanelValues has to run after
    // the labels are redrawn.
    FillCells(s, kPanelFirstRow + i, 70, 9, ' ', a);
  }
  for (int i = 0; i < count; ++i) {
    PutText(s, kPanelFirstRow + i, kPanelLabelColumn, *rows[i].label, a);
  }
}

// The register and flag values.
void ShowPanelValues(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const uint8_t a = s.pal.TraceText;
  const ProcessorDescriptor& p = tv.processor;
  int count = 0;
  const TracePanelRow* rows = PanelRowsShown(tv, count);
  char v[8] = {};
  for (int i = 0; i < count; ++i) {
    const ProcessorRegister& r = p.registers[rows[i].registerIndex];
    const uint16_t value = r.read(tv.core);
    const int digits = r.bits > 8 ? 4 : 2;
    if (digits == 4) {
      PutHex4(v, value);
    } else {
      PutHex2(v, static_cast<uint8_t>(value));
    }
    v[digits] = 0;
    // A long label ("AF'=") pushes its value up to the panel's last cell.
    const int labelEnd = kPanelLabelColumn + static_cast<int>(std::strlen(*rows[i].label));
    // Values are right-aligned to end in column 77: four digits start at 74, two at 76. After
    // "AF'=" the label ends at 75, so four digits move to 75 to 78. The inner limit stops there,
    // and a still longer label loses its end rather than the value running into the frame at 79.
    const int column = std::max(kPanelValueEnd - digits, std::min(labelEnd, kPanelValueEnd + 1 - digits));
    PutText(s, kPanelFirstRow + i, column, v, a);
  }
  auto bit = [&](const ProcessorFlag& f) {
    return (p.registers[f.registerIndex].read(tv.core) & f.mask) != 0 ? '1' : '0';
  };
  // The values after the labels' "=" (the names are one letter).
  for (int row = 0; row < FlagRows(tv); ++row) {
    // Starting in column 73, the text also rewrites the right flag's name: "1 Z=0" puts the left
    // bit in 73, the name in 75 and the right bit in 77, matching the spacing of the labels from
    // DrawPanel.
    std::string f(1, bit(p.flags[2 * row]));
    if (2 * row + 1 < p.flagCount) {
      const ProcessorFlag& right = p.flags[2 * row + 1];
      f += std::string(" ") + right.name + "=" + bit(right);
    }
    PutText(s, FlagTopRow(tv) + row, kPanelLabelColumn + 2, f.c_str(), a);
  }
}

void DrawTraceScreen(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  const int r = s.lastRow;
  const int split = SplitRow(tv);
  DrawTraceMenuBar(tv);
  ShowTraceStatus(tv, 0);
  const std::string title = cpu.title != nullptr ? std::string(*cpu.title) : tv.kit.app->EditorTitle();
  // The order matters, as later steps write over earlier ones: dividing lines over the frame,
  // window names over the dividing lines, and the values at the end.
  DrawFrame(s, 1, 0, r - 2, 79, title.c_str(), s.pal.TraceText, s.pal.TraceFrame, false, false);
  JoinVertical(s, 69, 1, r - 1, 1, s.pal.TraceFrame);
  JoinHorizontal(s, split, 0, 69, 1, s.pal.TraceFrame);
  JoinVertical(s, 14, split, r - 1, 1, s.pal.TraceFrame);
  JoinVertical(s, 28, split, r - 1, 2, s.pal.TraceFrame);
  DrawPanel(tv);
  DrawWindowNames(tv, title);
  ShowTraceValues(tv);
}

void ShowTraceValues(const TraceView& tv) {
  ShowPanelValues(tv);
  MarkPanelValues(tv);
  // This can call ShowTraceValues again when it leaves display mode 1. The inner call finishes in
  // mode 2 without a further round, and the windows below are then simply drawn twice.
  FindPcLine(tv);
  DrawMemoryWindow(tv);
  DrawWatchWindow(tv);
  DrawStackWindow(tv);
}

namespace {

void DrawCodeRows(const TraceView& tv) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  Screen& s = tv.kit.screen;
  Core& core = tv.core;
  TraceSession& t = CurrentSession(tv);
  const int split = CodeSplit(tv);
  const int lineCount = core.text.lineCount;
  const uint16_t pc = tv.processor.readPc(core);

  // The decoded listing stays still while PC is inside it and restarts at PC otherwise. The margin
  // of one longest instruction keeps the instruction at PC wholly in the list: with viewEnd 0120
  // and a longest instruction of 4 bytes, a PC above 011C restarts it.
  if (pc < t.viewStart || pc > static_cast<uint16_t>(t.viewEnd - tv.processor.longestInstruction)) {
    t.viewStart = pc;
  }
  // Keeps the last page full: 30 lines and a split of 19 give 17 rows, so the top line is at most
  // 13. A text shorter than the window would give a negative top, which becomes 0.
  if (t.codeTopLine >= lineCount - (split - 2)) {
    t.codeTopLine = static_cast<int16_t>(lineCount - (split - 2));
    if (t.codeTopLine < 0) t.codeTopLine = 0;
  }
  const int width = cpu.byteColumnWidth;
  // Scrolling uses up the byte column first and then the source text. With a width of 20, hScroll
  // 5 shows 15 cells of bytes and 53 of text from its start; hScroll 25 shows no bytes and 68
  // cells of text from character 5. The two parts always add up to 68.
  const int d = t.hScroll < width ? t.hScroll : width;
  // The request to follow PC is used up by one drawing, so the user can move the cursor
  // afterwards. FindPcLine has to test it before this point to scroll the line into view.
  if (t.followPc) {
    t.codeCursorLine = static_cast<int16_t>(t.pcLine);
    t.followPc = false;
  }

  int row = 2;
  int line = t.codeTopLine;
  uint16_t address = t.viewStart;
  // Display mode 2 does not depend on the source, so it fills the rows past the end of the text
  // too.
  for (; row < split && (line < lineCount || t.displayMode == 2); ++row, ++line) {
    uint8_t attr = s.pal.TraceText;
    if (t.displayMode == 1) {
      const LineCode& code = CodeOfLine(core, line);
      // A line that produced no code still prints its address, but is not coloured as a breakpoint
      // that belongs to an instruction at the same address.
      const bool breakpoint = code.count != 0 && core.breakpoints.Contains(code.address);
      if (line == t.codeCursorLine && !t.dataFocus) {
        attr = breakpoint ? s.pal.TraceHighlightBreakpoint : s.pal.TraceHighlight;
      } else if (breakpoint) {
        attr = s.pal.TraceBreakpoint;
      }
      char bytes[32];
      std::memset(bytes, ' ', sizeof bytes);
      PutHex4(bytes, code.address);
      const int shown = code.count < cpu.byteColumnBytes ? code.count : cpu.byteColumnBytes;
      for (int i = 0; i < shown; ++i) {
        // The bytes come from memory as it is now, not from the assembly, so a program that
        // changes its own code shows the changed bytes.
        PutHex2(bytes + 6 + 3 * i, core.Memory()[static_cast<uint16_t>(code.address + i)]);
      }
      if (code.count > cpu.byteColumnBytes) {
        // When the bytes do not fit, the dots replace the last one shown: with room for 4, an
        // instruction of 5 bytes appears as three bytes and "..".
        std::memcpy(bytes + 6 + 3 * (cpu.byteColumnBytes - 1), "..", 2);
      }
      PutCounted(s, row, 1, bytes + d, width - d, attr);
      PutCounted(s, row, width + 1 - d, core.text.Line(line) + t.hScroll - d, 68 - width + d, attr);
    } else {
      const bool breakpoint = core.breakpoints.Contains(address);
      if (breakpoint) attr = s.pal.TraceBreakpoint;
      char text[68];
      // The buffer is not initialised, so formatCodeLine has to set all 68 cells; zeros it leaves
      // are turned into blanks below. The address it returns is where the next row starts.
      const uint16_t next = tv.processor.formatCodeLine(core, address, text);
      for (char& c : text) {
        if (c == 0) c = ' ';
      }
      // In this mode the highlight goes with PC, not with codeCursorLine, and the mark stays even
      // when a data window has the focus.
      if (address == pc) {
        if (!t.dataFocus) attr = breakpoint ? s.pal.TraceHighlightBreakpoint : s.pal.TraceHighlight;
        text[19] = 16;
      }
      PutCounted(s, row, 1, text, 68, attr);
      address = next;
    }
  }
  if (t.displayMode == 2) {
    // One past the last instruction shown; the next drawing compares PC with it to decide whether
    // the list may stay.
    t.viewEnd = address;
    return;
  }
  for (; row < split; ++row) FillCells(s, row, 1, 68, ' ', s.pal.TraceText);
  // With codeTopLine 10 and pcLine 12 the mark goes to row 4. It moves left with the text and is
  // left out once it would reach the frame in column 0.
  const int markRow = t.pcLine - t.codeTopLine + 2;
  const int markCol = cpu.pcMarkerColumn - t.hScroll;
  if (markRow >= 2 && markRow < split && markCol >= 1) {
    const char mark = 16;
    PutChars(s, markRow, markCol, &mark, 1);
  }
}

}  // namespace

void DrawCodeWindow(const TraceView& tv) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  if (cpu.drawCodeWindow != nullptr) {
    cpu.drawCodeWindow(tv);
  } else {
    DrawCodeRows(tv);
  }
  DrawExplainLine(tv);
}

void FindPcLine(const TraceView& tv) {
  const TraceCpuItems& cpu = CurrentTraceItems(tv);
  // A processor that draws its own code window takes no part in the line search or in the switch
  // to display mode 2.
  if (cpu.drawCodeWindow != nullptr) {
    DrawCodeWindow(tv);
    return;
  }
  Core& core = tv.core;
  TraceSession& t = CurrentSession(tv);
  const int lineCount = core.text.lineCount;
  const uint16_t pc = tv.processor.readPc(core);
  // The remembered line may lie past the end of a text that has become shorter.
  if (t.pcLine >= lineCount) t.pcLine = 0;
  int found = -1;
  auto holdsPc = [&](int line) {
    const LineCode& code = CodeOfLine(core, line);
    return code.address == pc && code.count != 0;
  };
  for (int line = t.pcLine; line < lineCount && found < 0; ++line) {
    if (holdsPc(line)) found = line;
  }
  for (int line = 0; line < t.pcLine && found < 0; ++line) {
    if (holdsPc(line)) found = line;
  }
  if (found >= 0) {
    t.pcLine = static_cast<uint16_t>(found);
    const int split = CodeSplit(tv);
    if (t.followPc && (found < t.codeTopLine || found >= t.codeTopLine + split - 2)) {
      t.codeTopLine = static_cast<int16_t>(found);
    }
    DrawCodeWindow(tv);
    return;
  }
  if (t.displayMode == 2) {
    DrawCodeWindow(tv);
    return;
  }
  MessageBox(tv.kit, text::kLeftSourceSwitchingMode);
  // The mode must change before the redraw, which comes back through FindPcLine and would
  // otherwise show the message again without end.
  t.displayMode = 2;
  t.ForgetDecodedView();
  ShowTraceValues(tv);
}

bool ParseLeadingHex(const char* text, uint16_t& value) {
  auto digit = [](char c) { return HexDigitValue(static_cast<uint8_t>(c)); };
  if (digit(text[0]) < 0) return false;
  unsigned v = 0;
  for (int i = 0; text[i] != 0 && digit(text[i]) >= 0; ++i) {
    // Only the last four digits of the leading run count: "12345" gives 2345, and "1FXY" gives
    // 001F. On failure value is left as it was.
    v = (v << 4 | static_cast<unsigned>(digit(text[i]))) & 0xFFFF;
  }
  value = static_cast<uint16_t>(v);
  return true;
}

bool ParseAddress(Core& core, const char* text, uint16_t& value) {
  auto digit = [](char c) { return HexDigitValue(static_cast<uint8_t>(c)); };
  std::string_view t(text);
  auto trim = [](std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  };
  t = trim(t);
  if (t.empty()) return false;
  // Starting at the second character keeps a leading sign from being taken as the separator. Only
  // the first sign separates, so "A+1-2" fails on the offset "1-2".
  const size_t sign = t.find_first_of("+-", 1);
  const std::string_view name = trim(t.substr(0, sign));
  int offset = 0;
  if (sign != std::string_view::npos) {
    const std::string_view n = trim(t.substr(sign + 1));
    if (n.empty() || n.size() > 4) return false;
    for (char c : n) {
      if (digit(c) < 0) return false;
      offset = offset << 4 | digit(c);
    }
    if (t[sign] == '-') offset = -offset;
  }
  if (!name.empty()) {
    // Symbols go before numbers, so a symbol named BEEF hides the number BEEF. LookupSymbol
    // reports failure through the two flags in core.symbols, which are read right after the call.
    const uint16_t symbol = LookupSymbol(core, name.data(), static_cast<int>(name.size()));
    if (!core.symbols.symbolMissing && !core.symbols.symbolTooLong) {
      // Sums wrap in both directions: 0005 - 8 gives FFFD and FFFE + 4 gives 0002.
      value = Wrap(symbol + offset);
      return true;
    }
  }
  // Without an offset, trailing characters are allowed, so "0100H" reads as 0100, while "0100H+1"
  // is refused below unless 0100H is a symbol. The copy supplies the ending zero that a
  // string_view lacks.
  if (sign == std::string_view::npos) return ParseLeadingHex(std::string(name).c_str(), value);
  // A number with an offset: every character of it a digit.
  if (name.empty() || name.size() > 4) return false;
  int base = 0;
  for (char c : name) {
    if (digit(c) < 0) return false;
    base = base << 4 | digit(c);
  }
  value = Wrap(base + offset);
  return true;
}

bool AskAddress(const TraceView& tv, int row, int column, int maxLen, uint16_t& value,
                int helpContext) {
  char buffer[40];
  if (maxLen > static_cast<int>(sizeof buffer) - 1) maxLen = static_cast<int>(sizeof buffer) - 1;
  for (;;) {
    const int length = InputLine(tv.kit, row, column, buffer, maxLen, tv.kit.screen.pal.DialogInput,
                                 helpContext);
    if (length < 0) return false;
    if (ParseAddress(tv.core, buffer, value)) return true;
    // Enter on an empty field just asks again, without a message.
    if (length > 0) MessageBox(tv.kit, text::kUndefinedSymbol);
  }
}

bool AskHexNumber(const TraceView& tv, int row, int column, int maxLen, uint16_t& value,
                  int helpContext) {
  char buffer[16];
  for (;;) {
    if (InputLine(tv.kit, row, column, buffer, maxLen, tv.kit.screen.pal.DialogInput,
                  helpContext) < 0) {
      return false;
    }
    if (ParseLeadingHex(buffer, value)) return true;
  }
}

// Rows of the stack window below its first row.
int StackSpan(const TraceView& tv) {
  // With lastRow 24 and the stack starting at row 15 this is 7: rows 15 to 22, less the first.
  return tv.kit.screen.lastRow - 2 - StackTopRow(tv);
}

// Rows of the watch and memory windows.
int DataRows(const TraceView& tv) {
  // The split row itself holds the dividing line, so lastRow 24 and a split of 19 leave 3 rows, 20
  // to 22.
  return tv.kit.screen.lastRow - 2 - SplitRow(tv);
}

uint16_t Wrap(int value) {
  return static_cast<uint16_t>(value & 0xFFFF);
}

bool WordLowFirst(const TraceView& tv) {
  return tv.processor.wordOrder == WordOrder::kLowFirst;
}

uint16_t ReadWatchedWord(const TraceView& tv, uint16_t address) {
  const uint8_t* memory = tv.core.Memory();
  const uint8_t first = memory[address];
  // A word at FFFF takes its second byte from 0000. The bytes 34 12 read as 1234 low byte first
  // and as 3412 high byte first.
  const uint8_t second = memory[Wrap(address + 1)];
  return WordLowFirst(tv) ? static_cast<uint16_t>(second << 8 | first)
                          : static_cast<uint16_t>(first << 8 | second);
}

void DrawMemoryWindow(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const uint8_t* memory = tv.core.Memory();
  const int split = SplitRow(tv);
  for (int r = split + 1; r <= s.lastRow - 2; ++r) {
    const uint16_t a = Wrap(tv.trace.memoryWindowStart + 8 * (r - split - 1));
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = memory[Wrap(a + i)];
    // "AAAA  BB BB BB BB BB BB BB BB"
    char line[29];
    std::memset(line, ' ', sizeof line);
    PutHex4(line, a);
    for (int i = 0; i < 8; ++i) PutHex2(line + 6 + 3 * i, b[i]);
    PutCounted(s, r, 30, line, static_cast<int>(sizeof line), s.pal.TraceText);
    for (int i = 0; i < 8; ++i) {
      if (ByteChanged(tv, Wrap(a + i))) {
        // The line starts in column 30 and its bytes at offset 6, so byte i has its digits in 36 +
        // 3i and 37 + 3i: byte 2 in 42 and 43.
        SetAttr(s, r, 36 + 3 * i, s.pal.TraceChanged);
        SetAttr(s, r, 37 + 3 * i, s.pal.TraceChanged);
      }
    }
    PutChars(s, r, 60, reinterpret_cast<const char*>(b), 8);
  }
}

void DrawWatchWindow(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  const uint8_t* memory = tv.core.Memory();
  const int split = SplitRow(tv);
  const int rows = DataRows(tv);
  // Also protects the remainder by rows below from a division by zero when the dividing row is at
  // the bottom.
  if (rows <= 0) return;
  for (int i = 0; i < tv.trace.watchCount && i < 2 * rows; ++i) {
    const WatchEntry& w = tv.trace.watches[i];
    // The list fills the left column, then the right: with 3 rows, watches 0 to 2 start in column
    // 1 and 3 to 5 in column 15. Later ones stay in the list but are not drawn.
    const int row = split + 1 + i % rows;
    const int col = i < rows ? 1 : 15;
    // The blanks after a byte's two digits erase the rest of a word shown there before.
    char value[4] = {' ', ' ', ' ', ' '};
    if (w.size == 2) {
      PutHex4(value, ReadWatchedWord(tv, w.address));
    } else {
      PutHex2(value, memory[w.address]);
    }
    PutCounted(s, row, col, w.name, 8, s.pal.TraceText);
    // Between the name and a word: which byte comes first.
    const char* order = w.size != 2 ? " " : WordLowFirst(tv) ? text::kWatchMarkLowFirst
                                                               : text::kWatchMarkHighFirst;
    PutCounted(s, row, col + 8, order, 1, s.pal.TraceText);
    const bool changed =
        ByteChanged(tv, w.address) || (w.size == 2 && ByteChanged(tv, Wrap(w.address + 1)));
    PutCounted(s, row, col + 9, value, 4, ValueAttr(tv, changed));
  }
}

void DrawStackWindow(const TraceView& tv) {
  Screen& s = tv.kit.screen;
  DataWindowSelection& sel = tv.trace.select;
  const uint16_t sp = tv.processor.readSp(tv.core);
  // The view follows SP until stackViewFixed is set, and then keeps its start while SP moves.
  if (!sel.stackViewFixed) sel.stackViewStart = sp;
  const int top = StackTopRow(tv);
  const int bottom = s.lastRow - 2;
  for (int row = bottom; row >= top; --row) {
    // Addresses grow upwards from the bottom row: with a start of FF00, the bottom row shows FF00
    // and the one above it FF01.
    const uint16_t a = Wrap(sel.stackViewStart + (bottom - row));
    char line[7] = {0, 0, 0, 0, ' ', 0, 0};
    PutHex4(line, a);
    PutHex2(line + 5, tv.core.Memory()[a]);
    PutCounted(s, row, 71, line, 4, s.pal.TraceText);
    PutCounted(s, row, 75, line + 4, 3, s.pal.TraceText);
    if (ByteChanged(tv, a)) {
      SetAttr(s, row, 76, s.pal.TraceChanged);
      SetAttr(s, row, 77, s.pal.TraceChanged);
    }
    // The blank just written in column 75 has removed any old mark. In a fixed view SP may lie
    // outside the rows, and then no mark appears.
    if (a == sp) {
      const char mark = 16;
      PutChars(s, row, 75, &mark, 1);
    }
  }
}

}  // namespace tz
