// The programs a --test run checks: each path given as it is, and a folder
// searched for the sources of the check file's processor. Within a folder
// given, a source file is a program, and every folder in it is one student's:
// the one source it holds (at any depth) is reported under the folder's name.
// Called by the --test mode (batch_checks.cpp).
#pragma once

#include <string>
#include <vector>

namespace tz {

struct ProcessorDescriptor;

struct CheckInput {
  std::string name;   // what the report calls it: the path, or the student's folder
  std::string path;   // the source to check; empty when fault says why there is none
  std::string fault;  // UTF-8: why there is no one program (it fails every case)
  bool error = false;  // the fault is an error of the run (exit 2), not only a fail
};

// The inputs of the paths, in the order given and each folder in name order
// (byte order, letter case kept). A folder given that holds no source of the
// processor adds nothing and a line to problems (UTF-8, with its line end).
std::vector<CheckInput> CollectCheckInputs(const std::vector<std::string>& paths,
                                           const ProcessorDescriptor* processor,
                                           std::string& problems);

// True when the file name ends in the processor's source extension (any
// letter case) and has a name before it.
bool IsSourceOfProcessor(const std::string& name, const ProcessorDescriptor* processor);

}  // namespace tz
