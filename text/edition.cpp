#include "text/edition.h"

#include <cstring>

#include "text/texts.h"

namespace tz {

std::string InEditionsName(std::string_view text) {
  static constexpr std::string_view kWord = "tezgah";
  const size_t growth = std::strlen(text::kProgramName) - kWord.size();
  auto wordChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
  };
  std::string out;
  out.reserve(text.size());
  size_t owed = 0;  // columns the longer name took from its line's padding
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') owed = 0;
    if (c == ' ' && owed > 0) {
      // The first run of padding on the line gives the columns back, so that
      // tables stay aligned; it keeps at least two blanks.
      size_t spaces = 0;
      while (i + spaces < text.size() && text[i + spaces] == ' ') ++spaces;
      if (spaces >= owed + 2) {
        out.append(spaces - owed, ' ');
        i += spaces;
        owed = 0;
        continue;
      }
    }
    const size_t after = i + kWord.size();
    const bool starts = text.compare(i, kWord.size(), kWord) == 0 && (i == 0 || !wordChar(text[i - 1]));
    // A full stop that ends the sentence does not make it a file name.
    const bool ends = after >= text.size() || !wordChar(text[after]) ||
                      (text[after] == '.' && (after + 1 >= text.size() || !wordChar(text[after + 1])));
    if (starts && ends) {
      out += text::kProgramName;
      owed += growth;
      i = after;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace tz
