#include "app/opening_questions.h"

#include "core/cp437_text.h"
#include "engine/stake_rules.h"
#include "engine/table_rules.h"
#include "strategy/auto_player.h"
#include "strategy/strategy_setup.h"
#include "ui/console.h"

namespace cardvale {

namespace {

// The rules in words for a refused answer: the chips brought to the table (kFewestChips to
// kMostChips), and who plays (every answer from 1 to 2 is taken; only exactly 2 is the automatic
// game).
constexpr std::string_view kChipsRule = "an amount from £20 to £1,000"_cp437;
constexpr std::string_view kModeRule = "1 or 2";
constexpr std::string_view kNameRule = "a name that is not blank";

}  // namespace

// Each question is asked again until its answer is valid; only the stake says why on the screen,
// and the narration says the rule of each.
void askOpeningQuestions(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;

  static constexpr char kNamePrompt[] = " Enter your name:";
  while (state.playerName.empty()) {
    console.ask(Question{kNamePrompt, AnswerKind::Line, kNameRule});
    state.playerName = console.inputText(kNamePrompt, false);
    if (state.playerName.empty()) console.refuse(kNameRule);
  }
  console.endLine();

  static constexpr std::string_view kChipsPrompt =
      " How much money do you want to take to the casino? (£20-£1,000) £"_cp437;
  while (state.chips < kFewestChips || state.chips > kMostChips) {
    console.ask(Question{kChipsPrompt, AnswerKind::Number, kChipsRule});
    state.chips = console.inputNumber(kChipsPrompt, false);
    if (state.chips < kFewestChips || state.chips > kMostChips) console.refuse(kChipsRule);
  }
  state.startChips = state.chips;
  state.maxChips = state.chips;
  console.endLine();

  state.stake = 0;
  static constexpr std::string_view kStakePrompt =
      " How much do you want to stake on each hand (£5-£25) £"_cp437;
  const std::string stakeWords = stakeRule(kFirstMaximumStake);
  while (!validStake(state.stake, kFirstMaximumStake)) {
    console.ask(Question{kStakePrompt, AnswerKind::Number, stakeWords});
    state.stake = console.inputNumber(kStakePrompt, false);
    if (!validStake(state.stake, kFirstMaximumStake)) console.refuse(stakeWords);
    if (!isWholeFives(state.stake)) {
      console.printText(" It must be a multiple of £5 (£5, £10 etc)"_cp437);
      console.endLine();
    }
  }
  console.endLine();

  static constexpr char kModePrompt[] =
      " Do you want to play each hand (1) or test an automatic strategy (2)";
  float modeAnswer = 0;
  while (modeAnswer < kFirstModeAnswer || modeAnswer > kLastModeAnswer) {
    console.ask(Question{std::string(kModePrompt) + "?", AnswerKind::Number, kModeRule});
    modeAnswer = console.inputNumber(kModePrompt, true);
    if (modeAnswer < kFirstModeAnswer || modeAnswer > kLastModeAnswer) console.refuse(kModeRule);
  }
  state.mode = playModeOfAnswer(modeAnswer);
  if (isAutomaticGame(state)) {
    setUpStrategy(game);
    state.playerName += " [Auto " + state.strategy.fileName + "]";
    game.autoPlayer = AutoPlayerHooks{decideTurnKey, decideBetweenHandsKey};
  }
}

}  // namespace cardvale
