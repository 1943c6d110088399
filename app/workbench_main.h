// Starting and ending the full-screen workbench on the real terminal.
#pragma once

namespace tz {

int RunWorkbench(int argc, char** argv);

}  // namespace tz
