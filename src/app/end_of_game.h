#pragma once
#include "engine/game.h"

namespace cardvale {

// The summary with the results table, the score file brought up to date, the casino's standing,
// the high-score table and the credits.
void showEndOfGame(Game& game);

}  // namespace cardvale
