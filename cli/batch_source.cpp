#include "cli/batch_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "editor/buffer.h"
#include "text/convert.h"

namespace tz {

void FillSourceTextFromBytes(SourceText& text, std::string_view bytes) {
  const std::size_t ctrlZ = bytes.find('\x1A');
  if (ctrlZ != std::string_view::npos) bytes = bytes.substr(0, ctrlZ);
  bool nonAscii = false;
  for (char c : bytes) nonAscii = nonAscii || (static_cast<unsigned char>(c) >= 0x80);
  std::string converted;
  if (nonAscii && IsValidUtf8(bytes)) {
    converted = Utf8ToCp857(bytes);
    bytes = converted;
  }
  text.bytes.fill(' ');
  int line = 0;
  std::size_t pos = 0;
  while (pos < bytes.size() && line < kMaxLines) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::size_t stop = end;
    if (stop > pos && bytes[stop - 1] == '\r') --stop;
    const std::size_t length = std::min<std::size_t>(stop - pos, kLineWidth);
    std::memcpy(text.Line(line), bytes.data() + pos, length);
    ++line;
    pos = end + 1;
  }
  text.lineCount = static_cast<int16_t>(line > 0 ? line : 1);
  text.topLine = text.cursorLine = text.cursorColumn = 0;
}

bool ReadSourceFileForBatch(const std::string& path, SourceText& text, std::string& err) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    err = std::strerror(errno);
    return false;
  }
  std::string bytes;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > (1u << 24)) break;  // far more than 839 lines can hold
  }
  const bool failed = std::ferror(f) != 0;
  const int readErrno = errno;
  std::fclose(f);
  if (failed) {
    err = std::strerror(readErrno);
    return false;
  }
  FillSourceTextFromBytes(text, bytes);
  return true;
}

}  // namespace tz
