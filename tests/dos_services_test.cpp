// The temporary shell and the 25/50-line switch.
#include "kit/dos_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/editor_screen.h"
#include "tests/support/harness.h"

namespace tz {
namespace {

// The last row is the status line and the frame's bottom edge stands one row above it, so both
// must move with the mode: rows 49 and 48, then 24 and 23. The trace screen's dividing row changes
// along with them.
TEST(ToggleLineMode, FiftyLinesWhenTheTerminalHasThemAndBackAgain) {
  Harness h;
  h.term.rows = 50;
  ToggleLineMode(h.wb->kit);
  EXPECT_EQ(h.wb->kit.screen.lastRow, 49);
  EXPECT_EQ(h.wb->trace.divideRow[0], 40);
  EXPECT_EQ(h.Row(48, 0, 1), "╚");
  EXPECT_EQ(h.Row(49, 1, 9), "F1-Yardım");
  ToggleLineMode(h.wb->kit);
  EXPECT_EQ(h.wb->kit.screen.lastRow, 24);
  EXPECT_EQ(h.wb->trace.divideRow[0], 19);
  EXPECT_EQ(h.Row(23, 0, 1), "╚");
}

TEST(ToggleLineMode, RefusedOnAShortTerminal) {
  Harness h;
  h.term.rows = 30;
  h.term.Key(' ');
  ToggleLineMode(h.wb->kit);
  EXPECT_EQ(h.wb->kit.screen.lastRow, 24);
  EXPECT_EQ(h.term.beeps, 1);  // the message box was shown
}

// COMSPEC names the program to run. A beep stands for the message box, so the count stays 0 for a
// shell that ran and becomes 1 when it could not start.
TEST(DosShell, RunsTheInterpreterAndReportsOneThatCannotStart) {
  Harness h;
  setenv("COMSPEC", "/bin/true", 1);
  DosShell(h.wb->kit);
  EXPECT_EQ(h.term.beeps, 0);
  setenv("COMSPEC", "/nonexistent/shell", 1);
  h.term.Key(' ');
  DosShell(h.wb->kit);
  EXPECT_EQ(h.term.beeps, 1);
  unsetenv("COMSPEC");
}

TEST(DosShell, AShellEndingWithStatus127StillCountsAsRun) {
  // The user's last command was not found; the shell itself ran fine.
  char path[] = "/tmp/tezgah-shell-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char script[] = "#!/bin/sh\nexit 127\n";
  ASSERT_EQ(write(fd, script, sizeof script - 1), static_cast<ssize_t>(sizeof script - 1));
  // The script is closed before it runs, since a file open for writing can be refused execution;
  // mkstemp also leaves it without execute permission.
  close(fd);
  chmod(path, 0700);
  Harness h;
  setenv("COMSPEC", path, 1);
  h.term.Key(' ');
  DosShell(h.wb->kit);
  EXPECT_EQ(h.term.beeps, 0);
  unsetenv("COMSPEC");
  unlink(path);
}

}  // namespace
}  // namespace tz
