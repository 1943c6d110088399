/*
 * Builds the sorted table of blank-padded names reserved for the example processor and pairs it
 * with its length.
 */
#include "targets/example/example_reserved_words.h"

#include <iterator>

namespace tz {

namespace {

// Five blanks fill each name up to eight cells.
#define TZ_W(a, b, c) \
  { a, b, c, ' ', ' ', ' ', ' ', ' ' }
constexpr char kExampleWords[][kNameWidth] = {
    TZ_W('A', ' ', ' '), TZ_W('A', 'B', ' '), TZ_W('B', ' ', ' '), TZ_W('C', ' ', ' '),
    TZ_W('C', 'D', ' '), TZ_W('D', ' ', ' '), TZ_W('D', 'K', ' '), TZ_W('E', ' ', ' '),
    TZ_W('N', ' ', ' '), TZ_W('P', 'S', ' '), TZ_W('S', ' ', ' '), TZ_W('S', 'K', ' '),
    TZ_W('T', ' ', ' '), TZ_W('Y', 'G', ' '),
};
#undef TZ_W
// A name added out of order, or without raising the count, stops the build.
static_assert(IsSortedWordTable(kExampleWords) && std::size(kExampleWords) == 14);

}  // namespace

const ReservedWordTable kExampleReservedWords = {kExampleWords, std::size(kExampleWords)};

}  // namespace tz
