/*
 * Reduces the results of many games to the numbers the report and the drawing show. summarize goes
 * over one run's games once for counts and shares, then takes means, margins and quartiles from
 * the values it collected. compareRuns pairs two runs game by game. Both lean on perHand, which
 * treats the result per hand as a ratio of sums and gives each game a part from which meanOf finds
 * the margin. The histogram takes its bin width from roundStep. No state is kept between calls.
 */
#include "lab/lab_statistics.h"

#include <algorithm>
#include <cmath>

#include "engine/stake_rules.h"

namespace cardvale {

namespace {

// The normal quantile of a two-sided 95% interval.
constexpr double kZ95 = 1.959963984540054;

// The margin of a mean of n values whose squared deviations from it add up to squares.
double marginOf(double squares, double n) {
  // One value shows no spread, and n - 1 would be a zero divisor.
  if (n < 2) return 0;
  // The sample variance divided by n is the variance of the mean. For the values 1 and 3, squares
  // is 2, so the root is 1 and the margin 1.96.
  return kZ95 * std::sqrt(squares / (n - 1) / n);
}

Estimate meanOf(const std::vector<double>& values) {
  const auto n = static_cast<double>(values.size());
  if (n == 0) return {};
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / n;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return Estimate{mean, marginOf(squares, n)};
}

double resultOf(const GameResult& game, double chipsBrought) {
  return static_cast<double>(game.finalChips) - chipsBrought;
}

// The result per hand of all games together (a ratio of two sums), and each game's part in its
// error: its result less what the ratio gives for its hands, over the mean hands of a game.
struct Ratio {
  double value = 0;
  std::vector<double> parts;
};

Ratio perHand(const std::vector<GameResult>& games, double chipsBrought) {
  Ratio ratio;
  double results = 0;
  double hands = 0;
  for (const GameResult& game : games) {
    results += resultOf(game, chipsBrought);
    hands += game.hands;
  }
  if (hands == 0) return ratio;
  ratio.value = results / hands;
  const double meanHands = hands / static_cast<double>(games.size());
  ratio.parts.reserve(games.size());
  for (const GameResult& game : games) {
    // Results of +10 in 10 hands and -4 in 20 give a ratio of 0.2 and 15 mean hands, so the parts
    // are 8/15 and -8/15. Parts add up to zero but for rounding, so callers use only their margin.
    ratio.parts.push_back((resultOf(game, chipsBrought) - ratio.value * game.hands) / meanHands);
  }
  return ratio;
}

// Needs ascending values and interpolates between neighbours: for 10, 20, 30, 40 and p 0.25, at is
// 0.75 and the answer 17.5.
double quantile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const double at = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

}  // namespace

Summary summarize(const std::vector<GameResult>& games, const GameState& start) {
  Summary summary;
  const double brought = start.startChips;
  summary.games = static_cast<double>(games.size());
  if (games.empty()) return summary;
  std::vector<double> results;
  std::vector<double> finals;
  results.reserve(games.size());
  finals.reserve(games.size());
  for (const GameResult& game : games) {
    summary.hands += game.hands;
    results.push_back(resultOf(game, brought));
    finals.push_back(game.finalChips);
    // The three tests are independent, so one game may count in several shares. They are plain
    // counts until the division after the loop.
    if (game.finalChips < kMinimumStake) summary.shareBelowMinimum += 1;
    if (game.finalChips >= start.strategy.walkAwayLevel) summary.shareAtWalkAway += 1;
    if (game.hands >= start.strategy.maxHands) summary.shareAtMaxHands += 1;
    for (std::size_t code = 1; code < game.outcomes.size(); ++code) {
      summary.outcomes[code] += game.outcomes[code];
    }
  }
  summary.shareBelowMinimum /= summary.games;
  summary.shareAtWalkAway /= summary.games;
  summary.shareAtMaxHands /= summary.games;
  summary.resultPerGame = meanOf(results);
  const Ratio ratio = perHand(games, brought);
  summary.resultPerHand = Estimate{ratio.value, meanOf(ratio.parts).margin};
  // quantile needs this order, and so do front and back for the lowest and highest.
  std::sort(finals.begin(), finals.end());
  summary.finalChipsQuartiles = {quantile(finals, 0.25), quantile(finals, 0.5),
                                 quantile(finals, 0.75)};
  summary.lowestFinalChips = finals.front();
  summary.highestFinalChips = finals.back();
  return summary;
}

Difference compareRuns(const std::vector<GameResult>& a, const std::vector<GameResult>& b,
                       double chipsBrought) {
  Difference difference;
  const std::size_t n = std::min(a.size(), b.size());
  if (n == 0) return difference;
  // The chips brought cancel out of every difference.
  std::vector<double> perGame(n);
  for (std::size_t i = 0; i < n; ++i) perGame[i] = a[i].finalChips - b[i].finalChips;
  difference.perGame = meanOf(perGame);
  const Ratio ra = perHand(a, chipsBrought);
  const Ratio rb = perHand(b, chipsBrought);
  std::vector<double> parts(n);
  for (std::size_t i = 0; i < n; ++i) parts[i] = ra.parts[i] - rb.parts[i];
  difference.perHand = Estimate{ra.value - rb.value, meanOf(parts).margin};
  return difference;
}

double roundStep(double span, int parts) {
  if (!(span > 0)) return 1;
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    // The first factor that reaches raw is taken, so the width never needs more than parts steps:
    // a span of 130 in 24 parts gives raw 5.42 and a step of 10.
    if (factor * power >= raw) return factor * power;
  }
  // Mathematically raw is below 10 times power, so this only catches rounding in log10 or pow.
  return 10 * power;
}

Histogram finalChipsHistogram(const std::vector<const std::vector<GameResult>*>& runs,
                              std::size_t run, int bins) {
  // Starting both ends at 0 keeps zero inside the range, while negative chips push low further
  // down.
  double low = 0;
  double high = 0;
  for (const auto* games : runs) {
    for (const GameResult& game : *games) {
      low = std::min(low, static_cast<double>(game.finalChips));
      high = std::max(high, static_cast<double>(game.finalChips));
    }
  }
  Histogram histogram;
  histogram.width = roundStep(high - low, bins);
  histogram.low = std::floor(low / histogram.width) * histogram.width;
  const auto count =
      static_cast<std::size_t>(std::floor((high - histogram.low) / histogram.width)) + 1;
  histogram.counts.assign(count, 0);
  for (const GameResult& game : *runs[run]) {
    auto bin = static_cast<std::size_t>(
        std::floor((static_cast<double>(game.finalChips) - histogram.low) / histogram.width));
    // Clamping keeps a value at the top edge inside the last bin if the division rounds up.
    histogram.counts[std::min(bin, count - 1)] += 1;
  }
  return histogram;
}

}  // namespace cardvale
