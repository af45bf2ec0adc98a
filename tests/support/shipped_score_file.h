#pragma once
// The score file the game ships with, as the tests take it: its bytes, or a copy of it in a
// folder where a game will find it.
#include <filesystem>
#include <string>

namespace cardvale::testing {

// The shipped file's bytes.
std::string shippedScoreText();
// Writes the shipped file's bytes to the path given, the working folder's CARDVALE.HST unless
// told: a file the player may write whatever the source tree's modes are (an unpacked release
// may be read-only), as the game's own copy of the template is.
void shipScoreFile(const std::filesystem::path& to = "CARDVALE.HST");

}  // namespace cardvale::testing
