// The lab's games against the game program's automatic games on the headless console.
#include "lab/lab_game.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/run_game.h"
#include "engine/shoe.h"
#include "game_signature.h"
#include "lab/lab_platform.h"
#include "lab/lab_run.h"
#include "lab_fixture.h"
#include "platform/headless_platform.h"
#include "support/script_end.h"
#include "support/shipped_score_file.h"

namespace cardvale {
namespace {

// What a hand left: its outcome, the chips, the stake and the cards dealt from the shoe.
struct HandRecord {
  HandOutcome outcome;
  float chips;
  float stake;
  float cardsDealt;
  bool operator==(const HandRecord&) const = default;
};

HandRecord recordOf(const GameState& state) {
  return HandRecord{state.outcome, state.chips, state.stake, state.shoe.cardsDealt};
}

struct Case {
  std::uint64_t runSeed;
  std::uint64_t game;
  float chips;
  float stake;
  float walkAway;
  float maxHands;
  std::array<float, 10> standAt;
};

const Case kCases[] = {
    {1, 1, 100, 5, 200, 100, {13, 13, 13, 13, 13, 17, 17, 17, 17, 17}},
    {1, 2, 100, 5, 200, 100, {13, 13, 13, 13, 13, 17, 17, 17, 17, 17}},
    {77, 4096, 20, 5, 40, 300, {12, 12, 12, 13, 14, 15, 16, 17, 18, 21}},
    {4294967295, 9, 1000, 25, 1200, 60, {16, 16, 16, 16, 16, 16, 16, 16, 16, 16}},
    {20031221, 3, 250, 10, 251, 9999, {21, 20, 19, 18, 17, 16, 15, 14, 13, 12}},
};

class LabGameTest : public LabTest {
 protected:
  // The game program's answers: Enter after the rules, the opening questions, mode 2, loading
  // the strategy file TRY.KST, and Enter after it is loaded.
  static void answerOpening(HeadlessPlatform& platform, const Case& c) {
    platform.typeLine("");
    platform.typeLine("Ann");
    platform.typeLine(std::to_string(c.chips));
    platform.typeLine(std::to_string(c.stake));
    platform.typeLine("2");
    platform.typeLine("y");
    platform.typeLine("TRY");
    platform.typeLine("");
  }
};

TEST_F(LabGameTest, EachGameIsTheGameProgramsAutomaticGameHandForHand) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "run seed " << c.runSeed << ", game " << c.game);
    writeStrategy("TRY.KST", c.walkAway, c.maxHands, c.standAt);
    const std::uint64_t seed = gameSeed(c.runSeed, c.game);

    // The game program's automatic game, hand by hand, in the order its main flow plays them.
    std::vector<HandRecord> program;
    {
      HeadlessPlatform platform;
      answerOpening(platform, c);
      Console console(platform);
      SeededRandom random(seed);
      Game game(console, random);
      startUp(game);
      askOpeningQuestions(game);
      game.state.playing = true;
      shuffleShoe(game);
      while (game.state.playing) {
        playHand(game);
        program.push_back(recordOf(game.state));
      }
    }
    // And where the whole game, from the title to its summary, ended.
    std::uint32_t programSignature = 0;
    {
      testing::shipScoreFile();
      HeadlessPlatform platform;
      answerOpening(platform, c);
      Console console(platform);
      SeededRandom random(seed);
      Game game(console, random);
      EXPECT_FALSE(testing::runsToEnd([&] { runGame(game); }));  // waits at the summary
      programSignature = bench::gameSignature(game.state);
      std::filesystem::remove("CARDVALE.HST");
    }

