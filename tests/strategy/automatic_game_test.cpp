// A whole automatic game, from the opening questions to the end-of-game screen.
#include <gtest/gtest.h>

#include <string>

#include "app/run_game.h"
#include "strategy/strategy_fixture.h"

namespace cardvale {
namespace {

class AutomaticGameTest : public StrategyTest {};

TEST_F(AutomaticGameTest, PlaysTheChosenHandsWithoutPausingAndWalksAway) {
  // Loading the score board raises an error when its file is missing, so the temporary directory
  // gets the shipped one first.
  writeFile("CARDVALE.HST", readFile(std::string(CARDVALE_SOURCE_DIR) + "/data/CARDVALE.HST"));
  game.state = GameState{};
  platform.typeLine("");  // after the rules
  for (const char* answer : {"Ann", "200", "10", "2", "n", "3", "1000"}) platform.typeLine(answer);
  // One stand-at total for each dealer value from 2 to 11, the ace counting as 11.
  for (int value = 2; value <= 11; ++value) platform.typeLine("17");
  platform.typeLine("bold");
  EXPECT_FALSE(runsToEnd([&] { runGame(game); }));

  const GameState& state = game.state;
  EXPECT_EQ(state.handNumber, 3);
  EXPECT_EQ(state.playing, 0);
  EXPECT_EQ(state.pauseSeconds, 0);
  EXPECT_EQ(platform.timeSlept(), 0);
  // Searching backwards from position 0 can match only at the start, which makes this a test of
  // the prefix.
  EXPECT_EQ(state.playerName.rfind("Ann [Auto bold.KST]", 0), 0u) << state.playerName;
  float hands = 0;
  for (HandOutcome outcome : kHandOutcomes) hands += state.outcomeCounts[outcome];
  EXPECT_EQ(hands, 3);
  // The 48 characters stop just before the date, so the check holds on any day.
  EXPECT_EQ(readFile("BOLD.KST").substr(0, 48), "Cardvale v 1.08 strategy file created by Ann on ");
}

}  // namespace
}  // namespace cardvale
