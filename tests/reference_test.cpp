// The instruction reference against the assemblers: every mnemonic and
// directive of each processor has an entry, every entry names only words the
// assembler knows, every operand form it lists assembles to the bytes (and so
// the length) it states, and its example line assembles.
#include "core/reference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/processor.h"
#include "targets/example/example_asm.h"
#include "targets/m6800/m6800_opcodes.h"
#include "targets/registry.h"
#include "targets/z80/z80_opcodes.h"
#include "tests/support/source_lines.h"
#include "text/convert.h"
#include "tests/support/processors.h"

namespace tz {
namespace {

// The Z80 assembler's directives (its own small table).
const char* const kZ80Directives[] = {"DEFB", "DEFM", "DEFS", "DEFW", "EQU", "ORG"};

// Copies exactly n characters, so the field needs no closing zero, then drops the padding: "ABA "
// becomes "ABA".
std::string Trimmed(const char* field, size_t n) {
  std::string s(field, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every mnemonic and directive each assembler knows (code page 857).
std::vector<std::string> WordsOf(int cpu) {
  std::vector<std::string> out;
  if (cpu == kCpuM6800) {
    // The loops over the three tables start at 1, so row 0 never counts as a word.
    for (int i = 1; i < kM6800OpcodeRows; ++i) out.push_back(Trimmed(M6800OpcodeTable[i].mnemonic, 4));
  } else if (cpu == kCpuZ80) {
    for (int i = 1; i < kZ80MnemonicRows; ++i) out.push_back(Trimmed(Z80MnemonicTable[i].name, 4));
    // The Z80 is the one processor here whose directives are added from a separate list; for the
    // other two the words come from the mnemonic table alone.
    for (const char* d : kZ80Directives) out.push_back(d);
  } else {
    const auto& rows = ExampleMnemonics().rows;
    for (size_t i = 1; i < rows.size(); ++i) out.push_back(Trimmed(rows[i].name, 4));
  }
  return out;
}

// Finds the section by the processor's batch name. A missing section is recorded as a failure but
// does not stop the test, since a fatal assertion cannot be used in a function that returns a
// value.
const RefProcessor& ProcessorReference(int cpu) {
  const RefProcessor* p = FindRefProcessor(InstructionReference(), BuiltInProcessors().Entry(cpu).processor->batchName);
  if (p == nullptr) {
    ADD_FAILURE() << "no section for " << BuiltInProcessors().Entry(cpu).processor->batchName;
    // Static because a reference to it is returned and must outlive the call.
    static const RefProcessor empty;
    return empty;
  }
  return *p;
}

// The outcome of one assembly. The errors cover the whole source, the bytes just its last line.
struct Assembled {
  int errors = 0;
  std::vector<int> errorCodes;
  std::vector<int> bytes;  // of the last line
};

// Runs the processor's assembler directly on a new core. The line of interest must come last,
// after lines that set an origin or define a label, and the list must not be empty because the
// last index is taken from its size.
Assembled AssembleLines(int cpu, const std::vector<std::string>& lines) {
  Core core;
  AttachProcessors(core);
  core.targetCpu = static_cast<int16_t>(cpu);
  SetSourceLines(core.text, lines);
  BuiltInProcessors().Entry(cpu).processor->assemble(core);
  Assembled a;
  a.errors = core.errors.count;
  for (int i = 0; i < core.errors.count; ++i) a.errorCodes.push_back(core.errors.records[i].code);
  const LineCode& c = core.lineCode.lines[lines.size() - 1];
  // A line that only reserves space has a count but no bytes to compare, so its list stays empty.
  if (!c.reservesOnly) {
    for (int j = 0; j < c.count; ++j) a.bytes.push_back(core.Memory()[(c.address + j) & 0xFFFF]);
  }
  return a;
}

// Cuts at spaces and treats a run of them as one, so no empty words arise. It serves both the
// forms and the byte patterns.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    // After trailing spaces the word would be empty; this drops it.
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A form as a source line: placeholders (runs of small letters) by values the
// bytes can be checked against; "e", a branch target, by the line's own label.
std::string Instantiate(int cpu, const std::string& form, const std::vector<std::string>& names) {
  // For example, "LD A,(IX+d)" on the Z80 becomes label HEDEF, mnemonic LD and operand "A,(IX+5)".
  std::vector<std::string> w = Split(form);
  std::string label = "HEDEF", mnemonic = w[0];
  size_t opStart = form.find(' ');
  bool found = false;
  // The names of the entry decide whether the first word is the mnemonic or a label standing
  // before it.
  for (const std::string& n : names) found = found || n == w[0];
  if (!found && w.size() >= 2) {  // "SAYI EQU nn": a label first
    label = w[0];
    mnemonic = w[1];
    // The search starts at the mnemonic, so the space after the label is passed over: in "SAYI EQU
    // nn" EQU begins at 5 and the operand follows the space at 8.
    opStart = form.find(' ', form.find(w[1]));
  }
  std::string op = opStart == std::string::npos ? "" : form.substr(opStart + 1);
  const bool z80 = cpu == kCpuZ80;
  std::string out;
  for (size_t i = 0; i < op.size();) {
    // Capitals, digits, punctuation and Turkish letters of code page 857 fall outside a to z and
    // are copied as they stand.
    if (op[i] < 'a' || op[i] > 'z') {
      out += op[i++];
      continue;
    }
    // The run is taken whole, so "nn" is one two-byte value and not two of one byte.
    size_t j = i;
    while (j < op.size() && op[j] >= 'a' && op[j] <= 'z') ++j;
    const std::string ph = op.substr(i, j - i);
    if (ph == "nn") {
      // The two halves differ, 12 and 34 hex, so a pattern with its high and low bytes exchanged
      // would not match.
      out += z80 ? "1234H" : "$1234";
    } else if (ph == "n") {
      out += z80 ? "12H" : "$12";
    } else if (ph == "d") {
      out += z80 ? "5" : "$05";
    } else if (ph == "e") {
      out += "HEDEF";
    } else {
      // An unknown run stays in the line, where the assembler has to accept or refuse it.
      out += ph;
    }
    i = j;
  }
  return SourceLine(label, mnemonic, out);
}

// The bytes a pattern names, checked against what was emitted.
void ExpectBytes(const std::string& what, const std::string& pattern, const std::vector<int>& got) {
  const std::vector<std::string> tokens = Split(pattern);
  // The lengths must agree before the loop may index got by the tokens. A fatal failure here
  // leaves this function alone, and the caller goes on with its next form.
  ASSERT_EQ(tokens.size(), got.size()) << what << ": length";
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    // -1 marks a token that is no placeholder. The values that follow are those Instantiate
    // writes: 12 hex for n and hh, 34 for ll, 5 for d.
    int want = -1;
    if (t == "n" || t == "hh") want = 0x12;
    if (t == "ll") want = 0x34;
    if (t == "d") want = 0x05;
    // A branch offset counts towards the length but its value is not compared. The placeholders
    // have to be recognised before the hex reading, which would take "e" for 0E and "d" for 0D.
    if (t == "e") continue;
    if (want < 0) {
      unsigned v = 0;
      ASSERT_EQ(std::sscanf(t.c_str(), "%2X", &v), 1) << what << ": " << t;
      want = static_cast<int>(v);
    }
    EXPECT_EQ(want, got[i]) << what << ": byte " << i;
  }
}

const int kCpus[] = {kCpuM6800, kCpuZ80, kCpuExample};

TEST(InstructionReference, ReadsWithoutAProblemAndHasASectionAndFlagsPerProcessor) {
  const Reference& ref = InstructionReference();
  // The message is evaluated only when the check fails, so front() is reached only with a problem
  // in the list.
  EXPECT_TRUE(ref.problems.empty()) << ref.problems.front();
  for (int cpu : kCpus) {
    const RefProcessor& p = ProcessorReference(cpu);
    EXPECT_EQ(p.flags.size(), 6u) << p.key;
    for (const RefEntry& e : p.entries) {
      for (const RefFlagEffect& fx : e.flags) {
        // A "-" stands in place of a flag name and is not looked up among the processor's flags.
        if (fx.flag == "-") continue;
        bool known = false;
        for (const RefFlagMeaning& m : p.flags) known = known || m.flag == fx.flag;
        EXPECT_TRUE(known) << p.key << " " << e.names[0] << ": flag " << fx.flag;
      }
    }
    // The general pages every processor has.
    for (const char* page : {"yazmac", "sayilar", "satir", "yonerge"}) {
      bool found = false;
      // The name alone is not enough; the entry must also be marked as a page.
      for (const RefEntry& e : p.entries) found = found || (e.page && e.names[0] == page);
      EXPECT_TRUE(found) << p.key << " " << page;
    }
  }
}

// Checks both directions, so neither the assembler nor the reference can have a word that the
// other lacks.
TEST(InstructionReference, EveryMnemonicAndDirectiveHasAnEntryAndEveryEntryNamesARealOne) {
  for (int cpu : kCpus) {
    const RefProcessor& p = ProcessorReference(cpu);
    const std::vector<std::string> words = WordsOf(cpu);
    for (const std::string& w : words) {
      EXPECT_NE(FindRefEntry(p, w), nullptr) << p.key << ": " << Cp857ToUtf8(w);
    }
    for (const RefEntry& e : p.entries) {
      // General pages are named after topics, not mnemonics, and need no forms or summary.
      if (e.page) continue;
      EXPECT_FALSE(e.group.empty()) << e.names[0];
      EXPECT_FALSE(e.summary.empty()) << e.names[0];
      EXPECT_FALSE(e.forms.empty()) << e.names[0];
      for (const std::string& n : e.names) {
        bool known = false;
        // Compares the exact characters, unlike FindRefEntry, which also accepts other spellings.
        for (const std::string& w : words) known = known || w == n;
        EXPECT_TRUE(known) << p.key << ": " << Cp857ToUtf8(n);
      }
    }
  }
}

TEST(InstructionReference, EveryFormAssemblesToTheBytesItNames) {
  // The example processor is left out because its forms list no bytes; a test of its own covers
  // them.
  for (int cpu : {kCpuM6800, kCpuZ80}) {
    const RefProcessor& p = ProcessorReference(cpu);
    int forms = 0;
    for (const RefEntry& e : p.entries) {
      for (const RefForm& f : e.forms) {
        const std::string line = Instantiate(cpu, f.form, e.names);
        const std::string org = cpu == kCpuZ80 ? "4000H" : "$4000";
        // The origin line comes first, so the form is the last line and its bytes are the ones
        // returned.
        const Assembled a = AssembleLines(cpu, {SourceLine("", "ORG", org), line});
        EXPECT_EQ(a.errors, 0) << p.key << ": " << line;
        ExpectBytes(p.key + ": " + line, f.bytes, a.bytes);
        ++forms;
      }
    }
    // Without this the test would pass with nothing checked if a section had no forms.
    EXPECT_GT(forms, 0);
  }
}

// Each placeholder of an ÖRNEK MİB form stands for every operand it names.
std::vector<std::string> ExampleChoices(const std::string& placeholder) {
  if (placeholder == "r8") return {"A", "B", "C", "D", "DK"};
  if (placeholder == "r16") return {"AB", "CD", "SK", "YG", "PS"};
  if (placeholder == "n") return {"5", "$1F", "%101", "-1"};
  if (placeholder == "<adres>") return {"<$10>", "<HEDEF>"};
  if (placeholder == "<SK+n>") return {"<SK+2>", "<SK>"};
  if (placeholder == "etiket") return {"HEDEF"};
  if (placeholder == "bayrak") return {"S", "N", "E", "T"};
  // Anything else, such as a comma or a capital, stands for itself.
  return {placeholder};
}

// Builds every combination by going one part deeper per call; done holds the text chosen so far.
// The operand "r8, n" has the parts r8, comma, space and n, which makes 5 x 1 x 1 x 4 = 20 lines.
void ExpandExampleForm(const std::vector<std::string>& parts, size_t i, std::string done,
                       const std::function<void(const std::string&)>& each) {
  // With no parts at all this is reached at once, so a form without an operand is still tried
  // once, with empty text.
  if (i == parts.size()) {
    each(done);
    return;
  }
  for (const std::string& c : ExampleChoices(parts[i])) ExpandExampleForm(parts, i + 1, done + c, each);
}

TEST(InstructionReference, EveryExampleProcessorFormIsAcceptedWithEachOperandItStandsFor) {
  const RefProcessor& p = ProcessorReference(kCpuExample);
  for (const RefEntry& e : p.entries) {
    for (const RefForm& f : e.forms) {
      EXPECT_TRUE(f.bytes.empty()) << "the example processor has no code bytes";
      std::vector<std::string> w = Split(f.form);
      std::string label, mnemonic = w[0];
      size_t opStart = f.form.find(' ');
      // A label comes first only where the second word is the entry's own name; otherwise the
      // label stays empty.
      if (w.size() >= 2 && w[1] == e.names[0]) {  // "X EŞT n"
        label = w[0];
        mnemonic = w[1];
        opStart = f.form.find(' ', f.form.find(w[1]));
      }
      const std::string op = opStart == std::string::npos ? "" : f.form.substr(opStart + 1);
      // The operand text cut into placeholders and what stands between them.
      std::vector<std::string> parts;
      // Three kinds of part: an address in angle brackets, a run of small letters and digits such
      // as r16, or a single character. The bracketed text stays whole because its choices replace
      // all of it: <SK+n> also stands for plain <SK>.
      for (size_t i = 0; i < op.size();) {
        size_t j = i;
        if (op[i] == '<') {
          j = op.find('>', i) + 1;
        } else if (op[i] >= 'a' && op[i] <= 'z') {
          while (j < op.size() && ((op[j] >= 'a' && op[j] <= 'z') || (op[j] >= '0' && op[j] <= '9'))) ++j;
        } else {
          ++j;
        }
        parts.push_back(op.substr(i, j - i));
        i = j;
      }
      ExpandExampleForm(parts, 0, "", [&](const std::string& operand) {
        const std::string line = SourceLine(label, mnemonic, operand);
        // The first line defines HEDEF, which several of the choices refer to.
        const Assembled a = AssembleLines(kCpuExample, {SourceLine("HEDEF", Utf8ToCp857("GEÇ")), line});
        // The first error code is read only when the check fails, that is, when there is at least
        // one.
        EXPECT_EQ(a.errors, 0) << Cp857ToUtf8(line) << " error " << a.errorCodes[0];
      });
    }
  }
}

TEST(InstructionReference, EveryExampleLineStandsInTheColumnsAndAssembles) {
  for (int cpu : kCpus) {
    const RefProcessor& p = ProcessorReference(cpu);
    for (const RefEntry& e : p.entries) {
      if (e.page) continue;
      // A shorter line has no mnemonic to look up. The assertion is fatal and ends the whole test,
      // later processors included.
      ASSERT_GT(e.example.size(), static_cast<size_t>(kMnemonicColumn)) << e.names[0];
      const std::string word = LineMnemonicWord(e.example);
      // Compares addresses: the word in the example must lead back to this very entry, not just to
      // some entry.
      EXPECT_EQ(FindRefEntry(p, word), &e) << Cp857ToUtf8(e.example);
      // Labels the example only uses are defined nowhere: error 5 is all
      // that may come of them.
      const Assembled a = AssembleLines(cpu, {e.example});
      for (int code : a.errorCodes) EXPECT_EQ(code, 5) << p.key << ": " << Cp857ToUtf8(e.example);
    }
  }
}

TEST(InstructionReference, FlagDataSaysWhatEachFormChangesAndWhatItLeavesAlone) {
  const RefProcessor& z80 = ProcessorReference(kCpuZ80);
  const RefEntry* inc = FindRefEntry(z80, "inc");
  ASSERT_NE(inc, nullptr);
  // Returns a reference into the entry, so even the failing path needs a form to give back and
  // takes the first one.
  auto formOf = [](const RefEntry& e, const std::string& text) -> const RefForm& {
    for (const RefForm& f : e.forms) {
      if (f.form == text) return f;
    }
    ADD_FAILURE() << text;
    return e.forms.front();
  };
  // INC HL changes no flag; INC A all but C.
  EXPECT_TRUE(FlagsOfForm(*inc, formOf(*inc, "INC HL")).empty());
  // INC A changes five of the six Z80 flags, and the one left over must be C. The block of the
  // form selects the flag rules that apply to it.
  const RefForm& incA = formOf(*inc, "INC A");
  EXPECT_EQ(FlagsOfForm(*inc, incA).size(), 5u);
  EXPECT_EQ(FlagsLeftAlone(z80, *inc, incA.block), std::vector<std::string>{"C"});
  // ÖRNEK MİB's S is zero, the Z80's S is sign.
  const RefProcessor& ex = ProcessorReference(kCpuExample);
  // The flags are taken by position, so this also fixes their order: S is fourth for the example
  // processor and first for the Z80.
  EXPECT_NE(ex.flags[3].meaning.find("0 ise"), std::string::npos);
  EXPECT_EQ(ex.flags[3].flag, "S");
  EXPECT_NE(Cp857ToUtf8(z80.flags[0].meaning).find("İşaret"), std::string::npos);
  // CLRA: every rule a constant.
  const RefEntry* clr = FindRefEntry(ProcessorReference(kCpuM6800), "CLRA");
  ASSERT_NE(clr, nullptr);
  std::string kinds;
  // Joins each flag with its kind, so one comparison covers the flags, their constants and their
  // order.
  for (const RefFlagEffect& fx : clr->flags) kinds += fx.flag + fx.kind;
  EXPECT_EQ(kinds, "N0Z1V0C0");
}

TEST(InstructionReference, AnInstructionFindsItsFormAndSoTheFlagsItChanges) {
  const RefProcessor& z80 = ProcessorReference(kCpuZ80);
  struct Case {
    const char* instruction;
    const char* form;
    size_t flags;
  };
  // The instructions vary in spacing, case and number notation, and the form must still be found:
  // "ld a,(ix+5)" leads to "LD A,(IX+d)". The last field is the number of flags that form changes.
  const Case cases[] = {
      {"LD   A,B", "LD A,B", 0},  // B is a register, not a value
      {"ld a,(ix+5)", "LD A,(IX+d)", 0},
      {"LD   A,I", "LD A,I", 5},
      {"INC  HL", "INC HL", 0},
      {"INC  (IY+0FEH)", "INC (IY+d)", 5},
      {"ADD  HL,DE", "ADD HL,DE", 3},
      {"JR   NZ,DONGU", "JR NZ,e", 0},
  };
  for (const Case& c : cases) {
    const std::string word = c.instruction;
    // The entry is found by the text before the first space, the form then by the whole
    // instruction.
    const RefEntry* e = FindRefEntry(z80, word.substr(0, word.find(' ')));
    ASSERT_NE(e, nullptr) << c.instruction;
    const RefForm* f = FindRefForm(*e, c.instruction);
    ASSERT_NE(f, nullptr) << c.instruction;
    EXPECT_EQ(f->form, c.form);
    EXPECT_EQ(FlagsOfForm(*e, *f).size(), c.flags) << c.instruction;
  }
  const RefEntry* ld = FindRefEntry(z80, "LD");
  // Q is no register, so no form fits and the result is null although the entry exists.
  EXPECT_EQ(FindRefForm(*ld, "LD   Q,1"), nullptr);
  const RefEntry* adda = FindRefEntry(ProcessorReference(kCpuM6800), "ADDA");
  ASSERT_NE(FindRefForm(*adda, "ADDA #$10"), nullptr);
  EXPECT_EQ(FindRefForm(*adda, "ADDA #$10")->mode, Utf8ToCp857("Anında"));
  EXPECT_EQ(FindRefForm(*adda, "ADDA 2,X")->bytes, "AB d");
}

TEST(InstructionReference, LinesNameTheirWordAndEntriesAreFoundInEitherSpelling) {
  // The word is found by its column in a normal line. A comment line or a lone label gives an
  // empty word.
  EXPECT_EQ(LineMnemonicWord(SourceLine("BASLA", "LDAA", "#1")), "LDAA");
  // The command typed one column too far still names itself.
  EXPECT_EQ(LineMnemonicWord(SourceLine("", "", "ADDA #1")), "ADDA");
  EXPECT_EQ(LineMnemonicWord("* LDAA"), "");
  EXPECT_EQ(LineMnemonicWord("ETIKET"), "");
  const RefProcessor& ex = ProcessorReference(kCpuExample);
  const RefEntry* yuk = FindRefEntry(ex, Utf8ToCp857("YÜK"));
  ASSERT_NE(yuk, nullptr);
  // The ASCII spelling in small letters must give the same entry, not a second one like it.
  EXPECT_EQ(FindRefEntry(ex, "yuk"), yuk);
  EXPECT_EQ(FindRefEntry(ex, Utf8ToCp857("çık")), FindRefEntry(ex, "CIK"));
  EXPECT_EQ(FindRefEntry(ex, "LDAA"), nullptr);
}

}  // namespace
}  // namespace tz
