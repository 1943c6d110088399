// The web edition's lasting files: the working folder lives in the page's
// memory and each written file is kept in the browser's storage (IndexedDB)
// on its own, with the write confirmed before the program hears it went
// well. Only the window that holds the folder's lock writes; the page's side
// (web/tezgah-page.js, Module.tezgahFiles) keeps the storage and the lock.
#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/file_store.h"
#include "platform/web/web_terminal.h"

namespace tz {

namespace {

// The page's answers to a keep: 0 kept, 1 this window may not write (another
// one holds the folder), 2 the storage refused (full, or failing).
constexpr int kKept = 0, kReadOnly = 1;

EM_JS(void, JsMountFolder, (const char* folder, const char* shipped), {
  Module.tezgahFiles.mount(FS, UTF8ToString(folder), UTF8ToString(shipped));
});
EM_JS(int, JsFolderReady, (), { return Module.tezgahFiles.ready ? 1 : 0; });
// Waits (the program sleeps, the page runs) for the storage's answer.
EM_JS(int, JsKeepFile, (const char* written, const char* as), {
  return Asyncify.handleSleep(function(wakeUp) {
    Module.tezgahFiles.keep(UTF8ToString(written), UTF8ToString(as)).then(wakeUp);
  });
});
// Starts the write and answers at once: for the page's last moments, when
// nothing can wait.
EM_JS(int, JsKeepFileNow, (const char* written, const char* as), {
  return Module.tezgahFiles.keepNow(UTF8ToString(written), UTF8ToString(as));
});

// The folder kept in the storage (absolute, resolved); set once at start.
std::string g_folder;
bool g_noWaiting = false;

// The absolute name of path's last component in its resolved directory;
// empty when the directory does not resolve.
std::string AbsoluteName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  char buf[PATH_MAX];
  if (realpath(dir.c_str(), buf) == nullptr) return {};
  const std::string resolved = buf;
  return resolved == "/" ? "/" + name : resolved + "/" + name;
}

}  // namespace

void OpenWebFolder(const char* folder, const char* shippedFolder) {
  // The browser's file system starts with a umask that takes every permission
  // away from new files; a POSIX system's usual one keeps them readable.
  umask(022);
  g_folder = folder;
  JsMountFolder(folder, shippedFolder);
  while (JsFolderReady() == 0) emscripten_sleep(10);
}

void KeepFilesWithoutWaiting(bool on) {
  g_noWaiting = on;
}

int KeepWrittenFile(const std::string& written, const std::string& as) {
  const std::string name = AbsoluteName(as);
  if (name.empty() || !name.starts_with(g_folder + "/")) return EROFS;  // would not outlast the page
  const int answer = g_noWaiting ? JsKeepFileNow(written.c_str(), name.c_str())
                                 : JsKeepFile(written.c_str(), name.c_str());
  if (answer == kKept) return 0;
  return answer == kReadOnly ? EROFS : ENOSPC;
}

std::string KeptFolder() {
  return g_folder;
}

bool ShellAvailable() {
  return false;
}

}  // namespace tz
