// Build step: makes FONT16 from console fonts with Unicode tables.
//   make_font16 OUTPUT SOURCE.psf [SOURCE.psf ...]
// Each code page 857 position gets the glyph of its code point from the first
// source that has one. A position no source covers fails the build, named with
// its code point, so that no letter is silently left blank.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fontload/psf_font.h"
#include "text/cp857.h"

namespace {

bool ReadWhole(const char* path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_font16 OUTPUT SOURCE.psf [SOURCE.psf ...]\n");
    return 2;
  }
  std::vector<tz::PsfFont> sources;
  for (int i = 2; i < argc; ++i) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(argv[i], bytes)) {
      std::fprintf(stderr, "make_font16: cannot read %s\n", argv[i]);
      return 1;
    }
    tz::PsfFont font;
    std::string error;
    if (!tz::ParsePsf(bytes, font, error)) {
      std::fprintf(stderr, "make_font16: %s: %s\n", argv[i], error.c_str());
      return 1;
    }
    if (font.width != 8 || font.height != tz::kFont16Lines) {
      std::fprintf(stderr, "make_font16: %s: the font is %dx%d, not 8x16\n", argv[i], font.width,
                   font.height);
      return 1;
    }
    sources.push_back(std::move(font));
  }
  const tz::Font16Build build = tz::BuildFont16(sources);
  if (!build.missing.empty()) {
    std::string list;
    for (int b : build.missing) {
      std::string glyph;
      tz::AppendUtf8(glyph, tz::kCp857ToUnicode[static_cast<std::size_t>(b)]);
      char entry[64];
      std::snprintf(entry, sizeof entry, "\n  0x%02X U+%04X %s", b,
                    static_cast<unsigned>(tz::kCp857ToUnicode[static_cast<std::size_t>(b)]),
                    glyph.c_str());
      list += entry;
    }
    std::fprintf(stderr,
                 "make_font16: the source fonts have no glyph for %zu code page 857 "
                 "position(s):%s\n",
                 build.missing.size(), list.c_str());
    return 1;
  }
  // Written beside the target and renamed over it, so that a failed step
  // leaves no half font behind.
  const std::string output = argv[1];
  const std::string partial = output + ".part";
  std::FILE* f = std::fopen(partial.c_str(), "wb");
  bool ok =
      f != nullptr && std::fwrite(build.font.data(), 1, build.font.size(), f) == build.font.size();
  if (f != nullptr) ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(partial.c_str(), output.c_str()) != 0) {
    std::remove(partial.c_str());
    std::fprintf(stderr, "make_font16: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
