// A thousand automatic games in a row against one score file, each with its own chips, stake and
// strategy: every game ends normally, the file stays valid, and its totals are exactly the games'
// results added up the way the game adds them, through the file's seven digits after each game.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/run_game.h"
#include "core/line_parsing.h"
#include "core/number_forms.h"
#include "platform/headless_platform.h"
#include "records/records_fixture.h"
#include "records/score_file.h"
#include "support/screen_rows.h"
#include "support/script_end.h"
#include "support/shipped_score_file.h"

namespace cardvale {
namespace {

class SoakTest : public InTempDirectory {};

// Presses Enter whenever the game waits with nothing typed, a few times: the closing screens'
// answers cannot be typed ahead, since the automatic player's key polls would take them.
class EnterWhenAsked : public HeadlessPlatform {
 public:
  void waitForKey() override {
    if (keysWaiting() == 0 && entersLeft_ > 0) {
      --entersLeft_;
      typeLine("");
    }
    HeadlessPlatform::waitForKey();
  }

 private:
  int entersLeft_ = 4;
};

std::string text(float value) {
  return formatNumber(value, 7);
}

TEST_F(SoakTest, AThousandAutomaticGamesAreAllCountedToTheLastPenny) {
  testing::shipScoreFile();
  ScoreBoard start;
  loadScoreBoard(start);
  float gamesPlayed = start.gamesPlayed;
  float playersNet = start.playersNet;

  std::mt19937 random(20031221);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // Halves of the whole numbers drawn: pounds and half pounds.
  auto halves = [&](int low, int high) { return static_cast<float>(between(low, high)) / 2.0f; };
  float hands = 0;
  for (int n = 1; n <= 1000; ++n) {
    SCOPED_TRACE("game " + std::to_string(n));
    EnterWhenAsked platform;
    Console console(platform);
    SeededRandom cards(random());
    Game game(console, cards);
    // Chips in pounds and half pounds and a strategy of up to 200 hands. The stake is 5: a higher
    // one that the chips stop covering makes the game ask the player for a new one.
    const float chips = halves(40, 2000);
    const float stake = 5;
    platform.typeLine("");
    platform.typeLine("Player " + std::to_string(n));
    platform.typeLine(text(chips));
    platform.typeLine(text(stake));
    platform.typeLine("2");
    platform.typeLine("n");
    platform.typeLine(std::to_string(between(1, 200)));
    platform.typeLine(text(chips + halves(0, 2000)));
    for (int v = 2; v <= 11; ++v) platform.typeLine(text(halves(24, 42)));
    platform.typeLine("soak");

    ExitStatus status = ExitStatus::Failed;
    if (!testing::runsToEnd([&] { status = runGame(game); })) {
      std::string rows;
      for (int row = 1; row <= 25; ++row) rows += testing::rowText(console.screen(), row) + "\n";
      FAIL() << "the game waited for more than its answers:\n" << rows;
    }
    ASSERT_EQ(status, ExitStatus::Normal) << "the error screen ended the game";
    ASSERT_EQ(game.state.startChips, chips);
    hands += game.state.handNumber;

    gamesPlayed = gamesPlayed + 1;
    playersNet = lineNumber(text((game.state.chips + playersNet) - game.state.startChips));
    ScoreBoard board;
    ASSERT_NO_THROW(loadScoreBoard(board));
    ASSERT_EQ(board.gamesPlayed, gamesPlayed);
    ASSERT_EQ(board.playersNet, playersNet);
    for (std::size_t k = 2; k <= 20; ++k) {
      ASSERT_GE(board.entries[k - 1].score, board.entries[k].score);
    }
  }
  EXPECT_EQ(gamesPlayed, start.gamesPlayed + 1000);
  RecordProperty("hands_played", std::to_string(hands));
  EXPECT_EQ(listing(), (std::set<std::string>{"CARDVALE.HST", "SOAK.KST"}));
}

}  // namespace
}  // namespace cardvale
