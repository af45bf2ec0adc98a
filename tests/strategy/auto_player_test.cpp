// The automatic player's keys, on their own and inside the player's turn and between hands.
#include "strategy/auto_player.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/between_hands.h"
#include "engine/hand_evaluation.h"
#include "engine/player_turn.h"
#include "engine/shoe.h"
#include "strategy/strategy_fixture.h"
#include "support/screen_rows.h"

namespace cardvale {
namespace {

constexpr float kAce = 1, kTwo = 2, kFive = 5, kSix = 6, kSeven = 7, kNine = 9, kTen = 10,
                kKing = 13;

class AutoPlayerTest : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    GameState& state = game.state;
    state.mode = PlayMode::Automatic;
    state.stake = 10;
    const float standAt[] = {13, 14, 15, 16.5f, 17, 17, 17, 22, 17, 19};
    for (std::size_t value = 2; value <= 11; ++value) {
      state.strategy.standAt[value] = standAt[value - 2];
    }
    game.autoPlayer = AutoPlayerHooks{decideTurnKey, decideBetweenHandsKey};
  }
  // Puts the cards into the shoe in order of dealing, the dealer's first.
  void stackShoe(std::initializer_list<float> ranks) {
    std::size_t position = 0;
    for (float rank : ranks) game.state.shoe.cards[++position] = ShoeCard{rank, Suit::Clubs};
    game.state.shoe.packs = 4;
    game.state.shoe.cardsDealt = 0;
  }
  // The dealer's first card in position 1 of the shoe, and the player's total as last counted.
  void showDealer(float rank, float playerTotal, bool eightCards) {
    GameState& state = game.state;
    state.shoe.cards[1] = ShoeCard{rank, Suit::Spades};
    state.hands[kDealer].slots[1] = 1;
    state.totals[kPlayer] = playerTotal;
    state.hands[kPlayer].slots[kSlots] = eightCards ? 9 : 0;
  }
  void dealOpeningCards() {
    dealCard(game, kDealer);
    dealCard(game, kPlayer);
    dealCard(game, kPlayer);
    handTotal(game.state, kPlayer);
  }
};

TEST_F(AutoPlayerTest, TurnKeyDrawsBelowTheStandAtTotal) {
  struct Case {
    float dealerRank;
    float total;
    bool eightCards;
    const char* keyRead;
    const char* key;
  };
  const Case cases[] =
      {
          {kKing, 16, false, "", "C"},  // stand at 17 against a ten's value
          {kKing, 17, false, "", " "},  // sticks from the stand-at total up
          {kKing, 20, false, "", " "},
          {kTen, 16, false, " ", "C"},  // a space pressed while it draws is overridden
          {kKing, 16, false, "D", "C"},
          {kKing, 17, false, "D", "D"},  // a key pressed where it would stick is kept
          {kKing, 17, false, "c", "c"},
          {kKing, 17, false, "x", "x"},
          {kKing, 17, false, "\r", "\r"},
          {kAce, 18, false, "", "C"},  // an ace picks the stand-at for 11
          {kAce, 19, false, "", " "},
          {kTwo, 12, false, "", "C"},
          {kTwo, 13, false, "", " "},
          {kFive, 16, false, "", "C"},  // 16.5 stands on 17 or more
          {kFive, 17, false, "", " "},
          {kNine, 21, false, "", "C"},  // a loaded 22 draws on 21
          {kKing, 12, true, "", " "},   // eight cards stick whatever the total
          {kKing, 12, true, "C", "C"},
      };
  for (const Case& c : cases) {
    showDealer(c.dealerRank, c.total, c.eightCards);
    EXPECT_EQ(decideTurnKey(game, c.keyRead), c.key)
        << "dealer rank " << c.dealerRank << ", total " << c.total << ", key " << c.keyRead;
  }
  const std::string extended("\0H", 2);
  showDealer(kKing, 17, false);
  EXPECT_EQ(decideTurnKey(game, extended), extended);
}

