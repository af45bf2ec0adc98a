#pragma once
// The status line of the table: the player's name, chips and stake.
#include "engine/game.h"

namespace cardvale {

// Prints the player's name, " - Chips £", the chips, " - Stake £" and the stake at the
// cursor.
void printStatusItems(Game& game);
// Rewrites the status line on row 15 and leaves the cursor at row 11, column 1.
void showStatusLine(Game& game);

}  // namespace cardvale
