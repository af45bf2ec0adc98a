#pragma once
// The folder the cardvale command plays in: the one it is started in when that holds a score
// file, else the player's own (made on first use, see records/game_folder.h).
#include <string>

namespace cardvale {

// Whether the folder it is started in holds a score file.
bool startFolderHasScoreFile();

// ${XDG_DATA_HOME:-$HOME/.local/share}/cardvale, or empty with the reason when there is none.
std::string userGameFolder(std::string& why);

}  // namespace cardvale
