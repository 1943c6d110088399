// The web edition's terminal: the page in the browser shows the text page as a
// grid of text rows (web/tezgah.js draws it) and hands keyboard events over,
// which go through the same BIOS key tables as the terminal's. Key reads wait
// without blocking the page (Asyncify): the program sleeps and the browser
// runs on. The web entry (web/web_main.cpp) creates it.
#pragma once

#include <memory>

#include "platform/terminal.h"

namespace tz {

// The terminal of the page; monochrome draws the attributes as on a
// monochrome display (the page's ?mono).
std::unique_ptr<Terminal> OpenWebTerminal();
// True when the page asks for the monochrome palette.
bool WebWantsMonochrome();

// The working folder, read back from the browser's storage (IndexedDB) and
// made the current directory; the files shipped with the page (help,
// examples) are copied in when missing. Waits until the storage has answered.
void OpenWebFolder(const char* folder, const char* shippedFolder);
// While on, a kept file's write is started and not waited for (the page is
// going away and the program cannot sleep).
void KeepFilesWithoutWaiting(bool on);

}  // namespace tz
