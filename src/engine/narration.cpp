/*
 * Puts the table's events into sentences for the narrator, and says them only while the console is
 * narrating. The functions build their words from the game state, and only dealAndSay changes it,
 * through dealCard. A hand holds shoe positions, so cardWords looks up the card in the shoe first
 * and then its name by rank.
 */
#include "engine/narration.h"

#include "core/cp437_text.h"
#include "core/number_forms.h"
#include "engine/shoe.h"
#include "engine/table_entry.h"

namespace cardvale {

namespace {

// How many cards the hand holds, and the last of them (0 for none).
int cardsHeld(const HandCards& cards, float& last) {
  int count = 0;
  last = 0;
  for (std::size_t slot = 1; slot <= kSlots; ++slot) {
    if (cards.slots[slot] == 0) continue;
    ++count;
    last = cards.slots[slot];
  }
  return count;
}

}  // namespace

std::string cardWords(const GameState& state, float position) {
  const ShoeCard& card = entry(state.shoe.cards, position);
  return entry(state.tables.cardName, card.rank) + " of " + suitName(card.suit);
}

// dealCard returns nothing, so the counts before and after tell what happened. One more card in
// the hand is named, a higher cardsDealt alone means a lost card, and with the shoe used up
// nothing is said.
void dealAndSay(Game& game, Hand hand) {
  if (!game.console.narrating()) {
    dealCard(game, hand);
    return;
  }
  float last = 0;
  const int before = cardsHeld(game.state.hands[hand], last);
  const float dealt = game.state.shoe.cardsDealt;
  dealCard(game, hand);
  if (cardsHeld(game.state.hands[hand], last) > before) {
    const std::string card = cardWords(game.state, last);
    game.console.say(hand == kDealer ? "The dealer gets the " + card + "."
                                     : "You get the " + card + ".");
  } else if (game.state.shoe.cardsDealt > dealt) {
    // A ninth card is taken from the shoe and lost.
    game.console.say("A card is taken and lost: a hand holds eight cards at most.");
  }
}

void sayHand(Game& game, Hand hand) {
  if (!game.console.narrating()) return;
  const GameState& state = game.state;
  std::string cards;
  int count = 0;
  // Counting first tells the next loop which card is the last: three cards read "A, B and C". The
  // total said is the stored one, so handTotal must have run since the hand changed.
  for (std::size_t slot = 1; slot <= kSlots; ++slot) {
    if (state.hands[hand].slots[slot] != 0) ++count;
  }
  int said = 0;
  for (std::size_t slot = 1; slot <= kSlots; ++slot) {
    const float position = state.hands[hand].slots[slot];
    if (position == 0) continue;
    ++said;
    if (said > 1) cards += said == count ? " and " : ", ";
    cards += cardWords(state, position);
  }
  const std::string total = numberWords(state.totals[hand]);
  game.console.say((hand == kDealer ? "The dealer holds " : "You hold ") + cards + ": " + total +
                   ".");
}

void sayStatus(Game& game) {
  if (!game.console.narrating()) return;
  const GameState& state = game.state;
  game.console.say(std::string("Chips £"_cp437) + numberWords(state.chips) +
                   std::string(", stake £"_cp437) + numberWords(state.stake) + ".");
}

}  // namespace cardvale
