// The rules as the rules screen, the manual page and the README quote them, against the numbers
// the game plays by: a change to a rule fails here until its texts say the same.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/stake_rules.h"
#include "engine/table_rules.h"
#include "platform/headless_platform.h"
#include "support/screen_rows.h"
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

}  // namespace
}  // namespace cardvale
