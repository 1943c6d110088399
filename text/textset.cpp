// One edition's text set: every text of text/*.def encoded at compile time.
// Compiled twice, with TEZGAH_ASCII 0 (code page 857) and 1 (ASCII letters).
#include "text/encode.h"
#include "text/texts.h"

namespace tz::text {
namespace {
constexpr bool kAscii = TEZGAH_ASCII != 0;
}

#define TZ_TEXT(name, literal)                                       \
  namespace {                                                        \
  constexpr auto name##_encoded = ::tz::EncodeText(literal, kAscii); \
  }                                                                  \
  const char* const name = name##_encoded.data();
#include "text/all_texts.def"
#undef TZ_TEXT

const bool kTurkishLetters = !kAscii;
const char* const kProgramName = kAscii ? "tezgah-ascii" : "tezgah";

}  // namespace tz::text
