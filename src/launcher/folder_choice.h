#pragma once
// The folder the cardvale command plays in: the one it is started in when that holds a score
// file, else the player's own (made on first use, see records/game_folder.h).
#include <string>

namespace cardvale {

// Whether the folder it is started in holds a score file.
bool startFolderHasScoreFile();

// ${XDG_DATA_HOME:-$HOME/.local/share}/cardvale, or empty with the reason when there is none.
std::string userGameFolder(std::string& why);

// Whether the folder's score file is the template itself, by whatever name or link: a game
// there would write its table into the template that every new table is copied from.
bool scoreFileIsTemplate(const std::string& folder, const std::string& scoreTemplate);

}  // namespace cardvale
