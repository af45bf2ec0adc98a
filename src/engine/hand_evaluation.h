#pragma once
// Hand totals, the ace rule and the blackjack flag.
#include "engine/game_state.h"

namespace cardvale {

// Sets totals[hand] to the sum of the card values in its slots.
void handTotal(GameState& state, Hand hand);
// Turns the ace counting 11 in that slot (rank 1) into one counting 1 (rank 14).
void lowerAce(GameState& state, Hand hand, int slot);
// One pass over slots 1 to 8: while the total is over 21, lowers the slot's ace and re-totals.
void adjustAces(GameState& state, Hand hand);
// blackjack[hand] when the total is 21 and slot 3 is empty.
void setBlackjackFlag(GameState& state, Hand hand);

}  // namespace cardvale
