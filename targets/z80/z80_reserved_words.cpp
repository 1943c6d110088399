/*
 * Holds the Z80's register and condition names as a sorted table of blank-padded words for the
 * symbol checks.
 */
#include "targets/z80/z80_reserved_words.h"

#include <iterator>

namespace tz {

namespace {

#define TZ_W(a, b, c) \
  { a, b, c, ' ', ' ', ' ', ' ', ' ' }
constexpr char kZ80Words[][kNameWidth] = {
    TZ_W('A', ' ', ' '), TZ_W('A', 'F', ' '), TZ_W('A', 'F', '\''), TZ_W('B', ' ', ' '),
    TZ_W('B', 'C', ' '), TZ_W('C', ' ', ' '), TZ_W('D', ' ', ' '),  TZ_W('D', 'E', ' '),
    TZ_W('E', ' ', ' '), TZ_W('F', ' ', ' '), TZ_W('H', ' ', ' '),  TZ_W('H', 'L', ' '),
    TZ_W('I', ' ', ' '), TZ_W('I', 'X', ' '), TZ_W('I', 'Y', ' '),  TZ_W('L', ' ', ' '),
    TZ_W('M', ' ', ' '), TZ_W('N', 'C', ' '), TZ_W('N', 'Z', ' '),  TZ_W('P', ' ', ' '),
    TZ_W('P', 'E', ' '), TZ_W('P', 'O', ' '), TZ_W('R', ' ', ' '),  TZ_W('S', 'P', ' '),
    TZ_W('Z', ' ', ' '),
};
#undef TZ_W
// A word added out of order or without raising the count stops the build. The blank sorts before
// the apostrophe, so AF precedes AF'.
static_assert(IsSortedWordTable(kZ80Words) && std::size(kZ80Words) == 25);

}  // namespace

const ReservedWordTable kZ80ReservedWords = {kZ80Words, std::size(kZ80Words)};

}  // namespace tz
