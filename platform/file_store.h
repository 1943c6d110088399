// Where the files the program writes last. On a POSIX system the file system
// itself keeps them; the web edition's files live in the page's memory and are
// kept, file by file, in the browser's storage, one folder only, which these
// calls confirm. The core's writers and the file picker ask here.
#pragma once

#include <string>

namespace tz {

// Keeps the file just written at path written as the file named as (the name
// it is about to be renamed to, or the same path), once the platform has
// confirmed it lasts. 0, or an errno: EROFS when another window holds the
// storage for writing or the name lies outside the kept folder; the browser's
// own failure (a full storage) otherwise.
int KeepWrittenFile(const std::string& written, const std::string& as);

// The one folder whose files last and outside of which neither the file
// picker nor a change of directory goes; empty when every folder may be used.
std::string KeptFolder();

// Whether the platform can start the user's command interpreter.
bool ShellAvailable();

}  // namespace tz
