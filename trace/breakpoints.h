// Breakpoint list of the trace screen.
#pragma once

namespace tz {

struct BreakpointList {};

}  // namespace tz
