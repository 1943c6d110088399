// trfont against a console in memory: installing the font and the Unicode map,
// recognising an earlier run, a missing or short FONT16, no text console, a
// console that refuses; and the build's FONT16 generator on small fonts and on
// the FONT16 the build made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fontload/font_file.h"
#include "fontload/linux_console.h"
#include "fontload/loader.h"
#include "fontload/psf_font.h"
#include "fontload/unicode_map.h"
#include "tests/support/test_files.h"
#include "text/cp857.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

const std::string kInstalledText = "TÜRKÇE HARFLER YÜKLENDİ\n";
// Compared whole with the run's output, so the closing \a (the terminal bell) and the leading
// spaces of the last line count as much as the words.
const std::string kAlreadyLoadedText =
    "TURKCE HARFLERI DAHA ONCEDEN YUKLEMISSINIZ. TEKRAR YUKLEMIYORUM!\n"
    "NOT: Turkce harfler 0,1,2,3 ve 7 no.lu VGA text modlarinda tanimlidir.\n"
    "     Grafik modlarinda calismazlar!\n\a";
const std::string kMissingText =
    "FONT16 DOSYASINI BULAMADIM\n"
    "PROGRAM FONT16 DOSYASININ OLDUGU DIRECTORY'DEN CAGIRILMALI!\n\a";

// A console in memory; its writes can be made to fail.
struct FakeConsoleState {
  // The starting font has 512 glyphs, so it can't pass for the 256-glyph font a run installs. The
  // map's second entry points at glyph 0x101, which exists only in a font of more than 256 glyphs,
  // so font and map belong together.
  ConsoleFont font{512, 8, 16, std::vector<std::uint8_t>(512 * 16, 0x5A)};
  UnicodeMap map{{U'A', 0x41}, {U'☺', 0x101}};
  bool fontUnreadable = false;  // a console that keeps no font (showing graphics)
  bool fontRefused = false;
  bool mapRefused = false;
  // Counts accepted writes of either kind; a refused write returns before the increment.
  int writes = 0;
};

class FakeConsole final : public FontConsole {
 public:
  // Keeps a reference, not a copy: the state has to outlive the console object, so that a test can
  // inspect it, or start a second run on it, after the console is gone.
  explicit FakeConsole(FakeConsoleState& s) : s_(s) {}
  bool ReadFont(ConsoleFont& font) override {
    // The font is filled in even when the read is reported as failed, so only the return value
    // tells the caller whether to use it.
    font = s_.font;
    return !s_.fontUnreadable;
  }
  bool WriteFont(const ConsoleFont& font) override {
    if (s_.fontRefused) return false;
    ++s_.writes;
    s_.font = font;
    return true;
  }
  bool ReadUnicodeMap(UnicodeMap& map) override {
    map = s_.map;
    return true;
  }
  bool WriteUnicodeMap(const UnicodeMap& map) override {
    if (s_.mapRefused) return false;
    ++s_.writes;
    s_.map = map;
    return true;
  }

 private:
  FakeConsoleState& s_;
};

