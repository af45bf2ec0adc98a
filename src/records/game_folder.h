#pragma once
// The folder a game plays in, made on first use with a copy of the score-file template: the
// cardvale command's folder for the player, and the web page's folder in the browser's storage.
#include <string>

namespace cardvale {

// Makes the folder (and its missing parents) and copies the template into it when it holds no
// score file; false with the reason when it cannot.
bool prepareGameFolder(const std::string& folder, const std::string& scoreTemplate,
                       std::string& why);

}  // namespace cardvale
