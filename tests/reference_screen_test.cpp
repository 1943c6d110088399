// The instruction reference on screen: Ctrl-F1 on a line of the editor and of
// the trace screen's code window, Shift-F1 and its index, the menu items, and
// the keys inside an entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/editor_screen.h"
#include "core/compile.h"
#include "tests/support/harness.h"
#include "tests/support/source_lines.h"
#include "trace/trace_ui.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

class ReferenceScreen : public ::testing::Test {
 protected:
  void Load(int cpu, const std::vector<std::string>& utf8Lines, int cursorLine) {
    h->wb->showAboutAtStart = false;
    Core& core = h->wb->core;
    core.targetCpu = static_cast<int16_t>(cpu);
    std::vector<std::string> lines;
    for (const std::string& l : utf8Lines) lines.push_back(Cp(l));
    SetSourceLines(core.text, lines);
    core.text.cursorLine = static_cast<int16_t>(cursorLine);
  }
  void Edit() {
    h->Run([](Workbench& wb) { RunEditor(wb); });
  }
  void Trace() {
    CompileSource(h->wb->core);
    ASSERT_EQ(h->wb->core.errors.count, 0);
    h->Run([](Workbench& wb) { EnterTrace(wb.Trace()); });
  }
  // The window's rows as one text.
  std::string Window() const {
    std::string all;
    for (int r = 1; r <= 24; ++r) all += h->Row(r) + "\n";
    return all;
  }
  std::unique_ptr<Harness> h = std::make_unique<Harness>();
};

