#pragma once
#include "engine/game.h"

namespace cardvale {

// Decides the outcome, prints its message on row 9, moves the chips and counts the outcome.
void settleHand(Game& game);

}  // namespace cardvale
