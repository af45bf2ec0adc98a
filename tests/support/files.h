#pragma once
// The tests' one way to read a file whole, and to lay out the score file the game ships with.
#include <filesystem>
#include <string>

namespace cardvale::testing {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Writes the shipped score file's bytes to a new file, which the player may write whatever the
// source tree's modes are (an unpacked release may be read-only), as the game's own copy of the
// template is.
void copyShippedScoreFile(const std::filesystem::path& to);

}  // namespace cardvale::testing
