/*
 * Builds a player's hand directly in the state and runs the evaluation routines on it in the order
 * total, ace lowering, blackjack flag. Slots hold shoe positions, not cards, so lowering an ace
 * rewrites the card in the shoe and the tests read ranks back through the slots. The later
 * routines rely on the total left by the earlier ones.
 */
#include "engine/hand_evaluation.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/run_error.h"
#include "engine/card_tables.h"
#include "engine/table_entry.h"
#include "support/game_tables.h"
#include "support/table_game.h"

namespace cardvale {
namespace {

using testing::cards;

// A player's hand of the given cards at shoe positions 1, 2, ...; ranks 14 may be given directly.
GameState handOf(const std::vector<ShoeCard>& held) {
  GameState state;
  loadTables(state);
  // Cards go to positions from 1 because 0 in a slot means empty. Callers pass at most eight
  // cards, one for each slot.
  for (std::size_t i = 0; i < held.size(); ++i) {
    state.shoe.cards[i + 1] = held[i];
    state.hands[kPlayer].slots[i + 1] = static_cast<float>(i + 1);
  }
  return state;
}

std::vector<float> ranksHeld(const GameState& state) {
  std::vector<float> ranks;
  const HandCards& player = state.hands[kPlayer];
  // The slot bound is tested before the slot is read, so a full hand of eight ends the loop
  // cleanly.
  for (std::size_t slot = 1; slot <= kSlots && player.slots[slot] > 0; ++slot) {
    ranks.push_back(
        state.shoe.cards[static_cast<std::size_t>(wholeIndex(player.slots[slot]))].rank);
  }
  return ranks;
}

TEST(HandEvaluation, TotalsAndAceLowering) {
  struct Case {
    const char* held;
    bool firstAceLowered;  // as the deal's two-aces correction leaves it
    float totalBefore;
    float totalAfter;  // after adjustAces
    std::vector<float> ranksAfter;
  };
  // Aces are lowered from the left and only until the total is 21 or less. "AS AH" goes from 22 to
  // 12 with the second ace still at eleven, while "AS AH 9C AD" needs all three lowered, from 42
  // to 12. Without an ace 22 stays 22.
  const Case cases[] = {
      {"", false, 0, 0, {}},
      {"AS AH", false, 22, 12, {14, 1}},
      {"AS AH AD", true, 23, 13, {14, 14, 1}},
      {"AS 6H", false, 17, 17, {1, 6}},
      {"AS 6H TC", false, 27, 17, {14, 6, 10}},
      {"TC 6H AS", false, 27, 17, {10, 6, 14}},
      {"KC QH 2S", false, 22, 22, {13, 12, 2}},
      {"AS AH 9C AD", false, 42, 12, {14, 14, 9, 14}},
      {"2C 2D 2H 2S 2C 2D AH AS", false, 34, 14, {2, 2, 2, 2, 2, 2, 14, 14}},
  };
  for (const Case& c : cases) {
    GameState state = handOf(cards(c.held));
    if (c.firstAceLowered) state.shoe.cards[1].rank = 14;
    handTotal(state, kPlayer);
    EXPECT_EQ(state.totals[kPlayer], c.totalBefore) << c.held;
    // No second handTotal follows, so adjustAces must bring the stored total up to date itself.
    adjustAces(state, kPlayer);
    EXPECT_EQ(state.totals[kPlayer], c.totalAfter) << c.held;
    EXPECT_EQ(ranksHeld(state), c.ranksAfter) << c.held;
  }
}

TEST(HandEvaluation, LowerAceChangesOnlyAnAceCountingEleven) {
  GameState state = handOf(cards("AS KH"));
  lowerAce(state, kPlayer, 2);
  lowerAce(state, kPlayer, 3);  // empty slot
  EXPECT_EQ(ranksHeld(state), (std::vector<float>{1, 13}));
  lowerAce(state, kPlayer, 1);
  lowerAce(state, kPlayer, 1);  // already an ace counting 1
  EXPECT_EQ(ranksHeld(state), (std::vector<float>{14, 13}));
  // An empty slot holds 0, so a lowering that did not check for this could write to the card at
  // position 0.
  EXPECT_EQ(state.shoe.cards[0].rank, 0) << "position 0 stays no card";
}

TEST(HandEvaluation, BlackjackIsTwentyOneWithTwoCards) {
  struct Case {
    const char* held;
    bool flag;
  };
  // Three cards that reach 21 are no blackjack, even by way of a lowered ace: 11 + 9 + 11 = 31
  // becomes 21.
  const Case cases[] = {
      {"AS KH", true},  {"TD AC", true},     {"7S 7H 7D", false},
      {"AS AH", false}, {"AS 9H AC", false}, {"KS QH", false},
  };
  for (const Case& c : cases) {
    GameState state = handOf(cards(c.held));
    state.blackjack[kPlayer] = !c.flag;  // the flag is set afresh either way
    handTotal(state, kPlayer);
    adjustAces(state, kPlayer);
    setBlackjackFlag(state, kPlayer);
    EXPECT_EQ(state.blackjack[kPlayer], c.flag) << c.held;
  }
}

TEST(HandEvaluation, RoutinesMarkTheirSteps) {
  GameState state = handOf(cards("AS AH"));
  handTotal(state, kPlayer);
  EXPECT_EQ(currentStep, 3500);
  lowerAce(state, kPlayer, 1);
  EXPECT_EQ(currentStep, 3400);
}

TEST(HandEvaluation, AHandOutsideTheTableIsARunError) {
  GameState state = handOf(cards("AS"));
  try {
    handTotal(state, static_cast<Hand>(3));
    // Without this line, a call that returned normally would let the test pass.
    FAIL() << "no run error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, kBadIndex);
  }
}

}  // namespace
}  // namespace cardvale
