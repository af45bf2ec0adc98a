#include "strategy/strategy_setup.h"

#include "core/cp437_text.h"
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

// Below 12 no card can bust the hand, so a strategy stands at 12 or more, and at most at 21.
constexpr float kLowestStandAt = 12;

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

  while (strategy.maxHands < 1 || strategy.maxHands > 9999) {
    strategy.maxHands =
        console.inputNumber(" For (b), how many hands do you want to play at most", true);
  }
  // A level equal to the chips is accepted, so the game may end after the first hand.
  while (state.chips > strategy.walkAwayLevel) {
    strategy.walkAwayLevel =
        console.inputNumber(" For (c), at what level of chips will you walk away £"_cp437, false);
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

  for (std::size_t value = kFirstDealerValue; value <= kLastDealerValue; ++value) {
    float& standAt = strategy.standAt[value];
    // A refused answer repeats the whole line.
    while (standAt < kLowestStandAt || standAt > kBustLimit) {
      console.printText(" If the dealer's first card is worth");
      printNumber(console, static_cast<float>(value));
      standAt = console.inputNumber("then stand at ", false);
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
  while (answer != "Y" && answer != "N") {
    console.setForeground(color::kBlack);
    answer = console.inputText(" Yes (Y) or No (N) ", true);
    capitalizeKey(answer);
  }
  return answer;
}

}  // namespace cardvale
