#pragma once
#include "engine/game.h"

namespace cardvale {

// Starts a hand: the next hand number, both hands emptied, one card to the dealer and two to the
// player, whose two aces are corrected to 12.
void dealHand(Game& game);

}  // namespace cardvale