TEST_F(ReferenceScreen, CtrlF1InTheEditorOpensTheEntryOfTheLinesMnemonicForEachProcessor) {
  struct Case {
    int cpu;
    const char* line;
    const char* title;
    const char* heading;
    const char* detail;  // something only that entry says
  };
  const Case cases[] = {
      {kCpuM6800, "BASLA    ADDA  #5", "KOMUT BAŞVURUSU (M6800)", " ADDA, ADDB  (Aritmetik)",
       "ACCx \x1B ACCx + M"},
      {kCpuZ80, "         DJNZ  DONGU", "KOMUT BAŞVURUSU (Z80)", " DJNZ  (Atlama ve dallanma)",
       "DJNZ e"},
      {kCpuExample, "BAŞLA    YÜK   A, 5", "KOMUT BAŞVURUSU (ÖRNEK MİB)", " YÜK  (Veri aktarma)",
       "YÜK r16, <adres>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    h = std::make_unique<Harness>();  // a fresh workbench per case
    Load(c.cpu, {"* a program", c.line}, 1);
    h->term.Ext(scan::kCtrlF1);
    Edit();
    EXPECT_NE(h->Row(1).find(c.title), std::string::npos) << h->Row(1);
    EXPECT_EQ(h->Row(2, 1).rfind(c.heading, 0), 0u) << h->Row(2);
    EXPECT_NE(Window().find(c.detail), std::string::npos) << Window();
  }
}

TEST_F(ReferenceScreen, EscInAnEntryGivesTheEditorBackAsItWas) {
  Load(kCpuM6800, {"BASLA    LDAA  #1", "         SWI"}, 1);
  h->term.Key(27);  // nothing open: a plain Esc
  Edit();
  const std::string before = Window();
  h->term.Ext(scan::kCtrlF1).Key(27);
  Edit();
  EXPECT_EQ(Window(), before);
}

TEST_F(ReferenceScreen, PgDnAndPgUpScrollALongEntry) {
  Load(kCpuZ80, {"BASLA    LD    A,B"}, 0);
  h->term.Ext(scan::kCtrlF1);
  Edit();
  const std::string first = Window();
  EXPECT_NE(first.find(" LD  (Veri aktarma)"), std::string::npos);
  h->term.Ext(scan::kCtrlF1).Ext(scan::kPgDn);
  Edit();
  const std::string second = Window();
  EXPECT_NE(second, first);
  EXPECT_EQ(second.find(" LD  (Veri aktarma)"), std::string::npos);
  EXPECT_NE(second.find("LD "), std::string::npos);
  h->term.Ext(scan::kCtrlF1).Ext(scan::kPgDn).Ext(scan::kPgUp);
  Edit();
  EXPECT_EQ(Window(), first);
}

TEST_F(ReferenceScreen, AWordWithoutAnEntryOpensTheIndexAndShiftF1TooWhereArrowsAndEnterChoose) {
  Load(kCpuM6800, {"* only a comment"}, 0);
  h->term.Ext(scan::kCtrlF1);
  Edit();
  EXPECT_EQ(h->Row(2, 1).rfind(" Veri aktarma", 0), 0u) << h->Row(2);
  EXPECT_NE(h->Row(3).find("LDAA/LDAB"), std::string::npos);
  // The summary of the chosen entry stands above the keys.
  EXPECT_NE(Window().find("akümülatöre yükler"), std::string::npos);
  // Right chooses the next entry, Down the one below, Enter opens it.
  h->term.Ext(scan::kShiftF1).Ext(scan::kRight).Key(13);
  Edit();
  EXPECT_EQ(h->Row(2, 1).rfind(" STAA, STAB", 0), 0u) << h->Row(2);
  h->term.Ext(scan::kShiftF1).Ext(scan::kDown).Key(13);
  Edit();
  EXPECT_EQ(h->Row(2, 1).rfind(" STX", 0), 0u) << h->Row(2);
  // A letter goes to the next entry that begins with it; Esc in the entry
  // comes back to the index.
  h->term.Ext(scan::kShiftF1).Type("j").Key(13).Key(27);
  Edit();
  EXPECT_EQ(h->Row(2, 1).rfind(" Veri aktarma", 0), std::string::npos);
  EXPECT_NE(Window().find("Verilen adrese atlar"), std::string::npos);
  // The general pages come after the groups.
  h->term.Ext(scan::kShiftF1).Ext(scan::kEnd).Key(13);
  Edit();
  EXPECT_EQ(h->Row(2, 1).rfind(" Yönergeler", 0), 0u) << h->Row(2);
}

TEST_F(ReferenceScreen, ShiftF1InAnEntryOpensTheIndexOnThatEntry) {
  Load(kCpuExample, {"         TOP   A, B"}, 0);
  h->term.Ext(scan::kCtrlF1).Ext(scan::kShiftF1);
  Edit();
  EXPECT_NE(Window().find("İkinci işleneni birinciye ekler."), std::string::npos);
  EXPECT_EQ(h->Row(2, 1).rfind(" Veri aktarma", 0), 0u) << h->Row(2);
}

TEST_F(ReferenceScreen, TheDerleMenuItemsDoWhatTheKeysDo) {
  Load(kCpuZ80, {"BASLA    HALT"}, 0);
  h->term.Ext(scan::kAltR).Type("k");
  Edit();
  EXPECT_EQ(h->Row(2, 1).rfind(" HALT", 0), 0u) << h->Row(2);
  h->term.Ext(scan::kAltR).Type("l");
  Edit();
  EXPECT_EQ(h->Row(2, 1).rfind(" Veri aktarma", 0), 0u) << h->Row(2);
}

TEST_F(ReferenceScreen, InTheTraceScreenCtrlF1OpensTheCodeWindowLinesEntryAndTheMenuItemsToo) {
  Load(kCpuM6800,
       {"         ORG   $4000", "BASLA    LDAA  #5", "         ABA", "         SWI"}, 0);
  h->term.Ext(scan::kCtrlF1);
  Trace();
  EXPECT_EQ(h->Row(2, 1).rfind(" LDAA, LDAB", 0), 0u) << h->Row(2);
  h->term.Ext(scan::kDown).Ext(scan::kCtrlF1);
  Trace();
  EXPECT_EQ(h->Row(2, 1).rfind(" ABA", 0), 0u) << h->Row(2);
  // The memory view: the instruction at PC.
  h->term.Ext(scan::kAltM).Ext(scan::kAltK).Type("a");
  Trace();
  EXPECT_EQ(h->Row(2, 1).rfind(" LDAA, LDAB", 0), 0u) << h->Row(2);
  h->term.Ext(scan::kShiftF1);
  Trace();
  EXPECT_EQ(h->Row(2, 1).rfind(" Veri aktarma", 0), 0u) << h->Row(2);
  h->term.Ext(scan::kAltK).Type("l");
  Trace();
  EXPECT_EQ(h->Row(2, 1).rfind(" Veri aktarma", 0), 0u) << h->Row(2);
}

TEST_F(ReferenceScreen, InTheExampleProcessorsTraceScreenToo) {
  Load(kCpuExample, {"BAŞLA    YÜK   A, 5", "         SON"}, 0);
  h->term.Ext(scan::kDown).Ext(scan::kCtrlF1);
  Trace();
  EXPECT_EQ(h->Row(2, 1).rfind(" SON", 0), 0u) << h->Row(2);
  // Esc leaves the entry and gives the trace screen back.
  h->term.Ext(scan::kCtrlF1).Key(27);
  Trace();
  EXPECT_NE(h->Row(1).find("ÖRNEK MİB - İZLE"), std::string::npos) << h->Row(1);
}

}  // namespace
}  // namespace tz
