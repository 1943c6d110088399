#include "platform/page_services.h"

namespace tz {

// A terminal program: the terminal's own copy and paste reach it as typed
// keys; there is nothing to download to.
bool PageServicesAvailable() {
  return false;
}

bool PutOnSystemClipboard(const std::string& /*utf8*/) {
  return false;
}

bool TakeSystemClipboardText(std::string& /*utf8*/) {
  return false;
}

void OfferDownload(const std::string& /*name*/, std::string_view /*bytes*/) {}

}  // namespace tz
