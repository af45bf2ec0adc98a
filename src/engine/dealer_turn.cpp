#include "engine/dealer_turn.h"

#include <string>

#include "engine/draw_table.h"
#include "engine/hand_evaluation.h"
#include "engine/narration.h"
#include "engine/shoe.h"
#include "engine/table_rules.h"
#include "ui/pause_timer.h"

namespace cardvale {

namespace {

constexpr char kPromptBlanks[] =
    "                                                                                 ";
static_assert(sizeof kPromptBlanks == 82);

// The dealer stands on 17 or more (an ace counting 11 included), at eight cards, when the player
// is bust or has a blackjack, and when the shoe has no card left.
bool dealerDraws(const GameState& state) {
  return state.totals[kDealer] < kDealerStandsAt && !state.hands[kDealer].isFull() &&
         !state.playerBust && !state.blackjack[kPlayer] && shoeHasCardLeft(state);
}

}  // namespace

void dealerTurn(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  drawTable(game);
  setBlackjackFlag(state, kPlayer);
  // 81 blanks clear the prompt line of the player's turn.
  console.moveCursor(kPromptRow, Column{1});
  console.printText(std::string_view(kPromptBlanks, 81));
  console.endLine();
  handTotal(state, kDealer);
  while (dealerDraws(state)) {
    // Until the pause is over the card is not shown: it is said face down.
    if (state.pauseSeconds > 0) console.say("The dealer draws a card face down.");
    dealCard(game, kDealer);
    // The pause comes before the new card is shown.
    pauseFor(console, state.pauseSeconds);
    handTotal(state, kDealer);
    adjustAces(state, kDealer);
    drawTable(game);
    if (console.narrating()) {
      console.say("The dealer's card is the " + cardWords(state, state.shoe.cardsDealt) + ".");
    }
  }
  setBlackjackFlag(state, kDealer);
  sayHand(game, kDealer);
}

}  // namespace cardvale
