// Line buffer operations, field ends, the error list and its messages.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "text/convert.h"
#include "targets/registry.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// Blanks the whole line first so that no rest of a longer text remains. The string must fit in
// kLineWidth, and lineCount is left to the caller.
void SetLine(SourceText& t, int i, const std::string& s) {
  std::memset(t.Line(i), ' ', kLineWidth);
  std::memcpy(t.Line(i), s.data(), s.size());
}
// Returns the line without its trailing blanks, or an empty string for a blank line.
std::string LineText(const SourceText& t, int i) {
  std::string s(t.Line(i), kLineWidth);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(FieldEnds, SeparatorColumns) {
  // The ends are columns 8, 14, 35 and 78. A column that is itself an end is returned unchanged,
  // so 8 gives 8 but 9 gives 14.
  const int next[][2] = {{0, 8}, {8, 8}, {9, 14}, {14, 14}, {15, 35}, {35, 35}, {36, 78}, {77, 78}};
  for (auto& c : next) EXPECT_EQ(NextFieldEnd(c[0]), c[1]) << c[0];
  // Going back is strict: 14 gives 8, not 14. With no end further left the result is -1.
  const int prev[][2] = {{77, 35}, {36, 35}, {35, 14}, {15, 14}, {14, 8}, {9, 8}, {8, -1}, {0, -1}};
  for (auto& c : prev) EXPECT_EQ(PrevFieldEnd(c[0]), c[1]) << c[0];
}

TEST(LineOperations, MoveWholeLinesAndMarkLinesMoved) {
  Core core;
  AttachProcessors(core);
  SourceText& t = core.text;
  SetLine(t, 0, "A");
  t.lineCount = 1;
  EXPECT_EQ(core.errors.records[0].code, kErrNotCompiled);
  // The marker for moved lines replaces the earlier record instead of joining it, so the count
  // stays 1.
  InsertLine(t, core.errors, 0);
  EXPECT_EQ(t.lineCount, 2);
  EXPECT_EQ(LineText(t, 0), "");
  EXPECT_EQ(LineText(t, 1), "A");
  EXPECT_EQ(core.errors.count, 1);
  EXPECT_EQ(core.errors.records[0].code, kErrLinesMoved);

  // InsertLines takes its lines as one block of 78 characters each, with no line ends between
  // them.
  const std::string two = std::string("B") + std::string(77, ' ') + "C" + std::string(77, ' ');
  InsertLines(t, core.errors, 1, 2, two.data());
  EXPECT_EQ(t.lineCount, 4);
  EXPECT_EQ(LineText(t, 1), "B");
  EXPECT_EQ(LineText(t, 2), "C");
  EXPECT_EQ(LineText(t, 3), "A");

  RemoveLines(t, core.errors, 1, 2);
  EXPECT_EQ(t.lineCount, 2);
  EXPECT_EQ(LineText(t, 1), "A");
  RemoveLine(t, core.errors, 0);
  EXPECT_EQ(t.lineCount, 1);
  EXPECT_EQ(LineText(t, 0), "A");
}

TEST(LineOperations, RemovingTheOnlyLineLeavesTheErrorListAlone) {
  Core core;
  AttachProcessors(core);
  // Starts from an empty list so that a marker added by RemoveLine would show.
  core.errors.count = 0;
  RemoveLine(core.text, core.errors, 0);
  EXPECT_EQ(core.text.lineCount, 1);
  EXPECT_EQ(core.errors.count, 0);
}

TEST(LineOperations, NeverGrowPastTheBuffer) {
  Core core;
  AttachProcessors(core);
  // Only the count is set; the line contents do not matter for the limit.
  core.text.lineCount = kMaxLines;
  InsertLine(core.text, core.errors, 5);
  EXPECT_EQ(core.text.lineCount, kMaxLines);
  std::string one(kLineWidth, 'x');
  InsertLines(core.text, core.errors, 0, 1, one.data());
  EXPECT_EQ(core.text.lineCount, kMaxLines);
}

TEST(ErrorList, EachPairOnceAndTheHundredthAborts) {
  Core core;
  AttachProcessors(core);
  core.errors.count = 0;
  // A record is told apart by both numbers: 3, 4 given twice is stored once, while 3, 5 is a new
  // one.
  AddError(core, 3, 4);
  AddError(core, 3, 4);
  AddError(core, 3, 5);
  EXPECT_EQ(core.errors.count, 2);
  // These 200 pairs all differ, so the list fills up, the surplus is dropped and the abort state
  // is set.
  for (int i = 0; i < 200; ++i) AddError(core, 10 + i, 1);
  EXPECT_EQ(core.errors.count, kMaxErrors);
  EXPECT_EQ(core.abortState, kAbortErrorsFull);
}

TEST(ErrorList, HooksSeeTheCount) {
  struct Watch : CoreHooks {
    // Starts at -1 so that a hook that was not called differs from a reported count of 0.
    int last = -1;
    void CompileErrorCount(int n) override { last = n; }
  } watch;
  Core core;
  AttachProcessors(core);
  // The core keeps a pointer, so watch is declared before core and outlives it.
  core.hooks = &watch;
  core.errors.count = 0;
  AddError(core, 1, 4);
  EXPECT_EQ(watch.last, 1);
}

TEST(ErrorMessages, TextsClassesAndUnknownCodes) {
  EXPECT_EQ(Cp857ToUtf8(ErrorMessage(4, nullptr)), "Böyle bir komut yok");
  EXPECT_EQ(ErrorClass(4), 2);
  EXPECT_EQ(ErrorClass(5), 3);
  EXPECT_EQ(ErrorClass(14), 1);
  // Codes 0 and 46 lie outside the table and get the fallback text.
  EXPECT_EQ(Cp857ToUtf8(ErrorMessage(0, nullptr)), "HATA BELLİ DEĞİL!");
  EXPECT_EQ(Cp857ToUtf8(ErrorMessage(46, nullptr)), "HATA BELLİ DEĞİL!");  // past the last code
  EXPECT_EQ(ErrorClass(46), 0);
  // Message 40 names the program counter as the given processor calls it: PS for the example, PC
  // for the others.
  EXPECT_EQ(Cp857ToUtf8(ErrorMessage(40, &kExampleProcessor)),
            "BAŞLA etiketi bulunamadı (PS'nin ilk değeri belirsiz)");
  EXPECT_EQ(Cp857ToUtf8(ErrorMessage(40, &kM6800Processor)),
            "BAŞLA etiketi bulunamadı (PC'nin ilk değeri belirsiz)");
  EXPECT_EQ(Cp857ToUtf8(ErrorMessage(40, &kZ80Processor)),
            "BAŞLA etiketi bulunamadı (PC'nin ilk değeri belirsiz)");
}

}  // namespace
}  // namespace tz
