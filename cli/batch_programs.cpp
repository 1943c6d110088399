/*
 * Expands command line paths into a flat list of programs, recording a student folder's fault in
 * its entry so that the remaining paths are still collected. CollectCheckInputs lists a given
 * folder one level deep and hands each subfolder to StudentFolder, which searches it recursively
 * through FindSources. Both levels use the same sorted listing and extension test, so the order
 * does not depend on how the system lists a folder.
 */
#include "cli/batch_programs.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "core/processor.h"
#include "platform/dir_list.h"
#include "platform/posix.h"
#include "text/convert.h"
#include "text/edition.h"
#include "text/texts.h"

namespace tz {

namespace {

// Deeper than any course's folders; a bound against link circles besides the
// set of folders already seen.
constexpr int kMaxFolderDepth = 32;

std::string JoinPath(const std::string& dir, const std::string& name) {
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// Stops at one character, so "/" stays the root while "work//" becomes "work".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

// Also false when the facts cannot be had, so a missing path is passed on as if it were a file.
bool IsFolder(const std::string& path) {
  PathFacts facts;
  return GetPathFacts(path, facts) && facts.isDirectory;
}

// The entries of the folder, hidden ones left out, in name order.
std::vector<DirectoryEntry> SortedEntries(const std::string& dir) {
  std::vector<DirectoryEntry> entries;
  ListDirectory(dir, entries);
  // The dot test also drops "." and "..", which would lead the search back up.
  std::erase_if(entries, [](const DirectoryEntry& e) { return e.name.empty() || e.name[0] == '.'; });
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

// Every source of the processor below dir, in name order.
void FindSources(const std::string& dir, const ProcessorDescriptor* processor, int depth,
                 std::set<std::string>& seen, std::vector<std::string>& out) {
  std::string resolved;
  // The set holds resolved folders, so one reached through two links is searched once and its
  // sources are not counted twice.
  if (depth > kMaxFolderDepth || !ResolveDirectory(dir, resolved) || !seen.insert(resolved).second) {
    return;
  }
  for (const DirectoryEntry& e : SortedEntries(dir)) {
    const std::string path = JoinPath(dir, e.name);
    if (e.isDirectory) {
      FindSources(path, processor, depth + 1, seen, out);
    } else if (IsSourceOfProcessor(e.name, processor)) {
      out.push_back(path);
    }
  }
}

// A student's folder: its one source, or why there is not one.
CheckInput StudentFolder(const std::string& folder, const ProcessorDescriptor* processor) {
  CheckInput in;
  in.name = folder;
  // Fresh for each student: a folder linked from two students' folders counts for both.
  std::set<std::string> seen;
  std::vector<std::string> sources;
  FindSources(folder, processor, 0, seen, sources);
  if (sources.size() == 1) {
    in.path = sources[0];
  } else if (sources.empty()) {
    // The error flag stays false here: a missing program fails its cases but is no error of the
    // run.
    in.fault = Cp857ToUtf8(text::kCheckNoProgramInFolder);
  } else {
    in.fault = Cp857ToUtf8(text::kCheckSeveralPrograms);
    for (size_t i = 0; i < sources.size(); ++i) {
      // Shows the path below the folder: for "work/ali" (8 characters), "work/ali/a/x.asm" is cut
      // from position 9 to "a/x.asm".
      in.fault += (i == 0 ? "" : ", ") + sources[i].substr(folder.size() + 1);
    }
    in.error = true;
  }
  return in;
}

}  // namespace

bool IsSourceOfProcessor(const std::string& name, const ProcessorDescriptor* processor) {
  const ProcessorDescriptor* p = processor;
  if (p == nullptr) return false;
  const char* ext = *p->extension;
  const size_t n = std::strlen(ext);
  // The size test comes first and keeps the index of the character before the extension in range.
  // That character must not be a slash, or "dir/.asm" would pass without a name.
  return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0 &&
         name[name.size() - n - 1] != '/';
}

std::vector<CheckInput> CollectCheckInputs(const std::vector<std::string>& paths,
                                           const ProcessorDescriptor* processor,
                                           std::string& problems) {
  std::vector<CheckInput> inputs;
  for (const std::string& given : paths) {
    if (!IsFolder(given)) {
      // A path given directly is taken whatever its extension.
      inputs.push_back({given, given, {}, false});
      continue;
    }
    const std::string folder = WithoutTrailingSlashes(given);
    // A subfolder without a source still adds an entry, so the problem line appears just when the
    // folder has neither subfolders nor sources.
    const size_t before = inputs.size();
    for (const DirectoryEntry& e : SortedEntries(folder)) {
      const std::string path = JoinPath(folder, e.name);
      if (e.isDirectory) {
        inputs.push_back(StudentFolder(path, processor));
      } else if (IsSourceOfProcessor(e.name, processor)) {
        inputs.push_back({path, path, {}, false});
      }
    }
    if (inputs.size() == before) {
      problems += InEditionsName(Cp857ToUtf8(text::kCheckFolderHasNone)) + given + "\n";
    }
  }
  return inputs;
}

}  // namespace tz
