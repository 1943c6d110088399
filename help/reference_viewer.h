// The instruction reference on screen: an entry of a mnemonic (Ctrl-F1) and
// the index of a processor's entries (Shift-F1), both over whatever screen is
// open; the rows they cover and the cursor come back when they close. The
// entries themselves are the core's (core/reference.h).
#pragma once

#include <string>
#include <string_view>

namespace tz {

struct Kit;
struct RefEntry;
struct RefProcessor;

// The entry of word (a mnemonic or directive as a line holds it) of the
// processor with this key; the index when the word has no entry. title is the
// window's title.
void ShowReferenceFor(Kit& kit, std::string_view processorKey, std::string_view word,
                      const std::string& title);
// The index of the processor's entries.
void ShowReferenceIndexFor(Kit& kit, std::string_view processorKey, const std::string& title);

// The two windows, for a processor's reference already found. ShowReferenceEntry
// returns true when the user asked for the index from it (Shift-F1).
bool ShowReferenceEntry(Kit& kit, const RefProcessor& p, const RefEntry& e, const std::string& title);
void ShowReferenceIndex(Kit& kit, const RefProcessor& p, const RefEntry* selected,
                        const std::string& title);

}  // namespace tz
