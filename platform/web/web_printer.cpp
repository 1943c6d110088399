// The web edition's printer: the listing is collected in a file of the page's
// memory and handed to the browser as a download when printing
// ends (under the source's name), since a page cannot reach a printer by itself.
#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/printer.h"

namespace tz {

namespace {

constexpr const char* kPrintFile = "/tmp/tezgah-print.lst";

EM_JS(void, JsOfferDownload, (const char* path, const char* name), {
  Module.tezgahFiles.download(UTF8ToString(path), UTF8ToString(name));
});

// The listing's name: the source's file name with .lst for its extension;
// "liste.lst" for an unnamed text.
std::string DownloadName(const std::string& source) {
  std::string name = source.substr(source.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return (name.empty() ? std::string("liste") : name) + ".lst";
}

}  // namespace

PrinterPipe::~PrinterPipe() {
  if (input_ >= 0) Close();
}

bool PrinterPipe::Open(const std::string& source) {
  errorLine_.clear();
  source_ = source;
  // No process and no pipe: the file is the printer, no SIGPIPE to keep away,
  // and no error output to read.
  pid_ = -1;
  errorFile_ = -1;
  oldPipeHandler_ = nullptr;
  input_ = ::open(kPrintFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  return input_ >= 0;
}

bool PrinterPipe::Write(std::string_view bytes) {
  if (input_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PrinterPipe::Close() {
  if (input_ < 0) return false;
  const bool ok = ::close(input_) == 0;
  input_ = -1;
  if (ok) JsOfferDownload(kPrintFile, DownloadName(source_).c_str());
  std::remove(kPrintFile);
  return ok;
}

}  // namespace tz
