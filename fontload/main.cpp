// Program entry of trfont: loads the code page 857 font FONT16 into the Linux
// text console it runs on.
#include <cstdio>

#include "fontload/font_file.h"
#include "fontload/linux_console.h"
#include "fontload/loader.h"

int main(int argc, char** argv) {
  tz::TrfontRun run;
  run.args.assign(argv + 1, argv + argc);
  run.fontPaths = tz::Font16Candidates(tz::RunningProgramDirectory(), TZ_TRFONT_BUILD_DIR,
                                       TZ_TRFONT_BUILD_DATA_DIR);
  run.version = TZ_PROJECT_VERSION;
  run.openConsole = tz::OpenLinuxTextConsole;
  const int rc = tz::RunTrfont(run);
  std::fputs(run.out.c_str(), stdout);
  std::fputs(run.err.c_str(), stderr);
  return rc;
}
