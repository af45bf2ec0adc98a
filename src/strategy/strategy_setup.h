#pragma once
#include <string>

#include "engine/game.h"

namespace cardvale {

// The strategy set-up dialog of an automatic game: load a saved strategy, or enter and save a
// new one. Sets the pause length to 0.
void setUpStrategy(Game& game);
// " Yes (Y) or No (N) ? " until the answer is Y, y, N or n; returns "Y" or "N".
std::string askYesNo(Console& console);

}  // namespace cardvale
