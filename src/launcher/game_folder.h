#pragma once
// The folder the cardvale command plays in: the one it is started in when that holds a score
// file, else the player's own, made on first use with a copy of the score-file template. The web
// page prepares its folder in the browser's storage the same way.
#include <string>

namespace cardvale {

// Whether the folder it is started in holds a score file.
bool startFolderHasScoreFile();

// ${XDG_DATA_HOME:-$HOME/.local/share}/cardvale, or empty with the reason when there is none.
std::string userGameFolder(std::string& why);

// Makes the folder (and its missing parents) and copies the template into it when it holds no
// score file; false with the reason when it cannot.
bool prepareGameFolder(const std::string& folder, const std::string& scoreTemplate,
                       std::string& why);

}  // namespace cardvale
