// The four-choice box for a failing disk or device operation ("Disk Hatası",
// "Çevrebirim Hatası"): the texts of the DOS error codes, errno mapped onto
// them, and the file-error handler the source-file commands pass to the core.
#pragma once

#include <string>

#include "core/source_file.h"

namespace tz {

struct Core;
struct Kit;

// The DOS error code (0 .. 15) that names errno: write protection, write error,
// drive not ready, read error, general error.
int DosErrorCodeForErrno(int err, bool writing);
// The text of a DOS error code; "---" for codes without one.
const char* DosErrorText(int code);

// The user's answer in the box.
enum class CriticalChoice { kExit = 1, kRetry = 2, kIgnore = 3, kCancel = 4 };

// Shows the box and waits for 1 .. 4; the screen is as before afterwards.
// place is the line under the title of the disk box (the file's directory,
// shortened to fit); device boxes have no place and no error line.
CriticalChoice AskCriticalError(Kit& kit, bool device, const std::string& place,
                                int dosErrorCode);

// The handler for a failing call on the file fsPath: shows the disk box; choice
// 4 sets OperationCancelled; choice 1 ends the program, which then writes the
// recovery file of a modified text and names it.
FileErrorHandler DiskErrorHandler(Kit& kit, Core& core, const std::string& fsPath);

}  // namespace tz
