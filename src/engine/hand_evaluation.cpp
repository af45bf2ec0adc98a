#include "engine/hand_evaluation.h"

#include "core/run_error.h"
#include "engine/table_entry.h"
#include "engine/table_rules.h"

namespace cardvale {

namespace {

// The shoe card held in a slot; an empty slot reads position 0, which holds no card.
ShoeCard& cardInSlot(GameState& state, Hand hand, int slot) {
  float position = entry(state.hands[hand].slots, static_cast<float>(slot));
  return entry(state.shoe.cards, position);
}

}  // namespace

void handTotal(GameState& state, Hand hand) {
  markStep(Step::kHandTotal);
  float total = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    total += entry(state.tables.cardValue, cardInSlot(state, hand, slot).rank);
  }
  state.totals[hand] = total;
}

void lowerAce(GameState& state, Hand hand, int slot) {
  markStep(Step::kAceLowered);
  ShoeCard& card = cardInSlot(state, hand, slot);
  if (card.rank == 1) card.rank = 14;
}

// Aces are lowered in slot order, the earliest first, and none once the total is 21 or less.
void adjustAces(GameState& state, Hand hand) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (state.totals[hand] > kBustLimit) {
      lowerAce(state, hand, slot);
      handTotal(state, hand);
    }
  }
}

// Two cards worth 21: an ace counting 11 and a card worth 10.
void setBlackjackFlag(GameState& state, Hand hand) {
  bool blackjack = state.totals[hand] == kBustLimit && state.hands[hand].hasTwoCards();
  state.blackjack[hand] = blackjack;
}

}  // namespace cardvale
