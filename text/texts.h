// Every user-visible text of the workbench, in code page 857 bytes. The texts
// are listed once, in the text/*.def files; each edition links its own encoding
// of them (tz_text_tr: Turkish letters, tz_text_ascii: transliterated).
#pragma once

namespace tz::text {

#define TZ_TEXT(name, literal) extern const char* const name;
#include "text/all_texts.def"
#undef TZ_TEXT

// True in the edition whose letter table knows the Turkish letters.
extern const bool kTurkishLetters;
// The edition's program name, as its messages call it: "tezgah" or "tezgah-ascii".
extern const char* const kProgramName;

}  // namespace tz::text
