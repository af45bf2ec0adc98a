#include "strategy/strategy_setup.h"

#include "core/cp437_text.h"
#include "core/number_forms.h"
#include "core/run_error.h"
#include "engine/banner_text.h"
#include "engine/key_text.h"
#include "engine/table_rules.h"
#include "strategy/strategy_file.h"
#include "ui/colors.h"
#include "ui/console.h"
#include "ui/number_printing.h"
#include "ui/title_screens.h"

namespace cardvale {

namespace {

constexpr std::string_view kStandAtRule = "a total from 12 to 21";
// The fewest hands a strategy plays.
constexpr float kFewestHands = 1;

// Asks for the walk-away rules: the most hands to play and the chips to leave at.
void askWalkAway(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  Strategy& strategy = state.strategy;

  showTitleBanner(console, game.random, bannerOf(state));
  console.endLine();
  console.setForeground(color::kBlue);
  console.printText(" You will be assumed to walk away at the earlier of:");
  console.endLine();
  console.printText(" (a) you run out of money (b) after X hands (c) when money rises to £Y"_cp437);
  console.endLine();
  console.setForeground(color::kBlack);

  console.say(" You will be assumed to walk away at the earlier of:");
  console.say(" (a) you run out of money (b) after X hands (c) when money rises to £Y"_cp437);

  static constexpr char kHandsPrompt[] = " For (b), how many hands do you want to play at most";
  static constexpr std::string_view kHandsRule = "a number of hands from 1 to 9999";
  while (strategy.maxHands < kFewestHands || strategy.maxHands > kMostHands) {
    console.ask(Question{std::string(kHandsPrompt) + "?", AnswerKind::Number, kHandsRule});
    strategy.maxHands = console.inputNumber(kHandsPrompt, true);
    if (strategy.maxHands < kFewestHands || strategy.maxHands > kMostHands) {
      console.refuse(kHandsRule);
    }
  }
  // A level equal to the chips is accepted, so the game may end after the first hand.
  static constexpr std::string_view kLevelPrompt =
      " For (c), at what level of chips will you walk away £"_cp437;
  static constexpr std::string_view kLevelRuleStart = "an amount of at least £"_cp437;
  const std::string levelRule = std::string(kLevelRuleStart) + numberWords(state.chips);
  while (state.chips > strategy.walkAwayLevel) {
    console.ask(Question{kLevelPrompt, AnswerKind::Number, levelRule});
    strategy.walkAwayLevel = console.inputNumber(kLevelPrompt, false);
    if (state.chips > strategy.walkAwayLevel) console.refuse(levelRule);
  }
}

// Asks for the total to stand at against each value of the dealer's first card.
void askStandAt(Game& game) {
  Console& console = game.console;
  Strategy& strategy = game.state.strategy;

  showTitleBanner(console, game.random, bannerOf(game.state));
  console.endLine();
  console.setForeground(color::kBlue);
  console.printText(" You will be assumed to draw cards until either");
  console.endLine();
  console.printText(" (a) you're bust (b) your hand totals X or more");
  console.endLine();
  console.endLine();
  console.setForeground(color::kBlack);
  console.printText(" For (b), enter the values (between 12 and 21) you want to stand at.");
  console.endLine();
  console.say(" You will be assumed to draw cards until either");
  console.say(" (a) you're bust (b) your hand totals X or more");

  for (std::size_t value = kFirstDealerValue; value <= kLastDealerValue; ++value) {
    float& standAt = strategy.standAt[value];
    const std::string question = console.narrating()
                                     ? " If the dealer's first card is worth " +
                                           numberWords(static_cast<float>(value)) + " then stand at"
                                     : std::string();
    // A refused answer repeats the whole line.
    while (standAt < kLowestStandAt || standAt > kBustLimit) {
      console.printText(" If the dealer's first card is worth");
      printNumber(console, static_cast<float>(value));
      console.ask(Question{question, AnswerKind::Number, kStandAtRule});
      standAt = console.inputNumber("then stand at ", false);
      if (standAt < kLowestStandAt || standAt > kBustLimit) console.refuse(kStandAtRule);
    }
  }
}

}  // namespace

// The set-up of an automatic game: load a saved strategy, or ask for a new one and save it.
void setUpStrategy(Game& game) {
  markStep(Step::kStrategyQuestions);
  GameState& state = game.state;
  Console& console = game.console;

  // An automatic game runs without pacing the dealer's cards or the shuffle.
  state.pauseSeconds = 0;
  console.endLine();
  console.printText(" Do you want to load a previously saved strategy?");
  console.say(" Do you want to load a previously saved strategy?");
  console.endLine();
  if (askYesNo(console) == "Y") {
    loadStrategy(game);
    return;
  }
  askWalkAway(game);
  askStandAt(game);
  saveStrategy(game);
}

// Asks until the answer is a single Y or N, in either case.
std::string askYesNo(Console& console) {
  markStep(Step::kYesOrNo);
  std::string answer;
  static constexpr std::string_view kYesNoRule = "Y or N";
  while (answer != "Y" && answer != "N") {
    console.setForeground(color::kBlack);
    console.ask(Question{" Yes (Y) or No (N) ?", AnswerKind::YesNo, kYesNoRule});
    answer = console.inputText(" Yes (Y) or No (N) ", true);
    capitalizeKey(answer);
    if (answer != "Y" && answer != "N") console.refuse(kYesNoRule);
  }
  return answer;
}

}  // namespace cardvale