    std::vector<HandRecord> lab;
    GameState last;
    const GameState start =
        labStartState(strategyOf(c.walkAway, c.maxHands, c.standAt, "TRY.KST"), c.chips, c.stake);
    const GameResult result = playLabGame(start, seed, [&](const GameState& state) {
      lab.push_back(recordOf(state));
      last = state;
    });
    ASSERT_EQ(lab.size(), program.size());
    for (std::size_t hand = 0; hand < lab.size(); ++hand) {
      ASSERT_EQ(lab[hand], program[hand]) << "hand " << hand + 1;
    }
    EXPECT_EQ(bench::gameSignature(last), programSignature);
    EXPECT_EQ(result.hands, static_cast<float>(program.size()));
    EXPECT_EQ(result.finalChips, program.back().chips);
  }
}

TEST_F(LabGameTest, ShufflesEveryGameOfARunAfresh) {
  // Games of a run differ from one another and from the games of the next run's seed.
  const GameState start = labStartState(strategyOf(200, 100, kBasic, "B.KST"), 100, 5);
  std::vector<float> firstCards;
  for (std::uint64_t runSeed : {5U, 6U}) {
    for (std::uint64_t k = 1; k <= 3; ++k) {
      float cards = 0;
      playLabGame(start, gameSeed(runSeed, k),
                  [&](const GameState& state) { cards += state.shoe.cardsDealt; });
      firstCards.push_back(cards);
    }
  }
  for (std::size_t i = 0; i < firstCards.size(); ++i) {
    for (std::size_t j = i + 1; j < firstCards.size(); ++j) {
      EXPECT_NE(firstCards[i], firstCards[j]) << i << " and " << j;
    }
  }
}

TEST_F(LabGameTest, ResultsDoNotDependOnTheNumberOfThreads) {
  const GameState start = labStartState(strategyOf(150, 200, kBasic, "B.KST"), 100, 10);
  RunRequest request;
  request.seed = 3;
  request.games = 500;
  request.samples = 3;
  request.jobs = 1;
  const StrategyRun one = runStrategy(start, request);
  request.jobs = 7;
  const StrategyRun seven = runStrategy(start, request);
  ASSERT_EQ(one.games.size(), seven.games.size());
  for (std::size_t k = 0; k < one.games.size(); ++k) {
    EXPECT_EQ(one.games[k].hands, seven.games[k].hands) << k;
    EXPECT_EQ(one.games[k].finalChips, seven.games[k].finalChips) << k;
    EXPECT_EQ(one.games[k].maxChips, seven.games[k].maxChips) << k;
    EXPECT_EQ(one.games[k].outcomes, seven.games[k].outcomes) << k;
  }
  EXPECT_EQ(one.sampleChips, seven.sampleChips);
  ASSERT_EQ(one.sampleChips.size(), 3u);
  // A sample holds the chips brought and the chips after every hand of its game.
  EXPECT_EQ(one.sampleChips[0].size(), one.games[0].hands + 1);
  EXPECT_EQ(one.sampleChips[0].front(), 100);
  EXPECT_EQ(one.sampleChips[0].back(), one.games[0].finalChips);
}

TEST_F(LabGameTest, AnswersTheStakeThatTheChipsForceDownWithTheHighestAllowed) {
  struct StakeCase {
    float chips;
    float answer;
  };
  const StakeCase cases[] = {{22.5f, 20}, {7.5f, 5}, {12, 10}, {100, 25}, {130, 35}, {300, 50}};
  for (const StakeCase& c : cases) EXPECT_EQ(forcedStakeAnswer(c.chips), c.answer) << c.chips;

  // £20 of chips at £25 a hand: after a lost first hand the stake must come down, and the game
  // goes on at the stake answered.
  const GameState start = labStartState(strategyOf(1000, 30, kBasic, "B.KST"), 20, 25);
  int forced = 0;
  for (std::uint64_t k = 1; k <= 40; ++k) {
    float stakeBefore = start.stake;
    playLabGame(start, gameSeed(11, k), [&](const GameState& state) {
      if (state.playing && state.stake != stakeBefore) {
        ++forced;
        EXPECT_EQ(state.stake, forcedStakeAnswer(state.chips));
      }
      stakeBefore = state.stake;
    });
  }
  EXPECT_GT(forced, 0);
}

}  // namespace
}  // namespace cardvale
