#pragma once
#include "engine/game.h"

namespace cardvale {

// The player's turn: the table, the prompt on row 9, and keys C, D and Space until the player
// sticks, doubles down or goes over 21.
void playerTurn(Game& game);
// Whether the player may double down: no third card, and twice the stake within the chips.
bool mayDoubleDown(const GameState& state);

}  // namespace cardvale
