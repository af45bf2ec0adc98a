#pragma once
// The table's events in words, for the narrator: the cards of each hand, the dealer's draws, the
// result and the chips after it.
#include <string>

#include "engine/game.h"

namespace cardvale {

// The card in that shoe position, in words: "Three of diamonds".
std::string cardWords(const GameState& state, float position);
// Deals a card to the hand and says it: "You get the Ace of spades.", "The dealer gets ...".
void dealAndSay(Game& game, Hand hand);
// The hand's cards and its total: "You hold Ace of spades and Five of clubs: 16."
void sayHand(Game& game, Hand hand);
// The chips and the stake after a hand, as the status line shows them.
void sayStatus(Game& game);

}  // namespace cardvale
