/*
 * Turns the assembled program into a text listing, S-records or Intel HEX. All three read the line
 * code map and the memory, so the program must have been assembled first. WriteListing sends the
 * source lines and then the symbols piece by piece to a sink, and WriteListingFile gathers that
 * text in memory before saving it. The two record formats share one path: mark the written
 * addresses, split them into runs, and append a checksummed record for each. A cancelled listing
 * is signalled through core.operationCancelled, which the listing functions clear when they start.
 */
#include "core/listing.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/core.h"
#include "core/source_file.h"
#include "platform/posix.h"
#include "text/convert.h"
#include "text/texts.h"

namespace tz {

bool FileListingSink::Write(std::string_view utf8) {
  // Cleared so that the errno WritePiece reads after a failure does not stem from an earlier call.
  errno = 0;
  // Flushed piece by piece, so that a failing disk is noticed at the line it
  // fails on.
  return std::fwrite(utf8.data(), 1, utf8.size(), file_) == utf8.size() && std::fflush(file_) == 0;
}

// Builds a fixed 19 columns so that the source text lines up: the address in columns 0 to 3, then
// code bytes at 6, 9, 12 and 15.
std::string ListingPrefix(Core& core, int line) {
  const LineCode& code = core.lineCode.lines[line];
  char buffer[32];
  std::memset(buffer, ' ', sizeof buffer);
  std::snprintf(buffer, sizeof buffer, "%04X  ", code.address);
  for (int j = 0; j < code.count && j < 4; ++j) {
    // The cast wraps the address, so code that runs past FFFF continues at 0000 instead of reading
    // beyond the memory.
    const auto address = static_cast<uint16_t>(code.address + j);
    std::snprintf(buffer + 6 + 3 * j, sizeof buffer - 6 - 3 * j, "%02X ", core.Memory()[address]);
  }
  // The dots overwrite the fourth byte, so five or more bytes show as three and "..", while
  // exactly four are shown in full.
  if (code.count > 4) {
    buffer[15] = '.';
    buffer[16] = '.';
  }
  // Each snprintf ends with a zero byte that the next one overwrites; the last one remains and
  // must become a blank.
  for (char& c : buffer) {
    if (c == 0) c = ' ';
  }
  return std::string(buffer, 19);
}

namespace {

// What the hooks choose for a failed write of the listing (errno err);
// without hooks nobody can be asked, and the listing is cancelled.
OutputFailureChoice AskListingWriteFailed(Core& core, int err) {
  return core.hooks != nullptr ? core.hooks->OutputFailed(false, err)
                               : OutputFailureChoice::kCancel;
}

// Writes one piece, asking the hooks what to do when it fails; a cancel sets
// OperationCancelled.
void WritePiece(Core& core, ListingSink& sink, std::string_view utf8) {
  // Retry simply goes round the loop and sends the whole piece again. Ignore gives up this piece
  // only, so a later failure asks anew.
  while (!sink.Write(utf8)) {
    const OutputFailureChoice choice = AskListingWriteFailed(core, errno);
    if (choice == OutputFailureChoice::kIgnore) return;
    if (choice == OutputFailureChoice::kCancel) {
      core.operationCancelled = true;
      return;
    }
  }
}

std::string TrimmedLineUtf8(const Core& core, int line) {
  const char* t = core.text.Line(line);
  int length = kLineWidth;
  while (length > 0 && t[length - 1] == ' ') --length;
  // Blanks are trimmed before the conversion, while one character is still one byte.
  return Cp857ToUtf8(std::string_view(t, static_cast<std::size_t>(length)));
}

}  // namespace

void WriteListing(Core& core, ListingSink& sink) {
  core.operationCancelled = false;
  for (int line = 0; line < core.text.lineCount && !core.operationCancelled; ++line) {
    WritePiece(core, sink, ListingPrefix(core, line) + TrimmedLineUtf8(core, line) + "\n");
  }
  // The flag is tested before each part, so nothing more is written after a cancel.
  if (!core.operationCancelled) WritePiece(core, sink, Cp857ToUtf8(text::kListingSymbolsHeading));
  for (int i = 0; i < core.symbols.count && !core.operationCancelled; ++i) {
    char value[16];
    std::snprintf(value, sizeof value, "  %04X\n", core.symbols.values[i]);
    const auto& name = core.symbols.names[i];
    WritePiece(core, sink, Cp857ToUtf8(std::string_view(name.data(), name.size())) + value);
  }
  if (core.operationCancelled && core.hooks != nullptr) {
    core.hooks->Message(text::kOperationCancelled);
  }
}

// Returns false only when the path is the source itself or cannot be opened. A cancelled or failed
// save returns true, so true does not mean that the file was written; the hooks get the message.
bool WriteListingFile(Core& core, const std::string& path) {
  auto tell = [&core](const char* message) {
    if (core.hooks != nullptr) core.hooks->Message(message);
  };
  core.operationCancelled = false;
  // The listing never replaces the source it lists.
  if (!core.file.fsPath.empty() && SameFile(path, core.file.fsPath)) {
    tell(text::kOutputIsSource);
    return false;
  }
  // Collected in memory first, so the file at path is not touched until the text is complete.
  StringListingSink sink;
  WriteListing(core, sink);
  // Written as a source file is saved: a failed write leaves an earlier file whole.
  const FileErrorHandler onError = [&core](int err, bool) {
    switch (AskListingWriteFailed(core, err)) {
      case OutputFailureChoice::kRetry:
        return FileErrorChoice::kRetry;
      case OutputFailureChoice::kIgnore:
        return FileErrorChoice::kIgnore;
      case OutputFailureChoice::kCancel:
        break;
    }
    // Only a cancel gets here, since the other choices return inside the switch.
    core.operationCancelled = true;
    return FileErrorChoice::kCancel;
  };
  switch (WriteFileAtomic(path, sink.text, onError)) {
    case FileWriteStatus::kWritten:
      return true;
    case FileWriteStatus::kOpenFailed:
      tell(text::kCannotOpenOutput);
      return false;
    case FileWriteStatus::kCancelled:
      tell(text::kOperationCancelled);
      return true;
    case FileWriteStatus::kWriteFailed:
    case FileWriteStatus::kPartlyWritten:
      break;
  }
  tell(text::kCannotWriteFile);
  return true;
}

namespace {

void AppendRecord(std::string& out, char type, uint16_t address, const uint8_t* data, int n) {
  char buffer[80];
  // The count covers two address bytes, the data and the checksum byte, hence n + 3.
  const int count = n + 3;
  unsigned sum = static_cast<unsigned>(count) + (address >> 8) + (address & 0xFF);
  int at = std::snprintf(buffer, sizeof buffer, "S%c%02X%04X", type, count, address);
  for (int i = 0; i < n; ++i) {
    sum += data[i];
    at += std::snprintf(buffer + at, sizeof buffer - static_cast<std::size_t>(at), "%02X", data[i]);
  }
  // The checksum is the inverted low byte of the sum. An S9 record for address 0 has the sum 3,
  // which gives FC and the line S9030000FC.
  std::snprintf(buffer + at, sizeof buffer - static_cast<std::size_t>(at), "%02X\n", ~sum & 0xFFu);
  out += buffer;
}

// Which addresses the assembler wrote: every line's code bytes, not the
// space a line only reserves.
std::vector<bool> WrittenAddresses(Core& core) {
  std::vector<bool> written(kMemorySize, false);
  for (int line = 0; line < core.text.lineCount; ++line) {
    const LineCode& code = core.lineCode.lines[line];
    // Reserved space has a count too, but no bytes of its own, so it must not reach the output as
    // data.
    if (code.reservesOnly) continue;
    for (int j = 0; j < code.count; ++j) written[static_cast<uint16_t>(code.address + j)] = true;
  }
  return written;
}

// Calls emit(address, n) for each run of written bytes, at most 16 to a run,
// in address order.
template <typename Emit>
void ForEachWrittenRun(const std::vector<bool>& written, Emit emit) {
  // An int, so that it can reach kMemorySize and end the loop instead of wrapping as a 16-bit
  // address could.
  int address = 0;
  while (address < kMemorySize) {
    if (!written[address]) {
      ++address;
      continue;
    }
    int n = 0;
    while (n < 16 && address + n < kMemorySize && written[address + n]) ++n;
    // Twenty bytes from 0100 come out as 16 at 0100 and 4 at 0110. A run stops at the end of
    // memory and never wraps to 0000.
    emit(static_cast<uint16_t>(address), n);
    address += n;
  }
}

void AppendIntelHexRecord(std::string& out, uint8_t type, uint16_t address, const uint8_t* data,
                          int n) {
  char buffer[64];
  // Unlike in an S-record, the count is of the data bytes alone, and the type is part of the sum.
  unsigned sum = static_cast<unsigned>(n) + (address >> 8) + (address & 0xFF) + type;
  int at = std::snprintf(buffer, sizeof buffer, ":%02X%04X%02X", n, address, type);
  for (int i = 0; i < n; ++i) {
    sum += data[i];
    at += std::snprintf(buffer + at, sizeof buffer - static_cast<std::size_t>(at), "%02X", data[i]);
  }
  // The checksum brings the sum of all bytes to 0 modulo 256: the end record sums to 1 and gets
  // FF. The outer mask turns 0x100 into 00 when the low byte is already 0.
  std::snprintf(buffer + at, sizeof buffer - static_cast<std::size_t>(at), "%02X\n",
                (0x100 - (sum & 0xFF)) & 0xFFu);
  out += buffer;
}

}  // namespace

std::string MakeSRecords(Core& core, std::string_view header) {
  const std::vector<bool> written = WrittenAddresses(core);
  std::string out;
  // The cut to 32 bytes keeps the header record within the 80-character buffer of AppendRecord: it
  // needs 76 with the newline and the final zero.
  const std::string_view head = header.substr(0, 32);
  AppendRecord(out, '0', 0, reinterpret_cast<const uint8_t*>(head.data()),
               static_cast<int>(head.size()));
  ForEachWrittenRun(written, [&](uint16_t address, int n) {
    AppendRecord(out, '1', address, core.Memory() + address, n);
  });
  // The closing record carries the program's start address and no data.
  AppendRecord(out, '9', core.startAddress, nullptr, 0);
  return out;
}

std::string MakeIntelHex(Core& core) {
  std::string out;
  ForEachWrittenRun(WrittenAddresses(core), [&](uint16_t address, int n) {
    AppendIntelHexRecord(out, 0x00, address, core.Memory() + address, n);
  });
  // The end record has address 0; the start address is not written in this format.
  AppendIntelHexRecord(out, 0x01, 0, nullptr, 0);
  return out;
}

}  // namespace tz
