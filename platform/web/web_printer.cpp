// The web edition's printer: the listing is collected in a file of the page's
// memory and handed to the browser as a download ("liste.lst") when printing
// ends, since a page cannot reach a printer by itself.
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

}  // namespace

PrinterPipe::~PrinterPipe() {
  if (input_ >= 0) Close();
}

bool PrinterPipe::Open() {
  errorLine_.clear();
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
  if (ok) JsOfferDownload(kPrintFile, "liste.lst");
  std::remove(kPrintFile);
  return ok;
}

}  // namespace tz