TEST_F(AutoPlayerTest, BetweenHandsKeyWalksAway) {
  struct Case {
    float handNumber;
    float maxHands;
    float chips;
    float walkAwayLevel;
    const char* key;
  };
  const Case cases[] = {
      {1, 1, 100, 500, "Q"},  // one hand at most: the game ends after the first
      {1, 2.5f, 100, 500, " "},   {2, 2.5f, 100, 500, " "},
      {3, 2.5f, 100, 500, "Q"},  // 2.5 ends after the third hand
      {1, 10, 200, 200, "Q"},    // walk-away level equal to the chips
      {1, 10, 199.5f, 200, " "},  {4, 10, 250, 200, "Q"},
      {9999, 9999, 10, 200, "Q"},
  };
  for (const Case& c : cases) {
    GameState& state = game.state;
    state.handNumber = c.handNumber;
    state.strategy.maxHands = c.maxHands;
    state.chips = c.chips;
    state.strategy.walkAwayLevel = c.walkAwayLevel;
    EXPECT_EQ(decideBetweenHandsKey(game), c.key)
        << "hand " << c.handNumber << " of " << c.maxHands << ", chips " << c.chips;
  }
}

TEST_F(AutoPlayerTest, KeysDuringTheBetweenHandsStepHaveNoEffect) {
  GameState& state = game.state;
  state.playing = 1;
  state.handNumber = 1;
  state.strategy.maxHands = 5;
  state.strategy.walkAwayLevel = 500;
  state.chips = 100;
  state.stake = 20;
  console.moveCursor(Row{11}, Column{1});
  platform.typeKeys("q");
  betweenHands(game);
  EXPECT_EQ(state.playing, 1);
  EXPECT_EQ(state.lastKey, " ");
  platform.typeKeys("S");
  betweenHands(game);
  EXPECT_EQ(state.stake, 20);
  EXPECT_EQ(platform.keysWaiting(), 0u);
}

TEST_F(AutoPlayerTest, ForcedStakeChangeStillAsksTheUser) {
  GameState& state = game.state;
  state.playing = 1;
  state.handNumber = 1;
  state.strategy.maxHands = 5;
  state.strategy.walkAwayLevel = 500;
  state.chips = 10;
  state.stake = 25;
  console.moveCursor(Row{11}, Column{1});
  platform.typeKeys("x");  // the between-hands poll takes this key and drops it
  platform.typeLine("15");
  platform.typeLine("10");
  ASSERT_TRUE(runsToEnd([&] { betweenHands(game); }));
  EXPECT_EQ(state.stake, 10);
  EXPECT_EQ(state.playing, 1);
  EXPECT_EQ(testing::rowTrimmed(screen(), 13),
            " \x9c"
            "10");
}

TEST_F(AutoPlayerTest, PlayerTurnDrawsToTheStandAtTotal) {
  // Dealer King; player Ace, Five (16), then Ten (26, the ace lowered: 16), then Two (18).
  stackShoe({kKing, kAce, kFive, kTen, kTwo, kNine});
  game.state.chips = 100;
  dealOpeningCards();
  platform.typeKeys(" ");  // a space while the strategy draws takes a card all the same
  playerTurn(game);
  EXPECT_EQ(game.state.totals[kPlayer], 18);
  EXPECT_EQ(game.state.shoe.cardsDealt, 5);
  EXPECT_EQ(game.state.stakeMultiplier, 1);
  EXPECT_EQ(game.state.playerBust, 0);
}

TEST_F(AutoPlayerTest, DPressedWhereTheStrategySticksDoubles) {
  // Dealer King; player Ten, Seven (17): the strategy would stick.
  stackShoe({kKing, kTen, kSeven, kSix});
  game.state.chips = 100;
  dealOpeningCards();
  platform.typeKeys("d");
  playerTurn(game);
  EXPECT_EQ(game.state.stakeMultiplier, 2);
  EXPECT_EQ(game.state.totals[kPlayer], 23);
  EXPECT_EQ(game.state.playerBust, 1);
}

}  // namespace
}  // namespace cardvale
