// The lab's figures against a simulation of the same rules written here from the rules alone,
// with a shoe, a shuffle and a generator of its own: the two must agree within their margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "lab/lab_game.h"
#include "lab/lab_run.h"
#include "lab/lab_statistics.h"
#include "lab_fixture.h"

namespace cardvale {
namespace {

struct Rules {
  float blackjackPays = 1.5f;  // times the stake
};

// One automatic game by the rules: four packs, reshuffled when more than 188 cards are dealt
// after a hand; the dealer one card, the player two; the player draws below the stand-at total
// for the dealer's card (at most eight cards); the dealer draws to 17 unless the player is bust
// or has a blackjack; a £5 stake; the game ends below £5, after the most hands or at the
// walk-away level.
class Simulation {
 public:
  Simulation(std::uint64_t seed, const Rules& rules) : random_(seed), rules_(rules) { shuffle(); }

  GameResult play(float chips, const Strategy& strategy) {
    GameResult result;
    const float stake = 5;
    for (;;) {
      result.hands += 1;
      std::vector<int> dealer{deal()};
      std::vector<int> player{deal(), deal()};
      const int up = std::min(dealer[0], 10) == 1 ? 11 : std::min(dealer[0], 10);
      while (player.size() < 8 &&
             static_cast<float>(total(player)) < strategy.standAt[static_cast<std::size_t>(up)]) {
        player.push_back(deal());
      }
      const bool playerBlackjack = player.size() == 2 && total(player) == 21;
      const bool playerBust = total(player) > 21;
      if (!playerBust && !playerBlackjack) {
        while (dealer.size() < 8 && total(dealer) < 17) dealer.push_back(deal());
      }
      const bool dealerBlackjack = dealer.size() == 2 && total(dealer) == 21;
      const int p = total(player);
      const int d = total(dealer);
      int outcome = 0;
      if (playerBlackjack) {
        outcome = 1, chips += rules_.blackjackPays * stake;
      } else if (playerBust) {
        outcome = 5, chips -= stake;
      } else if (d > 21) {
        outcome = 3, chips += stake;
      } else if (dealerBlackjack) {
        outcome = 7, chips -= stake;
      } else if (p == d) {
        outcome = 4;
      } else if (p > d) {
        outcome = 2, chips += stake;
      } else {
        outcome = 6, chips -= stake;
      }
      result.outcomes[static_cast<std::size_t>(outcome)] += 1;
      if (dealt_ > 188) shuffle();
      const bool walk = result.hands >= strategy.maxHands || chips >= strategy.walkAwayLevel;
      if (walk || chips < 5) break;
    }
    result.finalChips = chips;
    return result;
  }

 private:
  // Aces count 11 until the total would pass 21.
  static int total(const std::vector<int>& ranks) {
    int sum = 0;
    int aces = 0;
    for (int rank : ranks) {
      sum += rank == 1 ? 11 : std::min(rank, 10);
      aces += rank == 1 ? 1 : 0;
    }
    while (sum > 21 && aces > 0) sum -= 10, --aces;
    return sum;
  }
  int deal() { return shoe_[dealt_++]; }
  void shuffle() {
    shoe_.clear();
    for (int pack = 0; pack < 16; ++pack) {
      for (int rank = 1; rank <= 13; ++rank) shoe_.push_back(rank);
    }
    std::shuffle(shoe_.begin(), shoe_.end(), random_);
    dealt_ = 0;
  }

  std::mt19937_64 random_;
  Rules rules_;
  std::vector<int> shoe_;
  std::size_t dealt_ = 0;
};

std::vector<GameResult> simulate(int games, const Strategy& strategy, const Rules& rules) {
  Simulation simulation(20260102, rules);
  std::vector<GameResult> results;
  results.reserve(static_cast<std::size_t>(games));
  for (int g = 0; g < games; ++g) results.push_back(simulation.play(100, strategy));
  return results;
}

class IndependentSimulationTest : public LabTest {
 protected:
  static constexpr int kGames = 20000;
  const Strategy strategy = strategyOf(200, 100, kBasic, "BASIC.KST");
  const GameState start = labStartState(strategy, 100, 5);

