#pragma once
#include "engine/game.h"

namespace cardvale {

// After each hand: change the stake (S), quit (Q) or another hand (any other key).
void betweenHands(Game& game);
// Asks for a new stake until a valid one is entered.
void changeStake(Game& game, float maxStake);

}  // namespace cardvale
