#include "strategy/auto_player.h"

#include "engine/table_entry.h"

namespace cardvale {

namespace {

// The stand-at total for the value of the dealer's first card, 2 to 11.
float standAtForDealer(const GameState& state) {
  const ShoeCard& card = entry(state.shoe.cards, state.hands[kDealer].slots[1]);
  return entry(state.strategy.standAt, entry(state.tables.cardValue, card.rank));
}

}  // namespace

// Draws below the stand-at total whatever was pressed; otherwise a key pressed is kept, so the
// user may still double down or take a card where the strategy would stick.
std::string decideTurnKey(const Game& game, const std::string& keyRead) {
  const GameState& state = game.state;
  float standAt = standAtForDealer(state);
  if (standAt > state.totals[kPlayer] && !state.hands[kPlayer].isFull()) return "C";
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
