#pragma once
#include "engine/game.h"

namespace cardvale {

// Draws the dealer's heading, the status line and every card of both hands on the green table.
void drawTable(Game& game);
// Prints the player's name, " - Chips \x9c", the chips, " - Stake \x9c" and the stake at the
// cursor.
void printStatusItems(Game& game);

}  // namespace cardvale
