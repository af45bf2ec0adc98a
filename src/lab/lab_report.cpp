/*
 * Turns the summaries of the runs into the two forms of the report, aligned text for a terminal
 * and JSON for programs. Both take their figures from the same StrategyResults and their verdicts
 * from compareStrategies, so they agree on which strategy did best. Numbers become text through a
 * few small helpers that fix the rounding, the place of the sign and the padding. Nothing is
 * printed here: each report is returned as one string for the caller to write.
 */
#include "lab/lab_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cardvale {

namespace {

// The terminal's histogram: bins of final chips and the longest bar.
constexpr int kTextBins = 10;
constexpr double kTextBarLength = 40;

// The pattern must take exactly one double, so counts and seeds are converted before they come
// here. Text beyond 63 characters would be cut off, not written past the buffer.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Takes a share as a fraction: 0.125 gives "12.5%".
std::string percent(double share) {
  return format("%.1f%%", 100 * share);
}

// The columns a text takes: the pound sign is two bytes and one column.
std::size_t columnsOf(const std::string& text) {
  std::size_t columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
  return columns;
}

// A text already as wide as the column is returned whole, so a long cell pushes its row out of
// line but loses nothing. The test also keeps the unsigned subtraction from wrapping.
std::string padLeft(const std::string& text, std::size_t width) {
  const std::size_t columns = columnsOf(text);
  return columns >= width ? text : std::string(width - columns, ' ') + text;
}

// Two decimals or, for any other value of decimals, three; pounds follows the same rule, so the
// mean and its margin have the same precision.
std::string withMargin(const Estimate& estimate, int decimals) {
  return pounds(estimate.mean, decimals) + " ± " +
         format(decimals == 2 ? "%.2f" : "%.3f", estimate.margin);
}

// Mean and margin are both divided by the stake: a mean of -0.03 with a margin of 0.01 at a stake
// of 5 gives "-0.60% ± 0.20%". The sign is shown for gains as well. The stake must not be zero.
std::string shareWithMargin(const Estimate& estimate, float stake) {
  return format("%+.2f%%", 100 * estimate.mean / stake) + " ± " +
         format("%.2f%%", 100 * estimate.margin / stake);
}

// Quotes the text, with a backslash put before each quote and backslash. Bytes from 0x80 up are
// copied as they are, so UTF-8 names keep their form; the cast to unsigned char stops them from
// counting as control characters where char is signed.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += format("\\u%04.0f", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string jsonNumber(double value) {
  // JSON has no way to write infinity or a NaN, so either becomes null and the document can still
  // be parsed.
  if (!std::isfinite(value)) return "null";
  // Ten significant digits are enough for the largest run seed, 4294967295, to be written in full.
  return format("%.10g", value);
}

// The seven outcomes as the keys of the JSON, in code order.
constexpr const char* kOutcomeKeys[] = {
    "",           "player_blackjack", "win_dealer_not_bust", "win_dealer_bust",
    "hands_tied", "lose_player_bust", "lose_not_bust",       "lose_dealer_blackjack"};

}  // namespace

std::string pounds(double value, int decimals) {
  const std::string digits = format(decimals == 2 ? "%.2f" : "%.3f", std::fabs(value));
  // The sign is decided on the rounded digits: -0.004 at two decimals has only zeros and gives
  // "£0.00", while -2.5 gives "-£2.50". The digits are made from the absolute value so that the
  // minus can stand before the pound sign.
  const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
  std::string out = negative ? "-£" : "£";
  out += digits;
  return out;
}

std::string groupedCount(double value) {
  const std::string digits = format("%.0f", std::fabs(value));
  std::string out = value < 0 && digits != "0" ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 has seven, so
    // commas come before the digits at 1 and 4, giving 1,234,567. The test on i keeps 123456 from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Compares the strategy with the best mean result per hand to each of the others, not every pair.
// The indexes in a Comparison refer to the vector passed in, so they must be used with that same
// vector.
std::vector<Comparison> compareStrategies(const std::vector<StrategyResults>& strategies,
                                          float chips) {
  std::vector<Comparison> comparisons;
  if (strategies.size() < 2) return comparisons;
  std::size_t best = 0;
  for (std::size_t i = 1; i < strategies.size(); ++i) {
    // The comparison is strict, so the first of several equal strategies is kept as the best.
    if (strategies[i].summary.resultPerHand.mean > strategies[best].summary.resultPerHand.mean) {
      best = i;
    }
  }
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    if (i == best) continue;
    Comparison comparison;
    comparison.better = best;
    comparison.worse = i;
    comparison.difference = compareRuns(strategies[best].run.games, strategies[i].run.games, chips);
    // Clear means that zero lies outside the margin: a difference of 0.012 with a margin of 0.010
    // is clear, one of 0.008 is not.
    comparison.clear =
        std::fabs(comparison.difference.perHand.mean) > comparison.difference.perHand.margin;
    comparisons.push_back(comparison);
  }
  return comparisons;
}

