// Terminal input to BIOS key form: xterm sequences of modified keys, Alt
// letters, typed characters.
#include "platform/key_decode.h"

#include <gtest/gtest.h>

#include <map>

namespace tz {
namespace {

// Scans the table from the front and returns the first match. A sequence that is not there records
// a failure without stopping the test and hands back a default KeyEvent. The message drops the
// leading escape byte, which would upset a terminal.
KeyEvent Lookup(const std::string& seq) {
  for (const KeySequence& ks : XtermKeySequences()) {
    if (ks.sequence == seq) return ks.key;
  }
  ADD_FAILURE() << "no sequence " << seq.substr(1);
  return {};
}

TEST(KeyDecode, XtermSequencesGiveBiosScanCodes) {
  struct Case {
    const char* seq;
    uint8_t scan;
    bool shift;
  };
  // The number after the semicolon is xterm's modifier: 2 is Shift, 3 Alt, 5 Ctrl and 6 Ctrl with
  // Shift. So "5;5~" and "5;6~" share scan code 0x84 and differ in the shift flag alone.
  const Case cases[] = {
      {"\x1b[A", 0x48, false},     {"\x1b[1;2A", 0x48, true},   {"\x1bOB", 0x50, false},
      {"\x1b[1;5D", 0x73, false},  {"\x1b[1;5C", 0x74, false},  {"\x1b[1;5H", 0x77, false},
      {"\x1b[1;5F", 0x75, false},  {"\x1b[5;5~", 0x84, false},  {"\x1b[6;5~", 0x76, false},
      {"\x1b[5;6~", 0x84, true},   {"\x1b[2;5~", 0x92, false},  {"\x1b[3;5~", 0x93, false},
      {"\x1b[2;2~", 0x52, true},   {"\x1b[3;2~", 0x53, true},   {"\x1bOP", 0x3B, false},
      {"\x1b[15;5~", 0x62, false}, {"\x1b[12;5~", 0x5F, false}, {"\x1b[18;3~", 0x6E, false},
      {"\x1b[19;3~", 0x6F, false}, {"\x1b[20;3~", 0x70, false}, {"\x1b[21~", 0x44, false},
      {"\x1b[Z", 0x0F, true},     {"\x1b[1;5P", 0x5E, false}, {"\x1b[1;2P", 0x54, true},
  };
  for (const Case& c : cases) {
    KeyEvent k = Lookup(c.seq);
    EXPECT_EQ(k.ch, 0) << c.seq + 1;
    EXPECT_EQ(k.scan, c.scan) << c.seq + 1;
    EXPECT_EQ(k.shift, c.shift) << c.seq + 1;
  }
}

TEST(KeyDecode, EverySequenceIsListedOnce) {
  // Lookup stops at the first match, so a second entry for a sequence would go unnoticed there.
  std::map<std::string, int> seen;
  for (const KeySequence& ks : XtermKeySequences()) ++seen[ks.sequence];
  for (const auto& [seq, n] : seen) EXPECT_EQ(n, 1) << seq.substr(1);
}

TEST(KeyDecode, AltLettersFollowTheTurkishQLayout) {
  // The scan code names the key's place on the keyboard: 'i' gives 0x28, where a US layout has the
  // apostrophe.
  const std::pair<char32_t, uint8_t> cases[] = {
      {U'x', 0x2D}, {U'd', 0x20}, {U'E', 0x12}, {U'r', 0x13}, {U's', 0x1F},
      {U'i', 0x28}, {U'İ', 0x28}, {U'ç', 0x34}, {U'k', 0x25}, {U'm', 0x32},
  };
  for (auto [cp, sc] : cases) {
    KeyEvent k;
    ASSERT_TRUE(DecodeAlt(cp, k)) << int(cp);
    EXPECT_EQ(k.scan, sc) << int(cp);
  }
  KeyEvent k;
  EXPECT_FALSE(DecodeAlt(U'1', k));
}

TEST(KeyDecode, CharactersBecomeCodePage857OrAreDropped) {
  KeyEvent k;
  ASSERT_TRUE(DecodeCharacter(U'ş', k));
  EXPECT_EQ(k.ch, 0x9F);
  // Delete (127) arrives as the BIOS backspace, 8.
  ASSERT_TRUE(DecodeCharacter(127, k));
  EXPECT_EQ(k.ch, 8);
  ASSERT_TRUE(DecodeCharacter(3, k));  // Ctrl-C is an ordinary key
  EXPECT_EQ(k.ch, 3);
  EXPECT_FALSE(DecodeCharacter(U'→', k));
  EXPECT_FALSE(DecodeCharacter(U'😀', k));
}

}  // namespace
}  // namespace tz
