/*
 * Sets up a game ready for a hand and turns written cards into shoe cards. The constructor loads
 * the tables, fills in the player's state and shuffles last; stackShoe is called after that, as it
 * overwrites positions of the shuffled shoe.
 */
#include "support/table_game.h"

#include <stdexcept>
#include <string>

#include "app/run_game.h"
#include "engine/card_tables.h"
#include "engine/hand_evaluation.h"
#include "engine/shoe.h"
#include "engine/table_entry.h"
#include "support/game_tables.h"

namespace cardvale::testing {

ShoeCard card(std::string_view text) {
  static constexpr std::string_view kRanks = "A23456789TJQK";
  static constexpr std::string_view kSuits = "HDCS";
  // A wrong length and an unknown letter both end as npos and throw below. Ranks and suits count
  // from 1: "TH" is found at 9 and 0 and becomes rank 10, suit 1.
  std::size_t rank = text.size() == 2 ? kRanks.find(text[0]) : std::string_view::npos;
  std::size_t suit = text.size() == 2 ? kSuits.find(text[1]) : std::string_view::npos;
  if (rank == std::string_view::npos || suit == std::string_view::npos) {
    throw std::invalid_argument("not a card: " + std::string(text));
  }
  return ShoeCard{static_cast<float>(rank + 1), static_cast<Suit>(suit + 1)};
}

std::vector<ShoeCard> cards(std::string_view text) {
  std::vector<ShoeCard> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // An empty piece, from a leading or doubled blank, is skipped and not parsed as a card.
    if (end > start) result.push_back(card(text.substr(start, end - start)));
    start = end + 1;
  }
  return result;
}

TableGame::TableGame() {
  loadTables(state);
  state.playerName = "Ann";
  state.chips = state.startChips = state.maxChips = 100;
  state.stake = 5;
  state.mode = PlayMode::Keyboard;
  state.playing = true;
  setConstants(state);
  shuffleShoe(game);
}

void stackShoe(GameState& state, std::string_view cardsText) {
  auto position = static_cast<std::size_t>(wholeIndex(state.shoe.cardsDealt));
  // The position is raised before each write: with no cards dealt, "9H AS" fills positions 1 and
  // 2. The whole text is parsed before the first write, so a bad card throws with the shoe
  // unchanged.
  for (const ShoeCard& next : cards(cardsText)) state.shoe.cards.at(++position) = next;
}

}  // namespace cardvale::testing
