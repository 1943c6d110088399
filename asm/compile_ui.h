// The compile window, summary and error walk on the editor screen.
#pragma once

namespace tz {

struct CompileUiState {
  bool quietCompile = false;
};

}  // namespace tz
