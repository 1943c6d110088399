// Code page 857: the character set of every cell on the text page and of every
// text of the workbench. Owns the byte <-> Unicode tables; used by the text sets
// (at compile time), the source-file reader/writer and the terminal backend.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tz {

// Unicode code point shown for each code page 857 byte, including the PC glyphs
// of the control codes 0x00-0x1F and 0x7F.
inline constexpr std::array<char32_t, 256> kCp857ToUnicode = {
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ı',
    U'Ä',
    U'Å',
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'İ',
    U'Ö',
    U'Ü',
    U'ø',
    U'£',
    U'Ø',
    U'Ş',
    U'ş',
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'Ğ',
    U'ğ',
    U'¿',
    U'®',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'Á',
    U'Â',
    U'À',
    U'©',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'¢',
    U'¥',
    U'┐',
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'ã',
    U'Ã',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'¤',
    U'º',
    U'ª',
    U'Ê',
    U'Ë',
    U'È',
    U'€',
    U'Í',
    U'Î',
    U'Ï',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'¦',
    U'Ì',
    U'▀',
    U'Ó',
    U'ß',
    U'Ô',
    U'Ò',
    U'õ',
    U'Õ',
    U'µ',
    U'?',
    U'×',
    U'Ú',
    U'Û',
    U'Ù',
    U'ì',
    U'ÿ',
    U'¯',
    U'´',
    U'\u00AD',
    U'±',
    U'?',
    U'¾',
    U'¶',
    U'§',
    U'÷',
    U'¸',
    U'°',
    U'¨',
    U'·',
    U'¹',
    U'³',
    U'²',
    U'■',
    U'\u00A0',
};

static_assert(kCp857ToUnicode[0x80] == U'Ç' && kCp857ToUnicode[0xFE] == U'■' &&
              kCp857ToUnicode[0xFF] == U'\u00A0');

// Glyphs of code page 437 for 0xB0-0xDF: a cell written by a line primitive is
// shown with these, since code page 857 puts letters at some junction codes.
inline constexpr std::array<char32_t, 48> kCp437Box = {
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
};

// Code page 857 byte for a typed or read code point; -1 when the code page lacks
// it. Control glyphs and the three unassigned codes are not reached this way.
constexpr int UnicodeToCp857(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 0x80; b < 0x100; ++b) {
    if (b == 0xE7 || b == 0xF2) continue;
    if (kCp857ToUnicode[static_cast<std::size_t>(b)] == cp) return b;
  }
  return -1;
}

// True for the bytes that code page 857 leaves unassigned (0xE7, 0xF2): the
// table shows them as "?", and no code point leads to them.
constexpr bool IsCp857Unassigned(int b) {
  return b >= 0x80 && b < 0x100 && kCp857ToUnicode[static_cast<std::size_t>(b)] == U'?';
}

// Length of the UTF-8 sequence a lead byte opens (1 for ASCII), 0 when the
// byte cannot open one.
constexpr int Utf8SequenceLength(unsigned char lead) {
  return lead < 0x80             ? 1
         : (lead & 0xE0) == 0xC0 ? 2
         : (lead & 0xF0) == 0xE0 ? 3
         : (lead & 0xF8) == 0xF0 ? 4
                                 : 0;
}

// Decodes one UTF-8 sequence at s[i] (length n). Returns the code point and
// advances i, or returns -1 (and advances i by one) on an invalid sequence.
template <typename Ch>
constexpr long DecodeUtf8(const Ch* s, std::size_t n, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const int len = Utf8SequenceLength(c);
  if (len == 0 || i + static_cast<std::size_t>(len) > n) {
    ++i;
    return -1;
  }
  long cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  const long minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

// Appends the UTF-8 form of a code point to out (a container of char).
template <typename Out>
void AppendUtf8(Out& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace tz
