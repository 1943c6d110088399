// The listing of a compiled program: every source line behind its address and
// code bytes, then the symbol list; UTF-8 with LF line ends. Written to a file,
// to the printer (by the compile commands) or to standard output (batch).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tz {

struct Core;

// Where a listing goes. Write returns false when the bytes could not be
// written (errno tells why).
class ListingSink {
 public:
  virtual ~ListingSink() = default;
  virtual bool Write(std::string_view utf8) = 0;
};

class FileListingSink : public ListingSink {
 public:
  explicit FileListingSink(std::FILE* file) : file_(file) {}
  bool Write(std::string_view utf8) override;

 private:
  std::FILE* file_;
};

class StringListingSink : public ListingSink {
 public:
  bool Write(std::string_view utf8) override {
    text.append(utf8);
    return true;
  }
  std::string text;
};

// The 19-character prefix of a line: address, two spaces, up to four code
// bytes (three and ".." when there are more).
std::string ListingPrefix(Core& core, int line);

// Clears OperationCancelled, writes the listing, and stops between lines once
// it is set (a failed write the hooks answer with cancel sets it); then tells
// the user "İşlem iptal edildi" through the hooks.
void WriteListing(Core& core, ListingSink& sink);

// Writes the listing to the file (path as the file system takes it) as a source
// file is saved: through a temporary file renamed over it, so a failure leaves
// an earlier file whole. A failing call asks the hooks (retry, ignore or
// cancel); a file that cannot be created is then told "Çıkış dosyasını
// açamadım", a cancel "İşlem iptal edildi", a failed write "Dosyaya
// yazamıyorum!". The file open in the editor (core.file) is refused with
// "Çıkış dosyası kaynak dosyanın kendisi olamaz!". Returns whether the file
// was opened.
bool WriteListingFile(Core& core, const std::string& path);

// Motorola S-records of every byte the assembler wrote (reserved space is not
// written): an S0 header, S1 records of at most 16 bytes, contiguous bytes in
// one record, and S9 with StartAddress. LF line ends.
std::string MakeSRecords(Core& core, std::string_view header);

// Intel HEX of every byte the assembler wrote, as for the S-records: data
// records of at most 16 bytes in address order, then the end record. LF line
// ends.
std::string MakeIntelHex(Core& core);

}  // namespace tz
