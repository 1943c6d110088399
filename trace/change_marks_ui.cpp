/*
 * Finds what a command changed by comparing copies taken around it, and paints the result onto the
 * register panel. BeginCommandMarks must run before the processor executes and EndCommandMarks
 * after it. Memory is compared at once, the panel only when MarkPanelValues next runs, because its
 * copies are characters read back off the screen after a redraw. The marks stay in
 * tv.trace.changes and are painted again on later calls until a new comparison or ClearChangeMarks
 * replaces them.
 */
#include "trace/change_marks_ui.h"

#include <cstring>

#include "core/core.h"
#include "kit/dialogs.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "trace/trace_cpu_ui.h"
#include "trace/trace_view_ui.h"

namespace tz {

namespace {

constexpr int kPanelWidth = kPanelLastColumn - kPanelFirstColumn + 1;

// The rows of the register and flag panel: from the top of the frame's inside
// down to the stack window (which follows SP and has marks of its own).
int PanelRows(const TraceView& tv) {
  return StackTopRow(tv);
}

int PanelPages(const TraceView& tv) {
  return CurrentTraceItems(tv).pagePanelRowCount > 0 ? 2 : 1;
}

void CopyPanel(const TraceView& tv, std::vector<uint8_t>& cells) {
  // The copy is one array with nine cells to a row: row 2, column 75 lands at 2 * 9 + 5 = 23.
  // Cells off the text page stay blank.
  const Screen& s = tv.kit.screen;
  const int rows = PanelRows(tv);
  cells.assign(static_cast<size_t>(rows * kPanelWidth), ' ');
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kPanelWidth; ++c) {
      if (TextPage::Inside(r, kPanelFirstColumn + c)) {
        cells[static_cast<size_t>(r * kPanelWidth + c)] = s.page.At(r, kPanelFirstColumn + c).ch;
      }
    }
  }
}

// Every page of the panel drawn afresh and copied, the page on screen last.
void CopyPages(const TraceView& tv, std::vector<uint8_t> (&pages)[2]) {
  TraceSession& t = CurrentSession(tv);
  // The session's panelPage is switched for each copy and must be put back before the last redraw,
  // or the user would be left on another page.
  const int16_t shown = t.panelPage;
  for (int p = 0; p < PanelPages(tv); ++p) {
    t.panelPage = static_cast<int16_t>(p);
    DrawPanelRegisterLabels(tv);
    ShowPanelValues(tv);
    CopyPanel(tv, pages[p]);
  }
  t.panelPage = shown;
  DrawPanelRegisterLabels(tv);
  ShowPanelValues(tv);
}

}  // namespace

void BeginCommandMarks(const TraceView& tv) {
  ChangeMarks& m = tv.trace.changes;
  CopyPages(tv, m.panelBefore);
  const uint8_t* memory = tv.core.Memory();
  m.memoryBefore.assign(memory, memory + kMemorySize);
  m.panelPending = false;
  m.holdMessages = true;
}

void EndCommandMarks(const TraceView& tv) {
  ChangeMarks& m = tv.trace.changes;
  m.holdMessages = false;
  const uint8_t* memory = tv.core.Memory();
  m.byteChanged.assign(kMemorySize, 0);
  m.anyByte = false;
  // Without a copy from BeginCommandMarks the sizes differ and no byte is marked.
  if (m.memoryBefore.size() == kMemorySize) {
    for (size_t a = 0; a < kMemorySize; ++a) {
      if (memory[a] != m.memoryBefore[a]) {
        m.byteChanged[a] = 1;
        m.anyByte = true;
      }
    }
  }
  m.panelPending = !m.panelBefore[0].empty();
}

void ClearChangeMarks(const TraceView& tv) {
  ChangeMarks& m = tv.trace.changes;
  m.byteChanged.clear();
  m.anyByte = false;
  for (auto& page : m.panelMarked) page.clear();
  m.panelAny = false;
  m.panelPending = false;
}

bool ByteChanged(const TraceView& tv, uint16_t address) {
  const ChangeMarks& m = tv.trace.changes;
  // anyByte is tested first: ClearChangeMarks leaves byteChanged empty, and indexing it then would
  // be out of range.
  return m.anyByte && m.byteChanged[address] != 0;
}

uint8_t ValueAttr(const TraceView& tv, bool changed) {
  const Palette& pal = tv.kit.screen.pal;
  return changed ? pal.TraceChanged : pal.TraceText;
}

void MarkPanelValues(const TraceView& tv) {
  ChangeMarks& m = tv.trace.changes;
  Screen& s = tv.kit.screen;
  const int rows = PanelRows(tv);
  const size_t cells = static_cast<size_t>(rows * kPanelWidth);
  if (m.panelPending) {
    // Cleared before CopyPages redraws the panel, so a call that came back here could not start
    // the comparison again.
    m.panelPending = false;
    std::vector<uint8_t> now[2];
    CopyPages(tv, now);  // the labels drawn afresh carry no mark of before
    m.panelAny = false;
    for (int p = 0; p < PanelPages(tv); ++p) {
      std::vector<uint8_t>& marked = m.panelMarked[p];
      marked.assign(cells, 0);
      // The panel's height may have changed since the copy, or this page may not have been copied;
      // such a page gets no marks.
      if (now[p].size() != cells || m.panelBefore[p].size() != cells) continue;
      // A changed cell marks the whole value it belongs to, label included:
      // the run of non-blank cells around it ("BC=0003", "Z=1").
      for (int r = 0; r < rows; ++r) {
        const uint8_t* line = &now[p][static_cast<size_t>(r * kPanelWidth)];
        const uint8_t* was = &m.panelBefore[p][static_cast<size_t>(r * kPanelWidth)];
        for (int c = 0; c < kPanelWidth; ++c) {
          if (line[c] == was[c]) continue;
          // When BC=0003 at cell 0 becomes BC=0013, cell 5 differs and the run widens to cells 0
          // through 6. Runs are measured in the new drawing.
          int first = c;
          int last = c;
          while (first > 0 && line[first - 1] != ' ') --first;
          while (last < kPanelWidth - 1 && line[last + 1] != ' ') ++last;
          for (int k = first; k <= last; ++k) marked[static_cast<size_t>(r * kPanelWidth + k)] = 1;
          m.panelAny = true;
        }
      }
    }
  }
  const int page = CurrentSession(tv).panelPage == 1 && PanelPages(tv) == 2 ? 1 : 0;
  const std::vector<uint8_t>& marked = m.panelMarked[page];
  if (!m.panelAny || marked.size() != cells) return;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kPanelWidth; ++c) {
      if (marked[static_cast<size_t>(r * kPanelWidth + c)] != 0) {
        SetAttr(s, r, kPanelFirstColumn + c, s.pal.TraceChanged);
      }
    }
  }
}

void TraceMessage(const TraceView& tv, const char* text) {
  // A new message is compared with the last held one only: A, A, B, A is held as A, B, A.
  ChangeMarks& m = tv.trace.changes;
  if (!m.holdMessages) {
    MessageBox(tv.kit, text);
    return;
  }
  // A message repeated by a loop (a waiting instruction run many times) is
  // shown once.
  if (m.heldMessages.empty() || m.heldMessages.back() != text) m.heldMessages.emplace_back(text);
}

void ShowHeldMessages(const TraceView& tv) {
  ChangeMarks& m = tv.trace.changes;
  std::vector<std::string> held;
  // Taken out first, so the queue is already empty while the boxes are open.
  held.swap(m.heldMessages);
  for (const std::string& text : held) MessageBox(tv.kit, text.c_str());
}

}  // namespace tz
