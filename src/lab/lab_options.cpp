/*
 * Turns the command line into LabOptions in two stages. A single pass over the arguments checks
 * each value by itself, and the checks that involve several options follow once all of them are
 * known, so the order of the options does not matter to those checks. Both number readers leave
 * their target alone when they refuse a text. The first mistake ends the parse with its reason in
 * why, and the options may then be partly filled.
 */
#include "lab/lab_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "core/line_parsing.h"
#include "engine/stake_rules.h"
#include "engine/table_rules.h"
#include "strategy/strategy_setup.h"

namespace cardvale {

namespace {

// Accepts only digits, with both bounds included, and writes value only on success.
bool wholeNumber(const std::string& text, std::uint64_t low, std::uint64_t high,
                 std::uint64_t& value) {
  // strtoull would take leading blanks and a sign, and would turn "-1" into a huge positive
  // number, so anything but digits is refused before it is called.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  // A number too large for the type comes back as the largest one with errno set; errno is cleared
  // above because a successful call does not reset it.
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// A number as the game reads a typed answer (blanks, a sign, digits with at most one point, an
// exponent with E or D), but the whole of the text: what the game would read past, such as "100abc"
// or "0x64", is a mistake on a command line.
bool realNumber(const std::string& text, float& value) {
  // Built once, on the first call. "5.", ".5" and "1.5D2" match, while "." and an empty text do
  // not; nor do "nan" and "inf", which would slip through range tests made with < and >.
  static const std::regex whole(R"([ \t\n]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([EeDd][+-]?[0-9]+)?)");
  if (!std::regex_match(text, whole)) return false;
  value = lineNumber(text);
  return true;
}

}  // namespace

bool parseLabOptions(const std::vector<std::string>& arguments, LabOptions& options,
                     std::string& why) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Steps i on to the next argument and takes it whatever it looks like, so "--save --json"
    // saves under the name "--json" and does not ask for JSON. It captures i by reference, which
    // is how the loop comes to skip the value.
    auto value = [&](std::string& text) {
      if (i + 1 >= arguments.size()) {
        why = argument + " needs a value";
        return false;
      }
      text = arguments[++i];
      return true;
    };
    std::string text;
    std::uint64_t whole = 0;
    if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--best") {
      options.best = true;
    } else if (argument == "--games") {
      if (!value(text)) return false;
      if (!wholeNumber(text, 1, 100000000, options.games)) {
        why = "--games takes a whole number of games from 1 to 100,000,000, not " + text;
        return false;
      }
    } else if (argument == "--chips") {
      if (!value(text)) return false;
      // The number is read straight into the options and tested there, so a value out of range
      // stays in them when the parse fails.
      if (!realNumber(text, options.chips) || options.chips < kFewestChips ||
          options.chips > kMostChips) {
        why = "--chips takes the chips brought to the table, from 20 to 1000 (pounds), not " + text;
        return false;
      }
    } else if (argument == "--stake") {
      if (!value(text)) return false;
      if (!realNumber(text, options.stake) || !validStake(options.stake, kFirstMaximumStake)) {
        why = "--stake takes 5, 10, 15, 20 or 25 (pounds), not " + text;
        return false;
      }
    } else if (argument == "--seed") {
      if (!value(text)) return false;
      if (!wholeNumber(text, 0, kLargestRunSeed, whole)) {
        why = "--seed takes a whole number from 0 to 4294967295, not " + text;
        return false;
      }
      options.seed = whole;
    } else if (argument == "--svg") {
      if (!value(options.svgFile)) return false;
    } else if (argument == "--jobs") {
      if (!value(text)) return false;
      // The range starts at 1 because 0 in the options stands for every core; the upper bound also
      // keeps the cast to unsigned from losing anything.
      if (!wholeNumber(text, 1, 4096, whole)) {
        why = "--jobs takes a number of threads from 1 to 4096, not " + text;
        return false;
      }
      options.jobs = static_cast<unsigned>(whole);
    } else if (argument == "--save") {
      if (!value(options.saveName)) return false;
      // An empty name has to be refused here, since the checks after the loop take an empty
      // saveName to mean that --save was not given.
      if (options.saveName.empty()) {
        why = "--save needs a name for the strategy file";
        return false;
      }
    } else if (argument == "--hands") {
      if (!value(text)) return false;
      if (!realNumber(text, options.maxHands) || options.maxHands < 1 ||
          options.maxHands > kMostHands) {
        why = "--hands takes the hands to play at most, from 1 to 9999, not " + text;
        return false;
      }
    } else if (argument == "--walk-away") {
      if (!value(text)) return false;
      float level = 0;
      // Only the form is checked here, because a --chips further along the line can still change
      // what the level is measured against.
      if (!realNumber(text, level)) {
        why = "--walk-away takes the chips at which to walk away (pounds), not " + text;
        return false;
      }
      // A lone "-" and an empty argument fail this test and are taken as file names.
      options.walkAwayLevel = level;
    } else if (argument.size() > 1 && argument[0] == '-') {
      why = "unknown option " + argument + " (cardvale-lab --help lists them)";
      return false;
    } else {
      options.strategyFiles.push_back(argument);
    }
  }
  // Help and version need no strategy file, so they skip the checks below; a mistake anywhere
  // among the arguments has already ended the parse, even after --help.
  if (options.help || options.version) return true;
  // Without --walk-away the level is twice the chips and passes. With "--walk-away 150 --chips
  // 200" the test is 150 < 200, a mistake. The default is used only for this test and is not
  // stored.
  const float walkAway = options.walkAwayLevel.value_or(2 * options.chips);
  if (walkAway < options.chips) {
    why = "--walk-away must be at least the chips brought, as the game asks it";
    return false;
  }
  if (options.best) {
    if (options.saveName.empty()) {
      why = "--best needs --save NAME, the strategy file to save the best stand-at totals in";
      return false;
    }
    // No file at all is allowed with --best, unlike the plain run below; --hands and --walk-away
    // are meant for that case.
    if (options.strategyFiles.size() > 1) {
      why = "--best starts from one strategy file at most";
      return false;
    }
    return true;
  }
  if (!options.saveName.empty()) {
    why = "--save goes with --best";
    return false;
  }
  if (options.strategyFiles.empty()) {
    why = "no strategy file given (cardvale-lab --help says how)";
    return false;
  }
  return true;
}

