// Bisection over a table sorted in byte order: the reserved-word look-up and
// the processors' mnemonic tables search through it.
#pragma once

namespace tz {

// The index whose entry compareWith(index) finds equal (0), or -1; compareWith
// returns the key's order against the entry (negative: the key comes first).
template <class Compare>
constexpr int FindByHalving(int count, Compare compareWith) {
  int low = 0;
  int high = count - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int cmp = compareWith(mid);
    if (cmp == 0) return mid;
    if (cmp < 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return -1;
}

}  // namespace tz