  Summary labSummary() const {
    RunRequest request;
    request.seed = 1;
    request.games = kGames;
    request.jobs = machineCores();
    return summarize(runStrategy(start, request).games, start);
  }
  // Whether two estimates agree within the margin of their difference.
  static bool agree(const Estimate& a, const Estimate& b) {
    return std::fabs(a.mean - b.mean) <= std::hypot(a.margin, b.margin);
  }
};

TEST_F(IndependentSimulationTest, TheLabAgreesWithinItsMarginWithASimulationOfTheSameRules) {
  const Summary lab = labSummary();
  const Summary simulation = summarize(simulate(kGames, strategy, Rules{}), start);
  // Margins this narrow tell a rule apart: a blackjack paid 1 to 1 moves the result per hand
  // by about £0.12.
  EXPECT_LT(lab.resultPerHand.margin, 0.02);
  EXPECT_TRUE(agree(lab.resultPerHand, simulation.resultPerHand))
      << lab.resultPerHand.mean << " ± " << lab.resultPerHand.margin << " against "
      << simulation.resultPerHand.mean << " ± " << simulation.resultPerHand.margin;
  EXPECT_TRUE(agree(lab.resultPerGame, simulation.resultPerGame))
      << lab.resultPerGame.mean << " against " << simulation.resultPerGame.mean;
  // Each outcome's share of the hands, within four binomial margins at the share seen.
  for (std::size_t code = 1; code <= 7; ++code) {
    const double a = lab.outcomes[code] / lab.hands;
    const double b = simulation.outcomes[code] / simulation.hands;
    const double margin = 4 * std::sqrt(a * (1 - a) / lab.hands + b * (1 - b) / simulation.hands);
    EXPECT_NEAR(a, b, margin) << "outcome " << code;
  }
}

TEST_F(IndependentSimulationTest, TheComparisonTellsAChangedRuleApart) {
  // The same simulation with a blackjack paid at evens disagrees with the lab: the agreement
  // above is not one that any result would meet.
  const Summary lab = labSummary();
  const Summary evens = summarize(simulate(kGames, strategy, Rules{1}), start);
  EXPECT_FALSE(agree(lab.resultPerHand, evens.resultPerHand))
      << lab.resultPerHand.mean << " against " << evens.resultPerHand.mean;
}

TEST(LabStatisticsTest, MarginsAreThoseOfTheMeansOfTheGames) {
  // Results -10, 0, 10, 20 over 2, 4, 6, 8 hands, from £100.
  std::vector<GameResult> games(4);
  const float results[] = {-10, 0, 10, 20};
  const float hands[] = {2, 4, 6, 8};
  for (std::size_t i = 0; i < 4; ++i) {
    games[i].finalChips = 100 + results[i];
    games[i].hands = hands[i];
  }
  GameState start;
  start.startChips = 100;
  start.strategy.walkAwayLevel = 120;
  start.strategy.maxHands = 8;
  const Summary s = summarize(games, start);
  const double mean = (-10 + 0 + 10 + 20) / 4.0;
  const double sd = std::sqrt(((-15) * (-15) + 5 * 5 + 5 * 5 + 15 * 15) / 3.0);
  EXPECT_DOUBLE_EQ(s.resultPerGame.mean, mean);
  EXPECT_NEAR(s.resultPerGame.margin, 1.96 * sd / 2, 1e-3);
  EXPECT_DOUBLE_EQ(s.resultPerHand.mean, 20.0 / 20.0);
  EXPECT_DOUBLE_EQ(s.hands, 20);
  EXPECT_DOUBLE_EQ(s.shareAtWalkAway, 0.25);
  EXPECT_DOUBLE_EQ(s.shareAtMaxHands, 0.25);
  EXPECT_DOUBLE_EQ(s.finalChipsQuartiles[1], 105);
  // A game compared with itself differs by nothing.
  const Difference none = compareRuns(games, games, 100);
  EXPECT_EQ(none.perHand.mean, 0);
  EXPECT_EQ(none.perHand.margin, 0);
}

}  // namespace
}  // namespace cardvale
