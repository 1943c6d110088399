// The trace screen.
#pragma once

#include <cstdint>

namespace tz {

struct TraceUiState {
  // Row dividing the code window from the data windows, per processor.
  int16_t divideRow[3] = {19, 19, 19};
  int16_t watchCount = 0;
};

}  // namespace tz
