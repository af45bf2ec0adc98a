#include "engine/player_turn.h"

#include <cassert>

#include "engine/draw_table.h"
#include "engine/hand_evaluation.h"
#include "engine/key_text.h"
#include "engine/narration.h"
#include "engine/shoe.h"
#include "engine/table_rules.h"
#include "ui/colors.h"

namespace cardvale {

namespace {

constexpr char kFullPrompt[] = " Press C for a card, D to double down or SPACE to stick";
// The trailing blanks cover the rest of the longer prompt: 63 characters in all.
constexpr char kShortPrompt[] = " Press C for a card or SPACE to stick                          ";

bool isActionKey(const std::string& key) {
  return keyIs(key, ' ') || keyIs(key, 'C') || keyIs(key, 'D');
}

}  // namespace

// Chips are compared as they stand before the hand is settled; nothing is set aside for the stake.
bool mayDoubleDown(const GameState& state) {
  return state.hands[kPlayer].hasTwoCards() && 2 * state.stake <= state.chips;
}

void playerTurn(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  state.playerToAct = true;
  state.playerBust = false;
  state.stakeMultiplier = 1;

  console.setBackground(color::kGreen);
  console.clearScreen();
  while (state.playerToAct) {
    drawTable(game);
    handTotal(state, kPlayer);
    console.moveCursor(kPromptRow, Column{1});
    console.setColors(color::kLightGreen, color::kGreen);
    const bool doubleOffered = mayDoubleDown(state);
    console.printText(doubleOffered ? kFullPrompt : kShortPrompt);
    // The automatic player answers for itself: the question is not put to the player.
    if (!isAutomaticGame(state)) {
      sayHand(game, kPlayer);
      if (console.narrating()) {
        console.say("The dealer shows the " + cardWords(state, state.hands[kDealer].slots[1]) +
                    ".");
      }
      console.ask(doubleOffered ? Question{kFullPrompt, AnswerKind::CardDoubleOrStick, {}}
                                : Question{kShortPrompt, AnswerKind::CardOrStick, {}});
    }
    console.endLine();

    state.lastKey.clear();
    while (!isActionKey(state.lastKey)) {
      state.lastKey = console.pollKey();
      if (isAutomaticGame(state)) {
        assert(game.autoPlayer.decideTurnKey != nullptr);
        state.lastKey = game.autoPlayer.decideTurnKey(game, state.lastKey);
      }
      capitalizeKey(state.lastKey);
      // A double down that is not allowed is refused without a word.
      if (keyIs(state.lastKey, 'D') && !mayDoubleDown(state)) state.lastKey.clear();
    }

    if (keyIs(state.lastKey, 'C')) dealAndSay(game, kPlayer);
    // A double down is one card, and then the turn ends.
    if (keyIs(state.lastKey, 'D') && mayDoubleDown(state)) {
      console.say("You double down: twice the stake, one card.");
      dealAndSay(game, kPlayer);
      state.lastKey = ' ';
      state.stakeMultiplier = 2;
    }
    if (keyIs(state.lastKey, ' ')) state.playerToAct = false;
    handTotal(state, kPlayer);
    adjustAces(state, kPlayer);
    if (state.totals[kPlayer] > kBustLimit) {
      state.playerToAct = false;
      state.playerBust = true;
    }
  }
}

}  // namespace cardvale
