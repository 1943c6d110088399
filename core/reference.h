// The instruction reference: for each processor, one entry per mnemonic and
// directive (what it does, its operand forms with their bytes, the flags it
// changes) and a few general pages. Its source is the UTF-8 text
// help/reference.txt, compiled into the program; it is read here once, into
// code page 857 strings. The reference viewer shows it, and anything that needs
// to know which flags an instruction changes (and by what rule) reads it here.
//
// The source, line by line:
//   # ...                      a note for whoever edits the file (not shown)
//   %% KEY                     a processor's section (its batch name: m6800, z80, example)
//   %bayrak F MEANING          a flag letter of the processor and what it means
//   @@ NAME [NAME ...]         an entry for these mnemonics or directives
//   @@ *ID TITLE               a general page
//   :grup GROUP                the entry's group in the index
//   :ad TEXT                   one sentence: what it does
//   :islem TEXT                the operation in short notation (ACCA ← ACCA + M)
//   :kip MODE | FORM | BYTES [| BLOCK]
//                              an operand form: addressing mode (may be empty), the
//                              form as written (placeholders in small letters: n a
//                              byte, nn a word, d a displacement, e a branch target),
//                              its bytes (hex opcode bytes and n, d, e, ll hh for
//                              the value bytes; empty: none), the flag block it follows
//   :blok BLOCK TITLE          the title of a flag block other than the first
//   :bayrak[/BLOCK] F K RULE   flag F is changed, K: * by the result, 0 cleared,
//                              1 set, ? left undefined; F "-": the block changes none
//   :ornek LINE                an example line in the editor's columns
//   anything else              text of the entry, shown as it stands
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tz {

// What an instruction does to one flag.
struct RefFlagEffect {
  std::string block;  // empty: the entry's first block
  std::string flag;   // as the processor names it ("C", "P/V")
  char kind = '*';    // '*' from the result, '0' cleared, '1' set, '?' undefined
  std::string rule;
};

struct RefForm {
  std::string mode;   // addressing mode, may be empty
  std::string form;   // "ADDA #n"
  std::string bytes;  // "8B n"; empty when the form has no bytes
  std::string block;  // flag block; empty: the first
  // The number of bytes the pattern names.
  int Length() const;
};

struct RefEntry {
  std::vector<std::string> names;  // mnemonics or directives; a page: its id
  bool page = false;
  std::string title;  // a page's title
  std::string group;
  std::string summary;
  std::string operation;
  std::vector<RefForm> forms;
  std::vector<std::pair<std::string, std::string>> blockTitles;
  std::vector<RefFlagEffect> flags;  // in the order written
  std::string example;
  std::vector<std::string> text;
};

struct RefFlagMeaning {
  std::string flag;
  std::string meaning;
};

struct RefProcessor {
  std::string key;
  std::vector<RefFlagMeaning> flags;  // in the processor's order
  std::vector<RefEntry> entries;      // in the source's order
};

struct Reference {
  std::vector<RefProcessor> processors;
  // Source lines the reader did not understand (a test keeps this empty).
  std::vector<std::string> problems;
};

// Reads a reference source (UTF-8).
Reference ParseReference(std::string_view utf8);
// The program's reference, read on first use.
const Reference& InstructionReference();
// The UTF-8 source compiled into the program.
std::string_view ReferenceSource();

const RefProcessor* FindRefProcessor(const Reference& ref, std::string_view key);
// The entry of a mnemonic or directive as a line holds it (code page 857, any
// case, with or without its Turkish letters), or null.
const RefEntry* FindRefEntry(const RefProcessor& p, std::string_view word);
// The form of an entry that an instruction as written or decoded matches
// ("LD A,(IX+5)", "ADDA #$10"): a form without placeholders that equals it,
// else the first whose placeholders stand for numbers or symbols in it; null
// when none does. Case and blanks do not count.
const RefForm* FindRefForm(const RefEntry& e, std::string_view instruction);
// The flags a form changes: the effects of its block (none for a block of "-").
std::vector<const RefFlagEffect*> FlagsOfForm(const RefEntry& e, const RefForm& f);
// The processor's flags that an entry's block leaves alone.
std::vector<std::string> FlagsLeftAlone(const RefProcessor& p, const RefEntry& e,
                                        std::string_view block);
// The groups of a processor's entries in the order they first appear.
std::vector<std::string> RefGroups(const RefProcessor& p);

// An entry as the viewer shows it: lines of code page 857 text, each at most
// width characters.
std::vector<std::string> RenderRefEntry(const RefProcessor& p, const RefEntry& e, int width);

// The word a fixed-column line names: its mnemonic field, or, when that is
// blank, the first word after the label field. Empty for a comment line.
std::string LineMnemonicWord(std::string_view line);

}  // namespace tz
