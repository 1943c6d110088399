#include "cli/batch_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/buffer.h"
#include "core/source_file.h"
#include "text/convert.h"

namespace tz {

void FillSourceTextFromBytes(SourceText& text, std::string_view bytes) {
  // Exactly as the editor loads a file (encoding, byte-order mark, line ends).
  SourceFileState file;
  SourceLoadReport report;
  ParseSourceBytes(bytes, text, file, report);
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
