/*
 * Fits free text into the fixed columns of a source line. PlaceTabbedFields works by position and
 * turns TABs into spaces, while ArrangeInColumns splits a line into parts and sets them down again
 * at the field columns. Its helpers share one reading position, so the parts must be taken from
 * left to right. The result is built apart and copied back only when every part fits.
 */
#include "core/columns.h"

#include <cstring>

#include "core/buffer.h"

namespace tz {

namespace {

// Must be in rising order, since the search takes the first start beyond the current column.
constexpr int kFieldStarts[] = {kMnemonicColumn, kOperandColumn, kCommentColumn};

// Characters that join the words around them into one operand ("A, B", "X + 1").
bool JoinsAfter(char c) {
  return std::strchr(",+-*/(<#", c) != nullptr;
}
bool JoinsBefore(char c) {
  return std::strchr(",+-*/)>", c) != nullptr;
}
// A quote opens a string only where an operand term may begin, so that the
// apostrophe of AF' is no string.
bool OpensString(std::string_view text, size_t at) {
  // In A,'X' the quote follows a comma and so opens a string.
  return at == 0 || JoinsAfter(text[at - 1]) || text[at - 1] == ' ';
}

}  // namespace

std::string PlaceTabbedFields(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 16);
  const bool commentLine = !line.empty() && line[0] == '*';
  for (char c : line) {
    if (c != '\t') {
      out.push_back(c);
      continue;
    }
    const int column = static_cast<int>(out.size());
    // Column 8 gives 16, so a TAB adds at least one space.
    int next = (column / 8 + 1) * 8;
    if (!commentLine) {
      for (int start : kFieldStarts) {
        if (start > column) {
          next = start;
          break;
        }
      }
    }
    out.append(static_cast<size_t>(next - column), ' ');
  }
  return out;
}

bool ArrangeInColumns(char* line, int width) {
  std::string_view text(line, static_cast<size_t>(width));
  const size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos || text[0] == '*') return true;
  text = text.substr(0, last + 1);

  size_t pos = 0;
  const auto skipSpaces = [&] {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  };
  const auto word = [&] {
    const size_t from = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != ';') ++pos;
    return text.substr(from, pos - from);
  };
  // From a ';', or from a word that already stands in the comment field, the
  // rest of the line is the comment.
  const auto atComment = [&] {
    return pos < text.size() && (text[pos] == ';' || pos >= static_cast<size_t>(kCommentColumn));
  };

  std::string_view label;
  std::string_view mnemonic;
  std::string operand;
  std::string_view comment;
  if (text[0] != ' ' && text[0] != ';') label = word();
  skipSpaces();
  if (!atComment()) mnemonic = word();
  skipSpaces();
  if (!atComment()) {
    // Holds the mark that opened a string, or 0 outside one. Spaces and ';' inside are kept until
    // the same mark returns.
    char quote = 0;
    while (pos < text.size()) {
      const char c = text[pos];
      if (quote != 0) {
        operand.push_back(c);
        if (c == quote) quote = 0;
        ++pos;
        continue;
      }
      if ((c == '\'' || c == '"') && OpensString(text, pos)) {
        quote = c;
        operand.push_back(c);
        ++pos;
        continue;
      }
      if (c == ';') break;
      // Spaces at a joint are dropped, so "A, B" becomes "A,B"; in "A B" nothing joins, so B
      // begins the comment.
      if (c == ' ') {
        size_t next = pos;
        while (next < text.size() && text[next] == ' ') ++next;
        const bool joined = next < text.size() &&
                            ((!operand.empty() && JoinsAfter(operand.back())) || JoinsBefore(text[next]));
        if (!joined) break;
        pos = next;
        continue;
      }
      operand.push_back(c);
      ++pos;
    }
  }
  skipSpaces();
  comment = text.substr(pos);

  std::string out(static_cast<size_t>(width), ' ');
  size_t end = 0;
  const auto place = [&](std::string_view part, int column) {
    if (part.empty()) return true;
    size_t at = static_cast<size_t>(column);
    // A part that would touch the previous one moves right: with end 20 and column 18 it starts at
    // 21, leaving one space.
    if (end > 0 && at < end + 1) at = end + 1;
    if (at + part.size() > out.size()) return false;
    out.replace(at, part.size(), part);
    end = at + part.size();
    return true;
  };
  if (!place(label, kLabelColumn) || !place(mnemonic, kMnemonicColumn) ||
      !place(operand, kOperandColumn) || !place(comment, kCommentColumn)) {
    return false;
  }
  std::memcpy(line, out.data(), out.size());
  return true;
}

}  // namespace tz
