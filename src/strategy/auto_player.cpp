#include "strategy/auto_player.h"

#include "ui/run_error.h"

namespace cardvale {

namespace {

// The value of the dealer's first card, 2 to 11, which picks the stand-at total.
int dealerValueIndex(const GameState& state) {
  int position = indexOf(state.hands[kDealer].slots[1]);
  if (position < 0 || position > kShoePositions) raiseRunError(kBadIndex);
  int rank = indexOf(state.shoe.cards[position].rank);
  if (rank < 0 || rank >= static_cast<int>(state.tables.cardValue.size())) {
    raiseRunError(kBadIndex);
  }
  int value = indexOf(state.tables.cardValue[rank]);
  if (value < 0 || value >= static_cast<int>(state.strategy.standAt.size())) {
    raiseRunError(kBadIndex);
  }
  return value;
}

}  // namespace

// Draws below the stand-at total whatever was pressed; otherwise a key pressed is kept, so the
// user may still double down or take a card where the strategy would stick.
std::string decideTurnKey(const Game& game, const std::string& keyRead) {
  const GameState& state = game.state;
  bool eighthSlotEmpty = state.hands[kPlayer].slots[kSlots] == 0;
  float standAt = state.strategy.standAt[dealerValueIndex(state)];
  if (standAt > state.totals[kPlayer] && eighthSlotEmpty) return "C";
  if (keyRead.empty()) return " ";
  return keyRead;
}

// Quits once the hands dealt reach the most to play or the chips reach the walk-away level.
std::string decideBetweenHandsKey(const Game& game) {
  const GameState& state = game.state;
  const Strategy& strategy = state.strategy;
  if (state.handNumber >= strategy.maxHands || state.chips >= strategy.walkAwayLevel) return "Q";
  return " ";
}

}  // namespace cardvale
