#pragma once
// Finding the installed files from the program that runs.
#include <string>

namespace cardvale {

// The file at the given path relative to this program's own folder when it is there (so that a
// moved installation finds its files), else the path the build was configured for.
std::string installedFile(const char* fromProgram, const char* configuredPath);

}  // namespace cardvale
