// The web edition's printer: the listing is collected in a file of the page's
// memory and handed to the browser as a download ("liste.lst") when printing
// ends, since a page cannot reach a printer by itself.
#include <emscripten.h>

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
  if (pipe_ != nullptr) Close();
}

bool PrinterPipe::Open() {
  oldPipeHandler_ = nullptr;  // no pipe, so no SIGPIPE to keep away
  pipe_ = std::fopen(kPrintFile, "wb");
  return pipe_ != nullptr;
}

bool PrinterPipe::Write(std::string_view bytes) {
  if (pipe_ == nullptr) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), pipe_) == bytes.size();
}

bool PrinterPipe::Close() {
  if (pipe_ == nullptr) return false;
  const bool ok = std::fclose(pipe_) == 0;
  pipe_ = nullptr;
  if (ok) JsOfferDownload(kPrintFile, "liste.lst");
  std::remove(kPrintFile);
  return ok;
}

}  // namespace tz
