#pragma once
#include "engine/game.h"

namespace cardvale {

// Counts the finished game in the score file and enters its profit among the best, holding the
// file from the load to the save; the casino's standing shows on the summary once it is known.
void recordFinishedGame(Game& game);
// The summary, the finished game recorded, the high-score table and the credits.
void showEndOfGame(Game& game);

}  // namespace cardvale
