// Undo history of executed instructions.
#pragma once

namespace tz {

struct UndoHistory {};

}  // namespace tz
