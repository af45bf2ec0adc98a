#pragma once
// The two parts of a file's path: the folder that holds it and its own name; and whether a folder
// is there.
#include <string>

namespace cardvale {

// The folder part: "." for a bare name, "/" for a file at the root.
std::string folderOf(const std::string& path);
// The name after the last slash.
std::string fileNameOf(const std::string& path);
// Whether the path names a folder (through links).
bool directoryExists(const std::string& path);

}  // namespace cardvale
