// What the page around the web edition offers the program: the system's
// clipboard and downloads. A terminal has neither (the commands that use them
// are grey there); the web edition's page (web/tezgah-page.js) provides both.
#pragma once

#include <string>
#include <string_view>

namespace tz {

// True where the clipboard and downloads below exist.
bool PageServicesAvailable();
// Puts UTF-8 text on the system clipboard; false when the page refused it.
bool PutOnSystemClipboard(const std::string& utf8);
// The system clipboard's text (UTF-8): what the page's own paste key brought,
// else read from the clipboard (the program waits for the browser's answer).
// False when there is none or the browser would not give it.
bool TakeSystemClipboardText(std::string& utf8);
// Offers bytes as a file to download under name.
void OfferDownload(const std::string& name, std::string_view bytes);

}  // namespace tz
