#include "check/check_ui.h"

#include <algorithm>
#include <cstdio>

#include "core/core.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "platform/terminal.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

namespace {

// The window's frame: rows 2 .. LastRow - 2, columns 2 .. 77; the rows inside.
constexpr int kTop = 2;
constexpr int kLeft = 2;
constexpr int kWidth = 75;
constexpr int kTextWidth = kWidth - 3;

int VisibleRows(const Screen& s) {
  return s.lastRow - 2 - kTop - 1;
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Draw(const CheckView& cv) {
  Screen& s = cv.kit.screen;
  const CheckUiState& st = cv.state;
  DrawFrame(s, kTop, kLeft, s.lastRow - 2 - kTop, kWidth, text::kCheckWindowTitle, s.pal.PickerList,
            s.pal.PickerFrame, true, false);
  const int visible = VisibleRows(s);
  for (int i = 0; i < visible; ++i) {
    const int r = st.top + i;
    const int row = kTop + 1 + i;
    const bool chosen = r == st.selected && r < static_cast<int>(st.rows.size());
    const uint8_t attr = chosen ? s.pal.PickerCursor : s.pal.PickerList;
    FillCells(s, row, kLeft + 1, kWidth - 1, ' ', attr);
    if (r >= static_cast<int>(st.rows.size())) continue;
    const std::string& t = st.rows[r].text;
    PutCounted(s, row, kLeft + 2, t.data(), std::min<int>(static_cast<int>(t.size()), kTextWidth),
               attr);
  }
  FillCells(s, s.lastRow, 0, TextPage::kCols, ' ', s.pal.MenuBarText);
  PutMarked(s, s.lastRow, 0, text::kCheckWindowStatus, s.pal.MenuBarText, s.pal.MenuBarHotkey);
  HideCursor(s);
}

bool IsVerdict(const CheckUiState& st, int r) {
  return r >= 0 && r < static_cast<int>(st.rows.size()) && st.rows[r].caseIndex >= 0;
}

// Moves the selection by delta rows, onto the nearest verdict row in that
// direction (or back to the last one passed), and scrolls it into view with
// the rows of its mismatches where they fit. Without verdict rows (the
// file's errors) the rows scroll.
void Move(const CheckView& cv, int delta) {
  CheckUiState& st = cv.state;
  const int n = static_cast<int>(st.rows.size());
  const int visible = VisibleRows(cv.kit.screen);
  if (std::none_of(st.rows.begin(), st.rows.end(),
                   [](const CheckWindowRow& r) { return r.caseIndex >= 0; })) {
    st.selected = -1;
    st.top = std::clamp(st.top + delta, 0, std::max(0, n - visible));
    return;
  }
  const int target = std::clamp(st.selected + delta, 0, n - 1);
  const int step = delta < 0 ? -1 : 1;
  int r = target;
  while (r >= 0 && r < n && !IsVerdict(st, r)) r += step;
  if (r < 0 || r >= n) {
    r = target;
    while (r >= 0 && r < n && !IsVerdict(st, r)) r -= step;
  }
  if (r >= 0 && r < n) st.selected = r;
  int last = st.selected;
  while (last + 1 < n && !IsVerdict(st, last + 1) && last + 1 - st.selected < visible) ++last;
  if (last >= st.top + visible) st.top = last - visible + 1;
  if (st.selected < st.top) st.top = st.selected;
  // Above the first case stands only the summary: show it too.
  bool firstCase = true;
  for (int i = 0; i < st.selected; ++i) firstCase = firstCase && !IsVerdict(st, i);
  if (firstCase) st.top = 0;
}

// Enter on a failing case: the trace screen with its set-up. The processor
// becomes the check file's, and the machine starts as a check starts it.
void TraceCase(const CheckView& cv, int caseIndex) {
  Core& core = cv.core;
  const CheckFile& file = cv.state.file;
  const CheckCase& c = file.cases[caseIndex];
  core.targetCpu = static_cast<int16_t>(file.cpu);
  ClearCheckMachine(core);
  cv.kit.app->TraceWithSetUp([&file, &c](Core& traced) {
    std::vector<std::string> problems;  // already shown in the window
    ApplyCheckSetUp(traced, file, c, problems);
  });
  cv.kit.app->RedrawEditor();
}

// The observer of a case's run: after a moment a small window says a program
// runs, and Esc stops it. Reading the keys also lets an ending signal through
// (the terminal throws TerminalLost from its key read), so a program that
// loops cannot keep the workbench from writing its recovery file.
class CheckRunWatch : public RunObserver {
 public:
  explicit CheckRunWatch(Kit& kit) : kit_(kit) {}
  CheckRunWatch(const CheckRunWatch&) = delete;
  CheckRunWatch& operator=(const CheckRunWatch&) = delete;

  void ShowRunning(uint64_t) override {
    if (drawn_) return;
    Screen& s = kit_.screen;
    DrawFrame(s, 9, 22, 5, 36, nullptr, s.pal.ProgressText, s.pal.ProgressFrame, true, false);
    PutText(s, 10, 32, text::kProgramRunning, s.pal.ProgressText);
    PutText(s, 12, 25, text::kPressEscToStop, s.pal.ProgressText);
    HideCursor(s);
    Present(s);
    drawn_ = true;
  }

  bool StopRequested() override {
    if (kit_.term == nullptr) return false;
    KeyEvent key;
    while (kit_.term->ReadKey(key, 0)) {
      if (key.ch == 27) return true;
    }
    return false;
  }

 private:
  Kit& kit_;
  bool drawn_ = false;
};

}  // namespace

void RunExerciseChecks(const CheckView& cv, const std::string& checkPath) {
  CheckUiState& st = cv.state;
  st.rows.clear();
  st.top = 0;
  st.selected = -1;  // nothing to choose until a case is listed
  const std::string name = Utf8ToCp857(FileName(checkPath));
  std::string source;
  std::string why;
  if (!ReadCheckFileText(checkPath, source, why)) {
    st.rows.push_back({std::string(text::kBatchCannotRead) + name + ": " + Utf8ToCp857(why), -1, false});
    return;
  }
  std::vector<CheckFileError> errors = ParseCheckFile(cv.core, source, st.file);
  if (errors.empty()) errors = CheckFileErrorsForProgram(cv.core, cv.core.text, st.file);
  if (!errors.empty()) {
    for (const CheckFileError& e : errors) {
      st.rows.push_back({name + ":" + std::to_string(e.line) + ": " + e.message, -1, false});
    }
    return;
  }
  std::vector<CheckWindowRow> caseRows;
  int failed = 0;
  int run = 0;
  CheckRunWatch watch(cv.kit);
  int earned = 0;
  // Each case's points are shown when the file gives any.
  const bool showPoints = std::any_of(st.file.cases.begin(), st.file.cases.end(),
                                      [](const CheckCase& c) { return c.pointsGiven; });
  for (size_t i = 0; i < st.file.cases.size(); ++i) {
    const CheckCase& c = st.file.cases[i];
    const CheckCaseResult result = RunCheckCase(cv.core, cv.core.text, st.file, c, &watch);
    if (result.stopped) {
      caseRows.push_back({std::string(text::kCheckStopped) + "  " + Utf8ToCp857(c.name),
                          static_cast<int>(i), true});
      for (const std::string& m : result.mismatches) caseRows.push_back({"       " + m, -1, false});
      char rest[96];
      std::snprintf(rest, sizeof rest, text::kCheckNotRun,
                    static_cast<int>(st.file.cases.size() - i - 1));
      caseRows.push_back({rest, -1, false});
      break;
    }
    ++run;
    failed += result.passed ? 0 : 1;
    earned += result.passed ? c.points : 0;
    std::string row = std::string(result.passed ? text::kCheckPassed : text::kCheckFailed) + "  " +
                      Utf8ToCp857(c.name);
    if (showPoints) {
      char points[48];
      std::snprintf(points, sizeof points, text::kCheckCasePoints, result.passed ? c.points : 0,
                    c.points);
      row += points;
    }
    caseRows.push_back({row, static_cast<int>(i), !result.passed});
    for (const std::string& m : result.mismatches) caseRows.push_back({"       " + m, -1, false});
  }
  char summary[160];
  std::snprintf(summary, sizeof summary, text::kCheckSummary, run, run - failed, failed);
  std::string line = name + ": " + summary;
  std::snprintf(summary, sizeof summary, text::kCheckSummaryPoints, earned, PossiblePoints(st.file));
  st.rows.push_back({line + summary, -1, false});
  st.rows.insert(st.rows.end(), caseRows.begin(), caseRows.end());
  st.selected = 1;
}

void CheckWindowLoop(const CheckView& cv) {
  CheckUiState& st = cv.state;
  for (;;) {
    Draw(cv);
    const uint8_t key = ReadKey(cv.kit, kHelpChecks);
    if (key == 27) return;
    if (key == 13) {
      if (IsVerdict(st, st.selected) && st.rows[st.selected].failed) {
        TraceCase(cv, st.rows[st.selected].caseIndex);
      }
      continue;
    }
    if (key != 0) continue;
    const int page = std::max(1, VisibleRows(cv.kit.screen) - 1);
    switch (ReadKey(cv.kit, kHelpNone)) {
      case scan::kUp:
        Move(cv, -1);
        break;
      case scan::kDown:
        Move(cv, +1);
        break;
      case scan::kPgUp:
        Move(cv, -page);
        break;
      case scan::kPgDn:
        Move(cv, +page);
        break;
      case scan::kHome:
        Move(cv, -static_cast<int>(st.rows.size()));
        break;
      case scan::kEnd:
        Move(cv, static_cast<int>(st.rows.size()));
        break;
      default:
        break;
    }
  }
}

}  // namespace tz
