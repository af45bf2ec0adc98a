// The rules as the rules screen, the manual page and the README quote them, against the numbers
// the game plays by: a change to a rule fails here until its texts say the same.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "app/run_game.h"
#include "engine/stake_rules.h"
#include "engine/table_rules.h"
#include "platform/cp437_glyphs.h"
#include "platform/headless_platform.h"
#include "support/screen_rows.h"
#include "support/script_end.h"
#include "support/sequence_random.h"
#include "support/temp_directory.h"
#include "ui/console.h"
#include "ui/title_screens.h"

namespace cardvale {
namespace {

std::string sourceFile(const std::string& name) {
  std::ifstream in(std::string(CARDVALE_SOURCE_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rules screen's rows run together: each starts with a blank, so a sentence reads on across
// its line breaks.
std::string rulesScreen() {
  HeadlessPlatform platform;
  Console console{platform};
  console.setTextMode();
  showRules(console);
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    const std::string line = testing::rowTrimmed(console.screen(), row);
    if (!line.empty()) text += line;
  }
  return text;
}

// A whole number of the rules as the texts write it.
std::string whole(float number) {
  EXPECT_EQ(number, std::floor(number));
  return std::to_string(static_cast<int>(number));
}

std::string pounds(float number, const std::string& sign) {
  return sign + whole(number);
}

// A whole number with its thousands set apart by commas, as the questions write chips.
std::string grouped(float number) {
  std::string digits = whole(number);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

TEST(RulesTexts, EachTextQuotesTheNumbersTheGamePlaysBy) {
  const std::string rules = rulesScreen();
  const std::string manual = sourceFile("man/cardvale.6.in");
  const std::string readme = sourceFile("README.md");
  const std::string stands = whole(kDealerStandsAt);
  const std::string bust = whole(kBustLimit);
  struct Case {
    const char* where;
    const std::string& text;
    std::string quote;
  };
  const Case cases[] = {
      {"rules screen", rules,
       "if his score is less than " + stands + " but always stands at " + stands + " or more."},
      {"rules screen", rules, "total as close to " + bust + " as possible without going over."},
      {"rules screen", rules,
       "If your first two cards score exactly " + bust + " that's Blackjack!"},
      {"manual", manual,
       "The dealer draws below " + stands + " and stands at " + stands + " or more."},
      {"manual", manual, "A two-card " + bust + " is a blackjack"},
      {"manual", manual, "your chips fall below " + pounds(kMinimumStake, "\\(Po") + "."},
      {"README", readme, "the dealer draws to " + stands + " |"},
      {"README", readme,
       "The first stake is " + pounds(kMinimumStake, "£") + ", £10, £15, £20 or " +
           pounds(kFirstMaximumStake, "£") + ", whatever your chips."},
      {"README", readme, "your chips fall below " + pounds(kMinimumStake, "£") + "."},
  };
  for (const Case& c : cases) {
    EXPECT_NE(c.text.find(c.quote), std::string::npos) << c.where << " does not say: " << c.quote;
  }
}

// The opening questions as the narration says them, each of the chips, the stake and who plays
// refused once, in UTF-8.
class NarratedRules : public InTempDirectory {
 protected:
  std::string narration() {
    HeadlessPlatform platform(true);
    Console console(platform);
    SequenceRandom random({0.0f});
    Game game(console, random);
    for (const char* answer : {"", "Ann", "19", "100", "7", "5", "3"}) platform.typeLine(answer);
    testing::runsToEnd([&] { runGame(game); });
    return cp437Words(platform.narration());
  }
};

TEST_F(NarratedRules, TheQuestionsAndTheirRefusalsQuoteTheNumbersTheGamePlaysBy) {
  const std::string said = narration();
  const std::string fewest = pounds(kFewestChips, "£");
  const std::string most = "£" + grouped(kMostChips);
  const std::string quotes[] = {
      "How much money do you want to take to the casino? (" + fewest + "-" + most + ")",
      "Refused: the answer must be an amount from " + fewest + " to " + most + ".",
      "How much do you want to stake on each hand (" + pounds(kMinimumStake, "£") + "-" +
          pounds(kFirstMaximumStake, "£") + ")",
      "Refused: the answer must be a multiple of " + pounds(kMinimumStake, "£") + " from " +
          pounds(kMinimumStake, "£") + " to " + pounds(kFirstMaximumStake, "£") + ".",
      "Refused: the answer must be " + whole(kFirstModeAnswer) + " or " + whole(kLastModeAnswer) +
          ".",
  };
  for (const std::string& quote : quotes) {
    EXPECT_NE(said.find(quote), std::string::npos) << "the narration does not say: " << quote;
  }
}

}  // namespace
}  // namespace cardvale
