/*
 * Splits a path at its last slash, and tells whether a path leads to a folder.
 */
#include "records/path_parts.h"

#include <sys/stat.h>

namespace cardvale {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a", cutting before the slash would leave an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool directoryExists(const std::string& path) {
  struct stat status {};
  // stat follows links, so a link to a folder counts.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace cardvale
