#include <gtest/gtest.h>

#include "shell/editor_screen.h"
#include "tests/support/harness.h"

namespace tz {
namespace {

TEST(Editor, StartScreenShowsTitleAndStatusLine) {
  Harness h;
  h.term.Key(' ');  // dismisses the about box
  EXPECT_EQ(h.Run([](Workbench& wb) { RunEditor(wb); }), -1);
  EXPECT_EQ(h.Row(0),
            "   DOSYA    EDIT    DERLE    İZLE    SEÇENEKLER                    Zet Qorvalin ");
  EXPECT_EQ(h.Row(1, 29, 21), " İSİMSİZ (ÖRNEK MİB) ");
}

}  // namespace
}  // namespace tz