// The defaults in brackets and the limits are typed by hand, so a change to LabOptions or to a
// check in parseLabOptions has to be made here too.
std::string labUsage() {
  return "Usage: cardvale-lab [options] STRATEGY.KST...\n"
         "       cardvale-lab --best [options] [STRATEGY.KST] --save NAME\n"
         "\n"
         "Plays many automatic games of each strategy file, by the game's own rules and\n"
         "automatic player, and reports how each fared: the result per game and per hand\n"
         "with its 95% margin, how often it walked away, ran out of chips or played all\n"
         "its hands, the seven outcomes and the spread of the final chips.\n"
         "\n"
         "  --games N      games of each strategy (10000)\n"
         "  --chips X      the chips brought, 20 to 1000 (100)\n"
         "  --stake X      the stake, 5 to 25 in steps of 5 (5)\n"
         "  --seed S       the run's seed, 0 to 4294967295 (from the clock; the report\n"
         "                 prints it); game k is the game played with seed S x 2^32 + k\n"
         "  --json         the figures as JSON instead of the report\n"
         "  --svg FILE     a picture of each strategy's final chips and sample games\n"
         "  --jobs N       threads to play on (every core)\n"
         "  --best         search the stand-at totals against the dealer's 2 to 11 for\n"
         "                 the best result per game, and save them with --save NAME as\n"
         "                 NAME.KST, which the game loads as NAME\n"
         "  --hands N      with --best and no file: the hands to play at most (100)\n"
         "  --walk-away X  with --best and no file: the chips to walk away with\n"
         "                 (twice the chips brought)\n"
         "  --help         this text\n"
         "  --version      the version\n";
}

}  // namespace cardvale
