#include "app/installed_files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace cardvale {

std::string installedFile(const char* fromProgram, const char* configuredPath) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return configuredPath;
  const std::filesystem::path candidate = (self.parent_path() / fromProgram).lexically_normal();
  if (::access(candidate.c_str(), F_OK) == 0) return candidate.string();
  // Where neither is there, the file of this installation is the one to name as missing.
  if (::access(configuredPath, F_OK) == 0) return configuredPath;
  return candidate.string();
}

}  // namespace cardvale
