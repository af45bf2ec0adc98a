#pragma once
// Strategy files: fourteen record items, a header line and thirteen numbers, named as typed with
// ".KST" appended.
#include <string>

#include "engine/game.h"

namespace cardvale {

// Fills the strategy's numbers from the named file as it stands; returns the file's header.
std::string readStrategyFile(const std::string& fileName, Strategy& strategy);
// Writes the strategy's numbers to the named file under a header naming the player and the date,
// replacing a file of that name.
void writeStrategyFile(const GameState& state, const std::string& fileName,
                       const std::string& date);

// Asks for a file name and fills the strategy from that file, then shows its header and waits
// for Enter. The values are taken as they stand.
void loadStrategy(Game& game);
// Asks for a file name and writes the strategy to it, replacing a file of that name.
void saveStrategy(Game& game);

}  // namespace cardvale
