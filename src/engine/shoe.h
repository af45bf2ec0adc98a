#pragma once
// The shoe of four packs: built in order, shuffled by random exchanges, dealt one card at a time.
#include "engine/game.h"

namespace cardvale {

// Shows the shuffling screen, pauses, rebuilds the shoe in order, shuffles it; cardsDealt 0.
void shuffleShoe(Game& game);
// The next card of the shoe into the first empty slot of hand 1 (dealer) or 2 (player). With
// every card of the shoe already dealt it takes nothing.
void dealCard(Game& game, Hand hand);
// Whether more than 52 x packs - 20 cards have been dealt, so the shoe is rebuilt.
bool shoeNeedsRebuild(const GameState& state);
// Whether a card of the shoe is still to be dealt.
bool shoeHasCardLeft(const GameState& state);

}  // namespace cardvale
