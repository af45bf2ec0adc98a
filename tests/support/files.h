#pragma once
// The tests' one way to read a file whole.
#include <filesystem>
#include <string>

namespace cardvale::testing {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace cardvale::testing
