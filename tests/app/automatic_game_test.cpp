// Whole automatic games through the headless console: the strategy plays until it walks away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/number_forms.h"
#include "support/headless_game.h"
#include "support/screen_rows.h"

namespace cardvale {
namespace {

using testing::rowTrimmed;

class AutomaticGameTest : public HeadlessGameTest {
 protected:
  AutomaticGameTest() : HeadlessGameTest(std::make_unique<SeededRandom>(20031221)) {}

  void SetUp() override {
    HeadlessGameTest::SetUp();
    shipScoreFile();
  }
  // Answers the opening questions for an automatic game with a new strategy.
  void enterStrategy(const std::string& maxHands, const std::string& walkAway,
                     const std::string& standAt) {
    platform.typeLine("");
    platform.typeLine("Ann");
    platform.typeLine("100");
    platform.typeLine("5");
    platform.typeLine("2");
    platform.typeLine("n");
    platform.typeLine(maxHands);
    platform.typeLine(walkAway);
    for (int v = 2; v <= 11; ++v) platform.typeLine(standAt);
    platform.typeLine("bold");
  }
};

TEST_F(AutomaticGameTest, CountsAddUpToTheHandsAndChipsFollowFromThem) {
  enterStrategy("2000", "100000", "17");
  EXPECT_EQ(play(), -1);  // waiting at the summary
  const GameState& state = game.state;
  EXPECT_EQ(state.playerName, "Ann [Auto bold.KST] (2003)");
  EXPECT_EQ(state.pauseSeconds, 0);
  // No pause was waited for: the clock never moved.
  EXPECT_EQ(platform.timeSlept(), 0);

  float hands = 0;
  for (HandOutcome outcome : kHandOutcomes) hands += state.outcomeCounts[outcome];
  EXPECT_EQ(hands, state.handNumber);
  // The automatic player never doubles and the stake stays at 5 while the chips allow it.
  const auto& c = state.outcomeCounts;
  float expected = 100 + 7.5f * c[PlayerBlackjack] + 5 * (c[WinDealerNotBust] + c[WinDealerBust]) -
                   5 * (c[LosePlayerBust] + c[LoseNotBust] + c[LoseDealerBlackjack]);
  EXPECT_EQ(state.chips, expected);
  // It stopped at the maximum of hands, or earlier when the chips ran out.
  EXPECT_TRUE(state.handNumber == 2000 || state.chips < 5) << state.handNumber;

  // The summary shows the same counts, right-aligned in columns 40 to 44.
  for (HandOutcome outcome : kHandOutcomes) {
    EXPECT_EQ(testing::rowText(console.screen(), 7 + static_cast<int>(outcome)).substr(39, 5),
              formatUsing("#,###", c[outcome]));
  }
  EXPECT_TRUE(std::filesystem::exists("BOLD.KST"));
}

TEST_F(AutomaticGameTest, PlaysTheChosenHandsWithoutPausingAndSavesTheStrategy) {
  enterStrategy("3", "1000", "17");
  EXPECT_EQ(play(), -1);
  const GameState& state = game.state;
  EXPECT_EQ(state.handNumber, 3);
  EXPECT_EQ(state.playing, 0);
  EXPECT_EQ(state.pauseSeconds, 0);
  EXPECT_EQ(platform.timeSlept(), 0);
  EXPECT_EQ(state.playerName.rfind("Ann [Auto bold.KST]", 0), 0u) << state.playerName;
  float hands = 0;
  for (HandOutcome outcome : kHandOutcomes) hands += state.outcomeCounts[outcome];
  EXPECT_EQ(hands, 3);
  EXPECT_EQ(readFile("BOLD.KST").substr(0, 48), "Cardvale v 1.08 strategy file created by Ann on ");
}

TEST_F(AutomaticGameTest, WalksAwayAfterTheThirdHandForTwoAndAHalf) {
  enterStrategy("2.5", "100000", "12");
  EXPECT_EQ(play(), -1);
  EXPECT_EQ(game.state.handNumber, 3);
  EXPECT_EQ(rowTrimmed(console.screen(), 1), " End of the game - cash in your chips!");
}

TEST_F(AutomaticGameTest, WalksAwayOnceTheChipsReachTheLevel) {
  enterStrategy("9999", "100", "15");
  EXPECT_EQ(play(), -1);
  // A level equal to the chips brought ends the game after the first hand that ends there.
  EXPECT_GE(game.state.chips, 100);
  EXPECT_LT(game.state.handNumber, 9999);
}

}  // namespace
}  // namespace cardvale
