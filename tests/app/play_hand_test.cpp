// One hand of the main flow on a stacked shoe: the checks after the between-hands step.
#include <gtest/gtest.h>

#include <string>

#include "app/run_game.h"
#include "support/screen_rows.h"
#include "support/table_game.h"

namespace cardvale {
namespace {

using testing::rowTrimmed;
using testing::TableGame;

TEST(PlayHand, TheChecksAfterEveryHand) {
  struct Case {
    const char* name;
    float cardsDealtBefore;
    float chips;
    float stake;
    const char* shoe;  // the dealer's card, the player's two, the dealer's draws
    const char* keys;  // the player's turn, then the between-hands step
    float chipsAfter;
    float maxChipsAfter;
    float cardsDealtAfter;
    float playingAfter;
    bool shuffled;
  };
  // Ten, Eight for the dealer: a player's nineteen wins, a seventeen loses.
  const Case cases[] = {
      {"188 cards dealt", 184, 100, 5, "TS TC 9D 8H", " x", 105, 105, 188, 1, false},
      {"189 cards dealt", 185, 100, 5, "TS TC 7D 8H", " x", 95, 100, 0, 1, true},
      {"quit past 188", 185, 100, 5, "TS TC 9D 8H", " q", 105, 105, 0, 0, true},
      {"chips fall to 5", 0, 10, 5, "TS TC 7D 8H", " x", 5, 10, 4, 1, false},
      {"chips fall to 4.5", 0, 9.5f, 5, "TS TC 7D 8H", " x", 4.5f, 9.5f, 4, 0, false},
      {"chips fall to -5", 0, 20, 25, "TS TC 7D 8H", " x", -5, 20, 4, 0, false},
  };
  const std::string shufflingRow = "    The dealer is now shuffling his four packs of cards...";
  for (const Case& c : cases) {
    TableGame table;
    GameState& state = table.state;
    state.chips = state.startChips = state.maxChips = c.chips;
    state.stake = c.stake;
    state.shoe.cardsDealt = c.cardsDealtBefore;
    testing::stackShoe(state, c.shoe);
    table.platform.typeKeys(c.keys);
    playHand(table.game);
    EXPECT_EQ(state.handNumber, 1) << c.name;
    EXPECT_EQ(state.chips, c.chipsAfter) << c.name;
    EXPECT_EQ(state.maxChips, c.maxChipsAfter) << c.name;
    EXPECT_EQ(state.shoe.cardsDealt, c.cardsDealtAfter) << c.name;
    EXPECT_EQ(state.playing, c.playingAfter) << c.name;
    EXPECT_EQ(rowTrimmed(table.screen(), 10) == shufflingRow, c.shuffled) << c.name;
    EXPECT_EQ(table.platform.keysWaiting(), 0U) << c.name;
  }
}

}  // namespace
}  // namespace cardvale
