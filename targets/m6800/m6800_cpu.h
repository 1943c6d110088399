// The simulated Motorola 6800: register record.
#pragma once

namespace tz {

struct M6800State {};

}  // namespace tz
