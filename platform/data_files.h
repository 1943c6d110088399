// Where the workbench finds its data files (the help file): the current
// directory first, then the installed data directory beside the program
// (../share/tezgah/), then the build tree's data/ beside a program that runs
// from its build directory.
#pragma once

#include <string>
#include <vector>

namespace tz {

// The directory of the running program, empty when the system does not say.
std::string ExecutableDirectory();
// The places a data file is looked for, in order, for a program in exeDir.
std::vector<std::string> DataFileCandidates(const std::string& name, const std::string& exeDir);
// The first candidate that exists as a regular file; empty when none does.
std::string FindDataFile(const std::string& name, const std::string& exeDir);

}  // namespace tz
