#include "cli/batch_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/buffer.h"
#include "core/source_file.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

void FillSourceTextFromBytes(SourceText& text, std::string_view bytes) {
  // Exactly as the editor loads a file (encoding, byte-order mark, line ends).
  SourceFileState file;
  SourceLoadReport report;
  ParseSourceBytes(bytes, text, file, report);
  text.topLine = text.cursorLine = text.cursorColumn = 0;
}

bool ReadSourceFileForBatch(const std::string& path, SourceText& text, std::string& err,
                            bool* notWhole) {
  // As the editor reads it: a FIFO or a device is refused, never waited for.
  std::string bytes;
  FileReadFacts facts;
  switch (ReadWholeFile(path, bytes, nullptr, &facts, kSourceReadLines)) {
    case FileReadStatus::kRead:
      break;
    case FileReadStatus::kMissing:
      err = std::strerror(ENOENT);
      return false;
    case FileReadStatus::kUnreadable:
      err = facts.notRegular ? Cp857ToUtf8(text::kBatchNotRegularFile) : std::strerror(facts.err);
      return false;
  }
  SourceFileState file;
  SourceLoadReport report;
  ParseSourceBytes(bytes, text, file, report);
  text.topLine = text.cursorLine = text.cursorColumn = 0;
  report.bytesDropped = facts.cut;
  report.linesDropped = report.linesDropped || facts.linesLeft;
  if (notWhole != nullptr) *notWhole = report.NotWhole();
  return true;
}

}  // namespace tz
