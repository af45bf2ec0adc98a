#pragma once
#include "engine/game.h"

namespace cardvale {

// Sets the player's blackjack flag, clears the prompt, lets the dealer draw, sets his flag.
void dealerTurn(Game& game);

}  // namespace cardvale
