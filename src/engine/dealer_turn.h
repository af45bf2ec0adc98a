#pragma once
#include "engine/game.h"

namespace cardvale {

// Sets the player's blackjack flag, clears the prompt, lets the dealer draw, sets his flag.
void dealerTurn(Game& game);
// Decides the outcome, prints its message on row 9, moves the chips and counts the outcome.
void settleHand(Game& game);
// Rewrites the status line on row 15 and leaves the cursor at row 11, column 1.
void showStatusLine(Game& game);

}  // namespace cardvale
