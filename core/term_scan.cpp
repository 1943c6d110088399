/*
 * Reads a number or a symbol name at a position in the text and reports where it ended, so that
 * the caller can go on from there. ScanNumber chooses the notation by the first character and the
 * syntax's switches, and each digit goes through AddDigit, which builds a 16-bit and a 64-bit
 * value side by side. Errors are returned in the result. ScanSymbolTerm finds the extent of a name
 * first and then asks the symbol table for its value.
 */
#include "core/term_scan.h"

#include "core/core.h"
#include "core/errors.h"
#include "core/hex_digit.h"
#include "core/symbols.h"

namespace tz {

namespace {

constexpr char AsciiUpper(uint8_t c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
}

// The two values overflow differently: value wraps, so 65537 reads as 1, while wide sticks at
// kNumberTooWide. The limit is divided rather than wide multiplied, so the test itself cannot
// overflow.
void AddDigit(ScannedNumber& n, int base, int digit) {
  n.value = static_cast<uint16_t>(n.value * base + digit);
  const auto b = static_cast<uint64_t>(base);
  const auto d = static_cast<uint64_t>(digit);
  n.wide = n.wide > (kNumberTooWide - d) / b ? kNumberTooWide : n.wide * b + d;
  ++n.digits;
}

// The digits of one base from pos on; the position after them.
int ReadDigits(ScannedNumber& n, const uint8_t* t, int pos, int end, int base) {
  for (; pos < end; ++pos) {
    const int digit = HexDigitValue(t[pos]);
    if (digit < 0 || digit >= base) break;
    AddDigit(n, base, digit);
  }
  return pos;
}

// The run of hexadecimal digits at pos, its base from the letter after it or
// from a final B in it.
void ReadSuffixed(ScannedNumber& n, const LetterTable& letters, const uint8_t* t, int pos,
                  int end, const NumberSyntax& s) {
  // The caller has checked that pos stands on a digit, so the run is not empty and t[run - 1] can
  // be read. B is a hexadecimal digit and falls inside the run, while H, O and Q end it: 101B
  // gives a run of four with the B left out by digitsEnd, but 1BH is hexadecimal because the
  // letter after the run is tested first.
  int run = pos;
  while (run < end && HexDigitValue(t[run]) >= 0) ++run;
  const char after = run < end ? AsciiUpper(t[run]) : ' ';
  int base = s.plainBase;
  int digitsEnd = run;
  bool suffix = false;
  if (s.hexSuffix && after == 'H') {
    base = 16;
    suffix = true;
  } else if (s.octalSuffix && (after == 'O' || after == 'Q')) {
    base = 8;
    suffix = true;
  } else if (s.binarySuffix && AsciiUpper(t[run - 1]) == 'B') {
    base = 2;
    digitsEnd = run - 1;
  }
  // On a digit too large for the base, value keeps the digits before it and end still lies behind
  // the whole run.
  for (int i = pos; i < digitsEnd; ++i) {
    const int digit = HexDigitValue(t[i]);
    if (digit >= base) {
      n.error = kErrDigitNotInBase;
      break;
    }
    AddDigit(n, base, digit);
  }
  n.end = suffix ? run + 1 : run;
  if (n.error == 0 && s.letterAfterIsError && n.end < end && IsLetter(letters, t[n.end])) {
    n.error = kErrBadNumber;
  }
}

}  // namespace

ScannedNumber ScanNumber(const LetterTable& letters, const uint8_t* t, int pos, int end,
                         const NumberSyntax& s) {
  ScannedNumber n;
  n.end = pos;
  if (pos >= end) return n;
  const uint8_t c = t[pos];
  if (s.quote != 0 && c == static_cast<uint8_t>(s.quote)) {
    // The middle character may be the quote itself. digits stays 0, so ScanWholeNumber turns such
    // a constant down.
    if (pos + 2 < end && t[pos + 2] == c) {
      n.present = true;
      n.value = t[pos + 1];
      n.wide = t[pos + 1];
      n.end = pos + 3;
    }
    return n;
  }
  if (s.dollarHex && c == '$') {
    n.present = true;
    n.end = ReadDigits(n, t, pos + 1, end, 16);
    return n;
  }
  if (s.percentBinary && c == '%') {
    n.present = true;
    n.end = ReadDigits(n, t, pos + 1, end, 2);
    return n;
  }
  if (s.hexSuffix || s.octalSuffix || s.binarySuffix) {
    // FFH is therefore not a number here, but 0FFH is.
    if (c < '0' || c > '9') return n;
    n.present = true;
    ReadSuffixed(n, letters, t, pos, end, s);
    return n;
  }
  const int digit = HexDigitValue(c);
  if (digit < 0 || digit >= s.plainBase) return n;
  n.present = true;
  n.end = ReadDigits(n, t, pos, end, s.plainBase);
  return n;
}

bool ScanWholeNumber(std::string_view word, const NumberSyntax& syntax, ScannedNumber& number) {
  static constexpr LetterTable kNoLetters{};
  const auto* t = reinterpret_cast<const uint8_t*>(word.data());
  const int size = static_cast<int>(word.size());
  number = ScanNumber(kNoLetters, t, 0, size, syntax);
  return number.present && number.digits > 0 && number.error == 0 && number.end == size;
}

SymbolTerm ScanSymbolTerm(Core& core, const uint8_t* t, int pos, int end,
                          const ReservedWordTable* reserved) {
  SymbolTerm s;
  s.end = pos;
  if (pos >= end || !IsNameStart(core.letters, t[pos])) return s;
  s.present = true;
  while (s.end < end && IsNameChar(core.letters, t[s.end])) ++s.end;
  const char* name = reinterpret_cast<const char*>(t) + pos;
  const int length = s.end - pos;
  // The length is tested first because IsReservedWord takes at most 8 characters; a longer name
  // goes on to LookupSymbol, which flags it.
  if (reserved != nullptr && length <= kNameWidth && IsReservedWord(name, length, *reserved)) {
    s.reserved = true;
    return s;
  }
  s.value = LookupSymbol(core, name, length);
  s.tooLong = core.symbols.symbolTooLong;
  s.missing = core.symbols.symbolMissing;
  return s;
}

}  // namespace tz