// Byte i is (7i + 3) mod 256: 3, 10, 17, and so on, with i = 37 wrapping round to 6. Neighbouring
// bytes always differ, so a shift by one row shows up, and a shorter result is a prefix of a
// longer one.
std::string FontBytes(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

// Gives the glyph of the first entry for the code point, or -1 when there is none. A second entry
// for the same code point would go unnoticed here, which is why the map test looks for duplicates
// separately.
int GlyphFor(const UnicodeMap& map, char32_t cp) {
  const auto it = std::find_if(map.begin(), map.end(),
                               [cp](const UnicodeMapEntry& e) { return e.codePoint == cp; });
  return it == map.end() ? -1 : it->glyph;
}

class TrfontTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestDirectory("trfont_"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Creates missing parent directories, so a name such as "share/tezgah/FONT16" works, and
  // replaces a file already there. The stream is a temporary that closes at the end of its
  // statement, so the bytes are on file before the path is returned.
  std::string Put(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // One run of trfont on the fake console (none at all when onConsole is false).
  int Run(std::vector<std::string> args = {}, bool onConsole = true) {
    // Starting from a fresh TrfontRun keeps the output of an earlier run out of the next one's
    // checks. console_ is deliberately not reset: a second run in the same test sees what the
    // first one left.
    run_ = TrfontRun{};
    run_.args = std::move(args);
    run_.fontPaths = paths_;
    run_.version = "2.0";
    if (onConsole) {
      // Each opening makes a new FakeConsole over the same console_, so what was written survives
      // from run to run.
      run_.openConsole = [this] { return std::make_unique<FakeConsole>(console_); };
    } else {
      // A null pointer is how the opener reports that there is no console.
      run_.openConsole = [] { return std::unique_ptr<FontConsole>(); };
    }
    return RunTrfont(run_);
  }

  fs::path dir_;
  std::vector<std::string> paths_;
  FakeConsoleState console_;
  TrfontRun run_;
};

TEST_F(TrfontTest, InstallsTheFontAndTheMapThenRecognisesItself) {
  const std::string bytes = FontBytes(kFont16Bytes);
  paths_ = {Put("FONT16", bytes)};
  ASSERT_EQ(Run(), kTrfontInstalled);
  EXPECT_EQ(run_.out, kInstalledText);
  EXPECT_EQ(console_.font.charCount, 256);
  EXPECT_EQ(console_.font.width, 8);
  EXPECT_EQ(console_.font.height, 16);
  EXPECT_EQ(std::string(console_.font.bits.begin(), console_.font.bits.end()), bytes);
  EXPECT_EQ(console_.map, BuildCp857UnicodeMap());

  // Snapshot taken after the successful install. The second run has to recognise the font from the
  // console's contents alone, and the unchanged write count shows it did not simply write the same
  // font again.
  const FakeConsoleState before = console_;
  EXPECT_EQ(Run(), kTrfontRefused);
  EXPECT_EQ(run_.out, kAlreadyLoadedText);
  EXPECT_EQ(console_.writes, before.writes);
  EXPECT_EQ(console_.font, before.font);
}

TEST_F(TrfontTest, AnotherFontOfTheSameShapeIsNoEarlierRun) {
  paths_ = {Put("FONT16", FontBytes(kFont16Bytes))};
  // Same count, width and height as the installed font but all bits zero, so comparing dimensions
  // is not enough to recognise an earlier run; the bits have to be compared too.
  console_.font = ConsoleFont{256, 8, 16, std::vector<std::uint8_t>(kFont16Bytes, 0)};
  EXPECT_EQ(Run(), kTrfontInstalled);
  EXPECT_EQ(run_.out, kInstalledText);
}

TEST_F(TrfontTest, AShortFontFileLeavesTheRestBlankALongOneIsCut) {
  struct Case {
    std::size_t size;
  } cases[] = {{100}, {0}, {kFont16Bytes + 300}};
  for (const Case& c : cases) {  // each a different font, so none counts as loaded already
    const std::string bytes = FontBytes(c.size);
    paths_ = {Put("FONT16", bytes)};
    ASSERT_EQ(Run(), kTrfontInstalled) << "size " << c.size;
    // substr cuts the long case and leaves the short ones whole; resize then pads the short ones
    // with zero rows and leaves the long one alone.
    std::string expected = bytes.substr(0, kFont16Bytes);
    expected.resize(kFont16Bytes, '\0');
    EXPECT_EQ(std::string(console_.font.bits.begin(), console_.font.bits.end()), expected)
        << "size " << c.size;
  }
}

TEST_F(TrfontTest, AMissingOrUnreadableFontChangesNothing) {
  // On Linux a directory can be opened for reading and fails only when read, so a successful open
  // does not prove that a candidate is a font file.
  fs::create_directories(dir_ / "dir" / "FONT16");  // a directory by that name
  paths_ = {(dir_ / "FONT16").string(), (dir_ / "dir" / "FONT16").string()};
  const FakeConsoleState before = console_;
  EXPECT_EQ(Run(), kTrfontRefused);
  EXPECT_EQ(run_.out, kMissingText);
  EXPECT_EQ(console_.writes, 0);
  EXPECT_EQ(console_.font, before.font);
  EXPECT_EQ(console_.map, before.map);
}

// A FIFO by that name (no writer: a plain open would wait for ever) and a
// device are passed over for the next candidate.
TEST_F(TrfontTest, TheFirstReadableCandidateGivesTheFont) {
  const std::string installed = FontBytes(kFont16Bytes);
  ASSERT_EQ(mkfifo((dir_ / "FONT16").c_str(), 0600), 0);
  // The order matters: the FIFO would block and /dev/zero would supply zeros without end, so both
  // must be skipped. The last file is also a readable font, filled with 0x01, and shows that the
  // search stops at the first usable candidate.
  paths_ = {(dir_ / "FONT16").string(), "/dev/zero", Put("share/tezgah/FONT16", installed),
            Put("build/FONT16", std::string(kFont16Bytes, '\x01'))};
  ASSERT_EQ(Run(), kTrfontInstalled);
  EXPECT_EQ(std::string(console_.font.bits.begin(), console_.font.bits.end()), installed);
}

// The second case lacks both console and font, yet expects the message about the console: that
// complaint takes precedence over the missing file.
TEST_F(TrfontTest, AwayFromATextConsoleItRefusesWithoutLookingFurther) {
  struct Case {
    const char* what;
    bool withFont, onConsole, fontUnreadable;
  } cases[] = {
      {"no console, FONT16 here", true, false, false},
      {"no console, no FONT16", false, false, false},
      {"a console without a font", true, true, true},
  };
  for (const Case& c : cases) {
    paths_.clear();
    if (c.withFont) paths_ = {Put("FONT16", FontBytes(kFont16Bytes))};
    // Set on each pass because console_ lives through the whole loop.
    console_.fontUnreadable = c.fontUnreadable;
    EXPECT_EQ(Run({}, c.onConsole), kTrfontRefused) << c.what;
    EXPECT_NE(run_.out.find("BURASI BIR METIN KONSOLU DEGIL"), std::string::npos) << c.what;
    EXPECT_EQ(run_.out.back(), '\a') << c.what;
    EXPECT_EQ(console_.writes, 0) << c.what;
  }
}

TEST_F(TrfontTest, ARefusingConsoleKeepsItsFontAndMap) {
  paths_ = {Put("FONT16", FontBytes(kFont16Bytes))};
  // Taken before the refusal flags are set; the checks below compare only its font and map.
  const FakeConsoleState before = console_;
  console_.fontRefused = true;
  EXPECT_EQ(Run(), kTrfontRefused);
  EXPECT_NE(run_.out.find("KABUL ETMEDI"), std::string::npos) << run_.out;
  EXPECT_EQ(console_.font, before.font);

  // The font goes in but the map does not: the old font comes back.
  console_.fontRefused = false;
  // WriteFont works again here, which the loader needs twice: once to install the new font and
  // once to put the old one back after the map is refused.
  console_.mapRefused = true;
  EXPECT_EQ(Run(), kTrfontRefused);
  EXPECT_NE(run_.out.find("KABUL ETMEDI"), std::string::npos) << run_.out;
  EXPECT_EQ(console_.font, before.font);
  EXPECT_EQ(console_.map, before.map);
}

TEST_F(TrfontTest, HelpVersionAndUnknownOptions) {
  // Run without a console and with no font candidates: the options must be answered before either
  // is needed. kTrfontInstalled serves as the success code here, although nothing is installed.
  EXPECT_EQ(Run({"--version"}, false), kTrfontInstalled);
  EXPECT_EQ(run_.out, "trfont 2.0\n");
  EXPECT_EQ(Run({"--help"}, false), kTrfontInstalled);
  EXPECT_NE(run_.out.find("trfont --version"), std::string::npos) << run_.out;
  EXPECT_NE(run_.out.find("Kullanım"), std::string::npos) << run_.out;
  EXPECT_EQ(Run({"--font"}), kTrfontRefused);
  EXPECT_EQ(run_.err, "trfont: bilinmeyen seçenek / unknown option: --font\n");
  EXPECT_EQ(console_.writes, 0);
}

TEST(TrfontCandidates, CurrentDirectoryThenInstalledThenTheBuildOnlyFromTheBuild) {
  const std::string here = fs::temp_directory_path().string();
  EXPECT_EQ(Font16Candidates("/opt/tz/bin", "/src/build", "/src/build/data"),
            (std::vector<std::string>{"FONT16", "/opt/tz/bin/../share/tezgah/FONT16"}));
  // The third argument yields a candidate only when the first two name the same directory, and it
  // comes last. In the call above they differ, so "/src/build/data" is left out.
  EXPECT_EQ(
      Font16Candidates(here, here, "/b/data"),
      (std::vector<std::string>{"FONT16", here + "/../share/tezgah/FONT16", "/b/data/FONT16"}));
  EXPECT_EQ(Font16Candidates("", "", ""), std::vector<std::string>{"FONT16"});
}

TEST(TrfontUnicodeMap, EveryCodePageCharacterAndEveryFrameGlyphReachesAGlyph) {
  const UnicodeMap map = BuildCp857UnicodeMap();
  struct Case {
    char32_t cp;
    int glyph;
  } cases[] = {
      {U'Ş', 0x9E}, {U'ş', 0x9F}, {U'İ', 0x98}, {U'ı', 0x8D}, {U'Ğ', 0xA6}, {U'ğ', 0xA7},
      {U'►', 0x10}, {U'■', 0xFE}, {U'╔', 0xC9}, {U'─', 0xC4}, {U' ', 0x20}, {U'⌂', 0x7F},
      {U'╟', 0xCC}, {U'╤', 0xCB}, {U'╕', 0xBB}, {U'▌', -1},   {U'?', 0x3F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphFor(map, c.cp), c.glyph) << "U+" << std::hex << static_cast<unsigned>(c.cp);
  }
  for (int b = 0; b < 256; ++b) {
    if (IsCp857Unassigned(b)) continue;
    EXPECT_NE(GlyphFor(map, kCp857ToUnicode[static_cast<std::size_t>(b)]), -1) << b;
  }
  for (char32_t frame : kCp437Box) {
    // The two half blocks are the only frame characters allowed to have no glyph, in line with the
    // -1 expected for ▌ above.
    if (frame == U'▌' || frame == U'▐') continue;
    EXPECT_NE(GlyphFor(map, frame), -1) << "U+" << std::hex << static_cast<unsigned>(frame);
  }
  for (std::size_t i = 0; i < map.size(); ++i) {  // one glyph per code point
    for (std::size_t j = i + 1; j < map.size(); ++j) {
      ASSERT_NE(map[i].codePoint, map[j].codePoint) << i << " " << j;
    }
  }
}

TEST(TrfontKernelGlyphs, EveryGlyphIsPaddedToThirtyTwoRowsAndBack) {
  struct Case {
    int count, width, height;
  } cases[] = {{256, 8, 16}, {512, 12, 24}, {1, 32, 32}};
  for (const Case& c : cases) {
    // Bytes per glyph row, rounded up to whole bytes: width 8 gives 1, 12 gives 2 and 32 gives 4.
    const std::size_t pitch = static_cast<std::size_t>(c.width + 7) / 8;
    ConsoleFont font{c.count, c.width, c.height, {}};
    for (std::size_t i = 0; i < c.count * c.height * pitch; ++i) {
      font.bits.push_back(static_cast<std::uint8_t>(i * 13 + 1));
    }
    const std::vector<unsigned char> padded = PadGlyphsForKernel(font);
    ASSERT_EQ(padded.size(), c.count * kKernelGlyphRows * pitch) << c.width << "x" << c.height;
    // The last row of the last glyph, and the first padding byte after glyph 0.
    const std::size_t last = static_cast<std::size_t>(c.count - 1);
    // For 256 glyphs of 8x16 this compares padded byte 255 * 32 + 15 = 8175 with font byte 255 *
    // 16 + 15 = 4095. A wrong stride between glyphs shows most at the far end.
    EXPECT_EQ(padded[last * kKernelGlyphRows * pitch + (c.height - 1) * pitch],
              font.bits[(last * c.height + c.height - 1) * pitch]);
    // A glyph of 32 rows has no padding. For the single 32x32 glyph the index below would be 32 *
    // 4 = 128, one past the end of the vector.
    if (c.height < kKernelGlyphRows) {
      EXPECT_EQ(padded[c.height * pitch], 0);
    }
    EXPECT_EQ(UnpadKernelGlyphs(padded.data(), c.count, c.width, c.height), font);
  }
}

// A PSF 1 font of 256 glyphs whose glyph g is filled with byte g, its table
// giving each glyph the listed code points.
std::vector<std::uint8_t> MakePsf1(const std::vector<std::vector<char32_t>>& table) {
  // PSF 1 header: two magic bytes, a mode byte whose 0x02 bit announces a Unicode table, and 16
  // bytes per glyph.
  std::vector<std::uint8_t> f{0x36, 0x04, 0x02, 16};
  for (int g = 0; g < 256; ++g) f.insert(f.end(), 16, static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    if (g < static_cast<int>(table.size())) {
      for (char32_t cp : table[static_cast<std::size_t>(g)]) {
        // Code points are stored as 16 bits, low byte first: Ş (U+015E) becomes 5E 01. One above
        // U+FFFF would not fit, so the tables passed in must stay below that.
        f.push_back(static_cast<std::uint8_t>(cp & 0xFF));
        f.push_back(static_cast<std::uint8_t>(cp >> 8));
      }
    }
    // 0xFFFF closes a glyph's list. Every glyph needs it, including those beyond the end of the
    // given table, or the later lists would shift to the wrong glyphs.
    f.push_back(0xFF);
    f.push_back(0xFF);
  }
  return f;
}

// The same as PSF 2, with a sequence after 0xFE on glyph 1.
std::vector<std::uint8_t> MakePsf2(const std::vector<std::vector<char32_t>>& table) {
  // PSF 2 header, 32 bytes in little-endian words: magic, version 0, header size 32, flags 1
  // (Unicode table present), 256 glyphs (bytes 0, 1, 0, 0), 16 bytes per glyph, height 16, width
  // 8.
  std::vector<std::uint8_t> f = {0x72, 0xB5, 0x4A, 0x86, 0,  0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                 0,    1,    0,    0,    16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0};
  for (int g = 0; g < 256; ++g) f.insert(f.end(), 16, static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    std::string utf8;
    if (g < static_cast<int>(table.size())) {
      for (char32_t cp : table[static_cast<std::size_t>(g)]) AppendUtf8(utf8, cp);
    }
    // 0xFE introduces a sequence, here e followed by the combining acute U+0301 (CC 81). The
    // literal is split because e is a hex digit: joined up, "\xFEe" would be read as a single
    // escape.
    if (g == 1)
      utf8 +=
          "\xFE"
          "e\xCC\x81";
    f.insert(f.end(), utf8.begin(), utf8.end());
    // 0xFF ends the glyph's entry; it can't be mistaken for text, since UTF-8 never uses that
    // byte.
    f.push_back(0xFF);
  }
  return f;
}

TEST(TrfontFontBuild, PlacesGlyphsByCodePointAndNamesEveryPositionLacking) {
  // Source one: A at glyph 1, Ş at glyph 2, ▶ at glyph 3; source two: A again
  // (the first source keeps it) and ş.
  PsfFont one, two;
  std::string error;
  ASSERT_TRUE(ParsePsf(MakePsf1({{}, {U'A'}, {U'Ş'}, {U'▶'}}), one, error)) << error;
  ASSERT_TRUE(ParsePsf(MakePsf2({{}, {U'A', U'ş'}}), two, error)) << error;
  EXPECT_EQ(two.glyphOf.count(U'e'), 0u);  // a sequence is no code point of its own
  const Font16Build build = BuildFont16({one, two});
  // Reads the first row of position b. The source glyphs are filled with their own number, so this
  // value tells which source glyph was placed there.
  auto line = [&build](int b) { return build.font[static_cast<std::size_t>(b) * 16]; };
  EXPECT_EQ(line('A'), 1);
  EXPECT_EQ(line(0x9E), 2);  // Ş
  EXPECT_EQ(line(0x10), 3);  // ► drawn from ▶
  EXPECT_EQ(line(0x9F), 1);  // ş from source two
  EXPECT_EQ(std::count(build.missing.begin(), build.missing.end(), 'A'), 0);
  EXPECT_EQ(std::count(build.missing.begin(), build.missing.end(), 'B'), 1);
  EXPECT_EQ(std::count(build.missing.begin(), build.missing.end(), 0xE7), 0);  // unassigned
  // 256 - 2 - 4 = 250; the four found are A, Ş, ► and ş. Everything else assigned is reported, the
  // space included.
  EXPECT_EQ(build.missing.size(), 256u - 2 - 4);  // all but 2 unassigned and 4 found
}

TEST(TrfontFontBuild, MalformedFontsAreRefusedNotRead) {
  // 4 header bytes, 4096 of glyphs, 256 two-byte terminators and one two-byte code point: 4614
  // bytes. Cutting at 1000 therefore lands among the glyphs, and dropping the last 3 lands in the
  // table.
  const std::vector<std::uint8_t> good = MakePsf1({{U'A'}});
  std::vector<std::uint8_t> noTable{0x36, 0x04, 0x00, 1};  // 256 glyphs of one line, no table
  // Exactly as long as its header promises, 4 + 256 * 1 bytes, so the absent table is the only
  // ground for refusal.
  noTable.resize(4 + 256, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"no magic", {1, 2, 3, 4, 5}},
      {"cut in the glyphs", std::vector<std::uint8_t>(good.begin(), good.begin() + 1000)},
      {"cut in the table", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
      {"no table", noTable},
      {"psf2 header only", {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    PsfFont font;
    std::string error;
    EXPECT_FALSE(ParsePsf(c.bytes, font, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(TrfontFontBuild, TheBuiltFont16HasAGlyphAtEveryAssignedPosition) {
  const std::string font = FileContents(TZ_FONT16_PATH);
  // Has to stop the test on failure: the glyph lambda cuts 16 bytes at b * 16, and substr throws
  // when that start lies beyond the end.
  ASSERT_EQ(font.size(), kFont16Bytes);
  auto glyph = [&font](int b) { return font.substr(static_cast<std::size_t>(b) * 16, 16); };
  const std::string blank(16, '\0');
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = kCp857ToUnicode[static_cast<std::size_t>(b)];
    // Positions that may rightly be blank: unassigned ones, the space, the no-break space and the
    // soft hyphen. They are skipped, not required to be blank.
    const bool empty = IsCp857Unassigned(b) || cp == U' ' || cp == U'\u00A0' || cp == U'\u00AD';
    if (empty) continue;
    EXPECT_NE(glyph(b), blank) << "position 0x" << std::hex << b;
  }
  EXPECT_EQ(glyph(0xE7), blank);
  // A font could pass the loop above with lookalikes in place of the Turkish letters or the double
  // line; these pairs must differ in at least one row.
  EXPECT_NE(glyph(0x9E), glyph('S'));   // Ş is no S
  EXPECT_NE(glyph(0x8D), glyph('i'));   // ı is no i
  EXPECT_NE(glyph(0xCD), glyph(0xC4));  // ═ is no ─
}

}  // namespace
}  // namespace tz
