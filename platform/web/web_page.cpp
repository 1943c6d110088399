// The page's clipboard and downloads for the web edition (web/tezgah-page.js,
// Module.tezgahScreen and Module.tezgahFiles).
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/page_services.h"

namespace tz {

namespace {

EM_JS(int, JsPutOnClipboard, (const char* utf8), {
  return Module.tezgahScreen.copyToClipboard(UTF8ToString(utf8)) ? 1 : 0;
});
// Waits for the browser's answer; the text is handed over in memory the
// program frees (null when there was none).
EM_JS(char*, JsTakeClipboard, (), {
  return Asyncify.handleSleep(function(wakeUp) {
    Module.tezgahScreen.clipboardText().then(function(text) {
      if (text === null || text === undefined) {
        wakeUp(0);
        return;
      }
      var size = lengthBytesUTF8(text) + 1;
      var mem = _malloc(size);
      stringToUTF8(text, mem, size);
      wakeUp(mem);
    });
  });
});
EM_JS(void, JsDownload, (const char* name, const char* bytes, int size), {
  Module.tezgahFiles.downloadBytes(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});

}  // namespace

bool PageServicesAvailable() {
  return true;
}

bool PutOnSystemClipboard(const std::string& utf8) {
  return JsPutOnClipboard(utf8.c_str()) != 0;
}

bool TakeSystemClipboardText(std::string& utf8) {
  char* text = JsTakeClipboard();
  if (text == nullptr) return false;
  utf8 = text;
  std::free(text);
  return !utf8.empty();
}

void OfferDownload(const std::string& name, std::string_view bytes) {
  JsDownload(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace tz
