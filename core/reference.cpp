/*
 * Turns the marked-up UTF-8 text of an instruction reference into processors, entries, forms and
 * flag effects, then answers lookups on it and lays an entry out as screen lines. Text is
 * converted to code page 857 while it is parsed, so the lookups and the layout count one byte as
 * one character cell. InstructionReference parses the built-in source once; the usual path from
 * there is processor by key, entry by mnemonic, then form by the typed instruction. Flag effects
 * are tied to forms through a block name, the empty name being the entry's unnamed block. The
 * lookups return pointers into the parsed structure, so they hold only while it lives unchanged.
 */
#include "core/reference.h"

#include <algorithm>

#include "core/buffer.h"
#include "text/convert.h"
#include "text/cp857.h"
#include "text/encode.h"

namespace tz {

namespace {

// The arrows of the operation lines are the PC glyphs of two control codes.
std::string ToCp857(std::string_view utf8, int* unmappable = nullptr) {
  std::string s(utf8);
  // Swapped before the conversion: both codes are single bytes in UTF-8 as well, so the string
  // stays valid input for Utf8ToCp857 and the arrows do not reach it.
  const struct {
    const char* from;
    char to;
  } kArrows[] = {{"←", '\x1B'}, {"→", '\x1A'}};
  for (const auto& a : kArrows) {
    const std::string from = a.from;
    // The three bytes of an arrow shrink to one, so p + 1 is already the first byte behind the
    // replacement.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1)) {
      s.replace(p, from.size(), 1, a.to);
    }
  }
  return Utf8ToCp857(s, unmappable);
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

// Yields one field more than there are bars, so empty fields keep their place: "a||b" gives "a",
// "" and "b", and an empty text gives one empty field.
std::vector<std::string> SplitBars(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t bar = s.find('|', start);
    out.push_back(Trim(s.substr(start, bar == std::string_view::npos ? s.npos : bar - start)));
    if (bar == std::string_view::npos) return out;
    start = bar + 1;
  }
}

// A code page 857 byte as an upper-case ASCII letter, the Turkish letters
// without their marks, so that both editions' spellings meet.
char FoldLetter(unsigned char c) {
  // A zero result means the character is not one of the Turkish letters; the plain ASCII rule
  // below then applies, and digits and signs pass through unchanged.
  const char a = AsciiForTurkish(kCp857ToUnicode[c]);
  if (a != 0) return a >= 'a' ? static_cast<char>(a - 0x20) : a;
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
  return static_cast<char>(c);
}

std::string Fold(std::string_view word) {
  std::string out;
  for (char c : word) out.push_back(FoldLetter(static_cast<unsigned char>(c)));
  return out;
}

// Keeps words whole when a text is cut into lines of at most width.
void Wrap(std::vector<std::string>& out, const std::string& indent, std::string_view text,
          int width) {
  std::string line = indent;
  bool empty = true;
  for (const std::string& w : Words(text)) {
    if (!empty && static_cast<int>(line.size() + 1 + w.size()) > width) {
      out.push_back(line);
      line = indent + "  ";
      empty = true;
    }
    if (!empty) line += ' ';
    line += w;
    empty = false;
  }
  if (!empty) out.push_back(line);
}

// Only ever lengthens: a string already wider than n comes back whole, so callers measure the
// widest cell first.
std::string Pad(std::string s, size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

}  // namespace

// Each word of the bytes column stands for one byte, and a lone "-" counts for nothing: "86 nn"
// gives 2, "-" gives 0.
int RefForm::Length() const {
  int n = 0;
  for (const std::string& w : Words(bytes)) n += w == "-" ? 0 : 1;
  return n;
}

// A line-by-line reader whose state is the current processor and the current entry. The order of
// the tests matters, since the general cases (unknown field, plain text) come last. A malformed
// line is noted in ref.problems with its line number and parsing goes on, so the result holds
// whatever could be read.
Reference ParseReference(std::string_view utf8) {
  Reference ref;
  // Both pointers aim at the last element of a growing vector. They stay valid because each
  // push_back that could move the elements is followed at once by setting the pointer again, and a
  // new processor clears entry.
  RefProcessor* proc = nullptr;
  RefEntry* entry = nullptr;
  size_t pos = 0;
  int lineNo = 0;
  // With <= a text ending in a line feed yields one more, empty line, and an empty text yields one
  // line; pos = end + 1 then passes the size and ends the loop.
  while (pos <= utf8.size()) {
    size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view raw = utf8.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    int unmappable = 0;
    const std::string line = ToCp857(raw, &unmappable);
    auto problem = [&](const char* what) {
      ref.problems.push_back(std::to_string(lineNo) + ": " + what);
    };
    // Only reported: the converted line is still parsed below. The test stands before the comment
    // test, so "#" lines are checked too.
    if (unmappable != 0) {
      problem("not code page 857 text");
    }
    if (!line.empty() && line[0] == '#') continue;
    // "%%" opens a processor. Clearing entry keeps the lines that follow from landing in the
    // previous processor's last entry.
    if (line.rfind("%%", 0) == 0) {
      ref.processors.push_back({});
      proc = &ref.processors.back();
      proc->key = Trim(std::string_view(line).substr(2));
      entry = nullptr;
      continue;
    }
    if (proc == nullptr) {
      if (!Trim(line).empty()) problem("text before the first processor");
      continue;
    }
    // Flag meanings belong to the processor, so they are accepted before its first entry as well
    // as between entries.
    if (line.rfind("%bayrak ", 0) == 0) {
      const std::vector<std::string> w = Words(std::string_view(line).substr(8));
      if (w.empty()) {
        problem("a flag without a letter");
        continue;
      }
      // Only blanks can stand between column 8 and the first word, so the search finds that word
      // itself; what follows it is the meaning. In "%bayrak C carry" at is 9 and the meaning
      // "carry".
      const size_t at = line.find(w[0], 8) + w[0].size();
      proc->flags.push_back({w[0], Trim(std::string_view(line).substr(at))});
      continue;
    }
    // The entry is added before its name is checked, so the fields under a nameless "@@" attach to
    // it and not to the entry before.
    if (line.rfind("@@", 0) == 0) {
      proc->entries.push_back({});
      entry = &proc->entries.back();
      std::string_view rest = std::string_view(line).substr(2);
      const std::vector<std::string> w = Words(rest);
      if (w.empty()) {
        problem("an entry without a name");
      } else if (w[0][0] == '*') {
        entry->page = true;
        entry->names.push_back(w[0].substr(1));
        entry->title = Trim(rest.substr(rest.find(w[0]) + w[0].size()));
      } else {
        entry->names = w;
      }
      continue;
    }
    if (entry == nullptr) {
      if (!Trim(line).empty()) problem("text outside an entry");
      continue;
    }
    // The key must be followed by a blank, so a bare ":ad" does not match and ends up as an
    // unknown field. A repeated field replaces the earlier value.
    auto field = [&](const char* key, std::string& to) {
      const std::string k = std::string(":") + key + " ";
      if (line.rfind(k, 0) != 0) return false;
      to = Trim(std::string_view(line).substr(k.size()));
      return true;
    };
    if (field("grup", entry->group) || field("ad", entry->summary) ||
        field("islem", entry->operation)) {
      continue;
    }
    // Only trailing blanks go; leading ones are kept because the columns of an example line carry
    // meaning.
    if (line.rfind(":ornek ", 0) == 0) {
      entry->example = line.substr(7);
      while (!entry->example.empty() && entry->example.back() == ' ') entry->example.pop_back();
      continue;
    }
    // Mode and bytes may be empty but the form may not: ":kip | INCA | 4C" is accepted with an
    // empty mode and, lacking a fourth part, the unnamed block.
    if (line.rfind(":kip ", 0) == 0) {
      const std::vector<std::string> f = SplitBars(std::string_view(line).substr(5));
      if (f.size() < 3 || f.size() > 4 || f[1].empty()) {
        problem("a form needs: mode | form | bytes [| block]");
        continue;
      }
      entry->forms.push_back({f[0], f[1], f[2], f.size() == 4 ? f[3] : std::string()});
      continue;
    }
    if (line.rfind(":blok ", 0) == 0) {
      const std::vector<std::string> w = Words(std::string_view(line).substr(6));
      if (w.empty()) {
        problem("a block without a name");
        continue;
      }
      const size_t at = line.find(w[0], 6) + w[0].size();
      entry->blockTitles.emplace_back(w[0], Trim(std::string_view(line).substr(at)));
      continue;
    }
    // No blank is part of the prefix because a block name may follow directly. ":bayrak/2 C *
    // rule" gives block "2", flag "C", kind '*' and rule "rule".
    if (line.rfind(":bayrak", 0) == 0) {
      std::string_view rest = std::string_view(line).substr(7);
      RefFlagEffect fx;
      if (!rest.empty() && rest[0] == '/') {
        const size_t sp = rest.find(' ');
        fx.block = std::string(rest.substr(1, sp == rest.npos ? rest.npos : sp - 1));
        rest = sp == rest.npos ? std::string_view() : rest.substr(sp);
      }
      const std::vector<std::string> w = Words(rest);
      // A "-" in place of the flag needs no kind or rule. Otherwise the kind must be exactly one
      // of the characters * 0 1 ?.
      if (w.empty() || (w[0] != "-" && (w.size() < 2 || w[1].size() != 1 ||
                                        std::string_view("*01?").find(w[1][0]) == std::string_view::npos))) {
        problem("a flag line needs: flag kind rule");
        continue;
      }
      fx.flag = w[0];
      if (w[0] != "-") {
        fx.kind = w[1][0];
        // The search for the kind starts behind the flag, so a flag name containing the same
        // character is not taken for it.
        const size_t at = rest.find(w[1], rest.find(w[0]) + w[0].size()) + 1;
        fx.rule = Trim(rest.substr(at));
      }
      entry->flags.push_back(fx);
      continue;
    }
    if (!line.empty() && line[0] == ':') {
      problem("an unknown field");
      continue;
    }
    // Kept with its leading blanks, and empty lines too, since the text is shown as it was laid
    // out.
    entry->text.push_back(line);
  }
  // Empty lines at an entry's end are the space before the next one.
  for (RefProcessor& p : ref.processors) {
    for (RefEntry& e : p.entries) {
      while (!e.text.empty() && Trim(e.text.back()).empty()) e.text.pop_back();
    }
  }
  return ref;
}

// Parsed on the first call and kept until the program ends, so pointers found in it may be held.
const Reference& InstructionReference() {
  static const Reference ref = ParseReference(ReferenceSource());
  return ref;
}

const RefProcessor* FindRefProcessor(const Reference& ref, std::string_view key) {
  for (const RefProcessor& p : ref.processors) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

// Both sides are folded, so case and Turkish marks do not matter; the word is expected in code
// page 857. Pages are passed over, and the first entry bearing the name wins.
const RefEntry* FindRefEntry(const RefProcessor& p, std::string_view word) {
  const std::string w = Fold(Trim(word));
  if (w.empty()) return nullptr;
  for (const RefEntry& e : p.entries) {
    if (e.page) continue;
    for (const std::string& n : e.names) {
      if (Fold(n) == w) return &e;
    }
  }
  return nullptr;
}

namespace {

// Upper case without blanks, the mnemonic kept apart by one blank.
std::string Normalized(std::string_view s, bool keepPlaceholders) {
  std::string out;
  const std::vector<std::string> w = Words(s);
  for (size_t i = 0; i < w.size(); ++i) {
    if (i == 1) out += ' ';
    for (char c : w[i]) {
      const bool small = c >= 'a' && c <= 'z';
      out.push_back(small && keepPlaceholders ? c : FoldLetter(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

bool ValueChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '$' || c == '%' || c == '_' ||
         c == '-';
}

// Whether text matches a form whose runs of small letters stand for values.
bool MatchesForm(std::string_view form, std::string_view text) {
  size_t i = 0, j = 0;
  while (i < form.size()) {
    if (form[i] >= 'a' && form[i] <= 'z') {
      while (i < form.size() && form[i] >= 'a' && form[i] <= 'z') ++i;
      const size_t start = j;
      while (j < text.size() && ValueChar(text[j])) ++j;
      // A placeholder must stand for at least one character, so "LDA nn" does not match a bare
      // "LDA ".
      if (j == start) return false;
      continue;
    }
    if (j >= text.size() || form[i] != text[j]) return false;
    ++i;
    ++j;
  }
  return j == text.size();
}

}  // namespace

// The exact pass comes first because a register name also consists of value characters: "LD A,B"
// would otherwise match a form "LD A,n" listed earlier. Folding the placeholders in that pass also
// lets a form quoted literally find itself.
const RefForm* FindRefForm(const RefEntry& e, std::string_view instruction) {
  const std::string text = Normalized(instruction, false);
  for (const RefForm& f : e.forms) {
    if (Normalized(f.form, false) == text) return &f;
  }
  for (const RefForm& f : e.forms) {
    if (MatchesForm(Normalized(f.form, true), text)) return &f;
  }
  return nullptr;
}

// A "-" effect only states that nothing changes, so it is left out and the result may be empty.
std::vector<const RefFlagEffect*> FlagsOfForm(const RefEntry& e, const RefForm& f) {
  std::vector<const RefFlagEffect*> out;
  for (const RefFlagEffect& fx : e.flags) {
    if (fx.block == f.block && fx.flag != "-") out.push_back(&fx);
  }
  return out;
}

// Works from the processor's flag list, so the result keeps that order; a flag counts as changed
// whatever the kind of its effect, even the undefined '?'.
std::vector<std::string> FlagsLeftAlone(const RefProcessor& p, const RefEntry& e,
                                        std::string_view block) {
  std::vector<std::string> out;
  for (const RefFlagMeaning& m : p.flags) {
    const bool changed = std::any_of(e.flags.begin(), e.flags.end(), [&](const RefFlagEffect& fx) {
      return fx.block == block && fx.flag == m.flag;
    });
    if (!changed) out.push_back(m.flag);
  }
  return out;
}

// Groups come in the order of their first appearance; the linear search keeps each one single.
std::vector<std::string> RefGroups(const RefProcessor& p) {
  std::vector<std::string> out;
  for (const RefEntry& e : p.entries) {
    if (e.page || e.group.empty()) continue;
    if (std::find(out.begin(), out.end(), e.group) == out.end()) out.push_back(e.group);
  }
  return out;
}

// Builds the sections in screen order: heading, summary and operation, text, flags per block,
// example, table of forms. The width is in cells and must be at least 1, since width - 1 is also
// computed unsigned.
std::vector<std::string> RenderRefEntry(const RefProcessor& p, const RefEntry& e, int width) {
  std::vector<std::string> out;
  const std::string flagsTitle = ToCp857("Bayraklar");
  if (e.page) {
    out.push_back(" " + e.title);
  } else {
    std::string names;
    for (const std::string& n : e.names) names += (names.empty() ? "" : ", ") + n;
    out.push_back(" " + names + (e.group.empty() ? "" : "  (" + e.group + ")"));
  }
  out.emplace_back();
  if (!e.summary.empty()) Wrap(out, " ", e.summary, width);
  if (!e.operation.empty()) Wrap(out, " ", ToCp857("İşlem: ") + e.operation, width);
  if (!e.text.empty()) {
    if (!e.summary.empty() || !e.operation.empty()) out.emplace_back();
    // Cut rather than wrapped, because wrapping would collapse the blanks that align the text.
    for (const std::string& t : e.text) out.push_back(t.substr(0, static_cast<size_t>(width)));
  }
  if (!e.page) {
    // The unnamed block leads; named ones follow in order of first use, forms before flag effects,
    // so a block mentioned only by a flag line is shown too.
    std::vector<std::string> blocks{""};
    for (const RefForm& f : e.forms) {
      if (std::find(blocks.begin(), blocks.end(), f.block) == blocks.end()) blocks.push_back(f.block);
    }
    for (const RefFlagEffect& fx : e.flags) {
      if (std::find(blocks.begin(), blocks.end(), fx.block) == blocks.end()) blocks.push_back(fx.block);
    }
    for (const std::string& b : blocks) {
      out.emplace_back();
      std::string title = flagsTitle;
      for (const auto& bt : e.blockTitles) {
        if (bt.first == b) title += " (" + bt.second + ")";
      }
      out.push_back(" " + title);
      size_t n = 0;
      for (const RefFlagEffect& fx : e.flags) {
        if (fx.block != b || fx.flag == "-") continue;
        std::string how;
        // Kind '*' gets no lead-in, its rule alone saying how the flag is set.
        if (fx.kind == '0') how = "0: ";
        if (fx.kind == '1') how = "1: ";
        if (fx.kind == '?') how = ToCp857("belirsiz: ");
        Wrap(out, "   " + Pad(fx.flag, 4), how + fx.rule, width);
        ++n;
      }
      const std::vector<std::string> alone = FlagsLeftAlone(p, e, b);
      if (n == 0) {
        out.push_back(ToCp857("   Hiçbir bayrak değişmez."));
      } else if (!alone.empty()) {
        std::string s = ToCp857("   Değişmeyen:");
        for (const std::string& f : alone) s += " " + f;
        out.push_back(s);
      }
    }
  }
  if (!e.example.empty()) {
    out.emplace_back();
    out.push_back(ToCp857(" Örnek:"));
    out.push_back(" " + e.example.substr(0, static_cast<size_t>(width - 1)));
  }
  if (!e.forms.empty()) {
    out.emplace_back();
    // Widths are measured over all forms before any cell is built. A column no form fills is
    // dropped: modeW stays 0 without modes, and anyBytes stays false without codes, which removes
    // the length as well.
    size_t modeW = 0, formW = 0, bytesW = 0;
    bool anyBytes = false;
    for (const RefForm& f : e.forms) {
      modeW = std::max(modeW, f.mode.size());
      formW = std::max(formW, f.form.size());
      bytesW = std::max(bytesW, f.bytes.size());
      anyBytes = anyBytes || !f.bytes.empty();
    }
    const std::string modeHead = ToCp857("Adresleme");
    const std::string formHead = ToCp857("Biçim");
    const std::string bytesHead = ToCp857("Kod");
    const std::string lenHead = ToCp857("Bayt");
    if (modeW > 0) modeW = std::max(modeW, modeHead.size());
    formW = std::max(formW, formHead.size());
    bytesW = std::max(bytesW, bytesHead.size());
    std::vector<std::string> cells;
    for (const RefForm& f : e.forms) {
      std::string c = modeW > 0 ? Pad(f.mode, modeW + 2) : std::string();
      c += Pad(f.form, formW + 2);
      if (anyBytes) c += Pad(f.bytes, bytesW + 2) + std::to_string(f.Length());
      cells.push_back(c);
    }
    std::string head = modeW > 0 ? Pad(modeHead, modeW + 2) : std::string();
    head += Pad(formHead, formW + 2);
    if (anyBytes) head += Pad(bytesHead, bytesW + 2) + lenHead;
    size_t cellW = head.size();
    for (const std::string& c : cells) cellW = std::max(cellW, c.size());
    // Long lists of short forms go side by side.
    const int columns = std::max(1, static_cast<int>((static_cast<size_t>(width) - 1) / (cellW + 3)));
    // Up to eight forms stay in one column. Beyond that, at width 80 with cells 20 wide, 79 / 23
    // gives 3 columns, and ten forms take (10 + 2) / 3 = 4 rows.
    const int cols = cells.size() > 8 ? columns : 1;
    std::string headRow = " ";
    for (int c = 0; c < cols; ++c) headRow += Pad(head, cellW + 3);
    out.push_back(Trim(headRow).empty() ? headRow : " " + Trim(headRow));
    // Row by row, so that a page shows forms that stand together.
    const size_t rows = (cells.size() + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols);
    for (size_t r = 0; r < rows; ++r) {
      std::string row = " ";
      for (int c = 0; c < cols; ++c) {
        const size_t i = r * static_cast<size_t>(cols) + static_cast<size_t>(c);
        // The last row may be short, so the index can run past the cells.
        if (i < cells.size()) row += Pad(cells[i], cellW + 3);
      }
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out.push_back(row);
    }
  }
  // The final guard for lines not limited above, such as headings, overlong words and wide tables;
  // one byte is one cell here, so cutting cannot split a character.
  for (std::string& l : out) {
    if (static_cast<int>(l.size()) > width) l.resize(static_cast<size_t>(width));
  }
  return out;
}

// Gives the word as typed, which FindRefEntry can fold itself. It is empty for a line starting
// with '*', for a line that ends before the mnemonic column, and when ';' is the first thing found
// there. The size test also keeps substr from starting beyond the end of the line.
std::string LineMnemonicWord(std::string_view line) {
  if (!line.empty() && line[0] == '*') return {};
  auto wordAt = [&](size_t from) {
    size_t a = from;
    while (a < line.size() && line[a] == ' ') ++a;
    size_t b = a;
    while (b < line.size() && line[b] != ' ' && line[b] != ';') ++b;
    return std::string(line.substr(a, b - a));
  };
  // A blank mnemonic field: the word typed one field too far (or the next word
  // after a long label) is what the line means.
  return line.size() > static_cast<size_t>(kMnemonicColumn) ? wordAt(kMnemonicColumn)
                                                            : std::string();
}

}  // namespace tz
