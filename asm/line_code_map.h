// For every source line, the address of its code and its number of code bytes.
#pragma once

namespace tz {

struct LineCodeMap {};

}  // namespace tz