// Needs at least one strategy, since the outcome labels are taken from the first. parseLabOptions
// ensures this for a plain run by refusing a command line without a file.
std::string textReport(const RunFacts& facts, const std::vector<StrategyResults>& strategies) {
  std::string out;
  out += "cardvale-lab: " + groupedCount(static_cast<double>(facts.games)) +
         " games of each strategy, " + pounds(facts.chips, 2) + " of chips, " +
         pounds(facts.stake, 2) + " a hand\n";
  // A run seed is below 2^32 and so exact as a double, and "%.0f" prints all its digits without an
  // exponent; the number can be typed back after --seed.
  out += "seed " + format("%.0f", static_cast<double>(facts.seed)) + " (--seed " +
         format("%.0f", static_cast<double>(facts.seed)) + " plays the same games again), " +
         format("%.1f", facts.seconds) + " s on " + format("%.0f", facts.jobs) + " threads\n\n";

  // Ten two-digit stand-at totals with the blanks between them take 29 columns, so 32 leaves a gap
  // before the next strategy. A longer file name widens the columns of all strategies.
  std::size_t width = 32;
  for (const StrategyResults& s : strategies) width = std::max(width, s.name.size() + 2);
  // The longest label is the longest outcome text, "You lose - only dealer had blackjack".
  std::size_t labelWidth = 34;
  for (HandOutcome outcome : kHandOutcomes) {
    labelWidth = std::max(labelWidth, columnsOf(strategies.front().start.outcomeText[outcome]));
  }
  // Adds one line to the report: the label, then the cell of each strategy, aligned to the right.
  // The cell is a function of one StrategyResults, so a new figure needs just one more call.
  auto row = [&](const std::string& label, auto cell) {
    const std::size_t columns = columnsOf(label);
    // Taking the smaller of the two widths keeps the subtraction from wrapping when a label is
    // wider than its column; such a label simply gets no padding.
    std::string line = label + std::string(labelWidth - std::min(labelWidth, columns), ' ');
    for (const StrategyResults& s : strategies) line += padLeft(cell(s), width);
    out += line + "\n";
  };
  row("", [](const StrategyResults& s) { return s.name; });
  row("stand at (dealer 2 to ace)", [](const StrategyResults& s) {
    std::string totals;
    for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
      if (!totals.empty()) totals += " ";
      totals += format("%g", s.start.strategy.standAt[static_cast<std::size_t>(v)]);
    }
    return totals;
  });
  row("hands at most, walk away at", [](const StrategyResults& s) {
    return format("%g", s.start.strategy.maxHands) + ", " +
           pounds(s.start.strategy.walkAwayLevel, 2);
  });
  row("games", [](const StrategyResults& s) { return groupedCount(s.summary.games); });
  row("hands", [](const StrategyResults& s) { return groupedCount(s.summary.hands); });
  row("result per game (95% margin)",
      [](const StrategyResults& s) { return withMargin(s.summary.resultPerGame, 2); });
  row("  as a share of the stake", [&](const StrategyResults& s) {
    return shareWithMargin(s.summary.resultPerGame, facts.stake);
  });
  row("result per hand (95% margin)",
      [](const StrategyResults& s) { return withMargin(s.summary.resultPerHand, 3); });
  row("  as a share of the stake", [&](const StrategyResults& s) {
    return shareWithMargin(s.summary.resultPerHand, facts.stake);
  });
  row("games ended below £5",
      [](const StrategyResults& s) { return percent(s.summary.shareBelowMinimum); });
  row("games ended at the walk-away level",
      [](const StrategyResults& s) { return percent(s.summary.shareAtWalkAway); });
  row("games ended at the most hands",
      [](const StrategyResults& s) { return percent(s.summary.shareAtMaxHands); });
  for (HandOutcome outcome : kHandOutcomes) {
    const auto code = static_cast<std::size_t>(outcome);
    row(strategies.front().start.outcomeText[outcome], [code](const StrategyResults& s) {
      // The share is of the hands played, and the floor of 1 avoids a division by zero when there
      // are none. "%4.1f" pads 5.0 to the width of 42.3, so the brackets line up.
      return groupedCount(s.summary.outcomes[code]) + " " +
             format("(%4.1f%%)", 100 * s.summary.outcomes[code] / std::max(1.0, s.summary.hands));
    });
  }
  row("final chips: lowest",
      [](const StrategyResults& s) { return pounds(s.summary.lowestFinalChips, 2); });
  const char* quartileNames[] = {"  lower quartile", "  median", "  upper quartile"};
  for (std::size_t q = 0; q < 3; ++q) {
    row(quartileNames[q],
        [q](const StrategyResults& s) { return pounds(s.summary.finalChipsQuartiles[q], 2); });
  }
  row("  highest", [](const StrategyResults& s) { return pounds(s.summary.highestFinalChips, 2); });

  // With a single strategy the list is empty and this part of the report is left out.
  for (const Comparison& c : compareStrategies(strategies, facts.chips)) {
    const Estimate& d = c.difference.perHand;
    out += "\n" + strategies[c.better].name + " does better than " + strategies[c.worse].name +
           " by " + pounds(d.mean, 3) + " a hand (± " + format("%.3f", d.margin) + ", " +
           pounds(c.difference.perGame.mean, 2) + " ± " +
           format("%.2f", c.difference.perGame.margin) + " a game): ";
    out += c.clear ? "more than its margin.\n"
                   : "within its margin, so the games do not tell them apart.\n";
  }

  // These pointers borrow the games held in strategies, which stays unchanged while they are in
  // use. Each histogram is asked for with all the runs and the index of the one to count.
  std::vector<const std::vector<GameResult>*> runs;
  runs.reserve(strategies.size());
  for (const StrategyResults& s : strategies) runs.push_back(&s.run.games);
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    const Histogram h = finalChipsHistogram(runs, i, kTextBins);
    // Each strategy's bars are scaled to its own fullest band, so bar lengths are not comparable
    // between two strategies; the counts printed beside them are.
    const std::uint64_t most = *std::max_element(h.counts.begin(), h.counts.end());
    out += "\nFinal chips of " + strategies[i].name + " (games in each band):\n";
    for (std::size_t bin = 0; bin < h.counts.size(); ++bin) {
      const double from = h.low + static_cast<double>(bin) * h.width;
      const std::string band =
          padLeft(pounds(from, 2), 11) + " to " + padLeft(pounds(from + h.width, 2), 11);
      // The fullest band gets 40 signs and the others their proportion: 50 games where the fullest
      // has 200 give 40 x 50 / 200 = 10. The floor of 1 avoids dividing by zero when every band is
      // empty.
      const auto length = static_cast<std::size_t>(
          std::lround(kTextBarLength * static_cast<double>(h.counts[bin]) /
                      static_cast<double>(std::max<std::uint64_t>(1, most))));
      // A band with games but a bar rounded down to nothing shows a dot, to set it apart from an
      // empty one: 1 game against 200 gives 0.2, which rounds to 0.
      out += band + " " + std::string(length, '#') + (h.counts[bin] > 0 && length == 0 ? "." : "") +
             " " + groupedCount(static_cast<double>(h.counts[bin])) + "\n";
    }
  }
  return out;
}

// Written out by hand, so the commas and brackets here are what keeps the JSON valid. The running
// time and the number of threads, which the text report shows, are left out.
std::string jsonReport(const RunFacts& facts, const std::vector<StrategyResults>& strategies) {
  std::string out = "{\n";
  out += "  \"seed\": " + jsonNumber(static_cast<double>(facts.seed)) + ",\n";
  out += "  \"games_per_strategy\": " + jsonNumber(static_cast<double>(facts.games)) + ",\n";
  out += "  \"chips\": " + jsonNumber(facts.chips) + ",\n";
  out += "  \"stake\": " + jsonNumber(facts.stake) + ",\n";
  out += "  \"strategies\": [";
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    const StrategyResults& s = strategies[i];
    const Summary& m = s.summary;
    // The comma is written before each entry but the first, so that none is left hanging after the
    // last.
    out += i == 0 ? "\n" : ",\n";
    out += "    {\n";
    out += "      \"file\": " + jsonString(s.name) + ",\n";
    out += "      \"stand_at\": [";
    for (int v = kFirstDealerValue; v <= kLastDealerValue; ++v) {
      out += (v == kFirstDealerValue ? "" : ", ") +
             jsonNumber(s.start.strategy.standAt[static_cast<std::size_t>(v)]);
    }
    out += "],\n";
    out += "      \"max_hands\": " + jsonNumber(s.start.strategy.maxHands) + ",\n";
    out += "      \"walk_away_level\": " + jsonNumber(s.start.strategy.walkAwayLevel) + ",\n";
    out += "      \"games\": " + jsonNumber(m.games) + ",\n";
    out += "      \"hands\": " + jsonNumber(m.hands) + ",\n";
    out += "      \"mean_result_per_game\": " + jsonNumber(m.resultPerGame.mean) + ",\n";
    out += "      \"mean_result_per_game_margin\": " + jsonNumber(m.resultPerGame.margin) + ",\n";
    out += "      \"mean_result_per_hand\": " + jsonNumber(m.resultPerHand.mean) + ",\n";
    out += "      \"mean_result_per_hand_margin\": " + jsonNumber(m.resultPerHand.margin) + ",\n";
    // Shares stay plain fractions here: a mean of -0.03 at a stake of 5 is written as -0.006,
    // where the text report shows -0.60%.
    out += "      \"mean_result_per_game_share_of_stake\": " +
           jsonNumber(m.resultPerGame.mean / facts.stake) + ",\n";
    out += "      \"mean_result_per_hand_share_of_stake\": " +
           jsonNumber(m.resultPerHand.mean / facts.stake) + ",\n";
    out += "      \"share_below_minimum\": " + jsonNumber(m.shareBelowMinimum) + ",\n";
    out += "      \"share_at_walk_away\": " + jsonNumber(m.shareAtWalkAway) + ",\n";
    out += "      \"share_at_max_hands\": " + jsonNumber(m.shareAtMaxHands) + ",\n";
    out += "      \"outcomes\": {";
    // Outcome codes start at 1, and entry 0 of kOutcomeKeys is an empty filler, so the code
    // indexes the keys and the counts alike.
    for (std::size_t code = 1; code <= 7; ++code) {
      out += (code == 1 ? "" : ", ") + std::string("\"") + kOutcomeKeys[code] +
             "\": " + jsonNumber(m.outcomes[code]);
    }
    out += "},\n";
    out += "      \"final_chips_lowest\": " + jsonNumber(m.lowestFinalChips) + ",\n";
    out += "      \"final_chips_quartiles\": [" + jsonNumber(m.finalChipsQuartiles[0]) + ", " +
           jsonNumber(m.finalChipsQuartiles[1]) + ", " + jsonNumber(m.finalChipsQuartiles[2]) +
           "],\n";
    out += "      \"final_chips_highest\": " + jsonNumber(m.highestFinalChips) + "\n";
    out += "    }";
  }
  out += "\n  ],\n  \"comparisons\": [";
  const std::vector<Comparison> comparisons = compareStrategies(strategies, facts.chips);
  for (std::size_t i = 0; i < comparisons.size(); ++i) {
    const Comparison& c = comparisons[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"better\": " + jsonString(strategies[c.better].name) +
           ", \"worse\": " + jsonString(strategies[c.worse].name) +
           ", \"difference_per_hand\": " + jsonNumber(c.difference.perHand.mean) +
           ", \"difference_per_hand_margin\": " + jsonNumber(c.difference.perHand.margin) +
           ", \"difference_per_game\": " + jsonNumber(c.difference.perGame.mean) +
           ", \"difference_per_game_margin\": " + jsonNumber(c.difference.perGame.margin) +
           ", \"larger_than_margin\": " + (c.clear ? "true" : "false") + "}";
  }
  // With nothing to compare, the array closes on the line that opened it, as "[]".
  out += comparisons.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace cardvale
