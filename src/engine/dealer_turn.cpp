#include "engine/dealer_turn.h"

#include <string>

#include "engine/draw_table.h"
#include "engine/hand_evaluation.h"
#include "engine/shoe.h"
#include "ui/colors.h"
#include "ui/pause_timer.h"

namespace cardvale {

namespace {

constexpr char kPromptBlanks[] =
    "                                                                                 ";
static_assert(sizeof kPromptBlanks == 82);

// The dealer stands on 17 or more (an ace counting 11 included), at eight cards, when the player
// is bust or has a blackjack, and when the shoe has no card left.
bool dealerDraws(const GameState& state) {
  return state.totals[kDealer] < 17 && state.hands[kDealer].slots[8] == 0 &&
         state.playerBust == 0 && state.blackjack[kPlayer] == 0 && shoeHasCardLeft(state);
}

// Sets the outcome, prints its message on the prompt line and moves the chips by the amount.
void settleAs(Game& game, HandOutcome outcome, const char* message, float chipsChange) {
  game.state.outcome = outcome;
  game.console.printText(message);
  game.console.endLine();
  game.state.chips += chipsChange;
}

}  // namespace

void dealerTurn(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  drawTable(game);
  setBlackjackFlag(state, kPlayer);
  // 81 blanks clear the prompt line of the player's turn.
  console.moveCursor(9, 1);
  console.printText(std::string_view(kPromptBlanks, 81));
  console.endLine();
  handTotal(state, kDealer);
  while (dealerDraws(state)) {
    dealCard(game, kDealer);
    // The pause comes before the new card is shown.
    pauseFor(console, state.pauseSeconds);
    handTotal(state, kDealer);
    adjustAces(state, kDealer);
    drawTable(game);
  }
  setBlackjackFlag(state, kDealer);
}

void settleHand(Game& game) {
  GameState& state = game.state;
  game.console.moveCursor(9, 1);
  game.console.setColors(color::kLightGreen, color::kGreen);
  state.outcome = 0;
  const float player = state.totals[kPlayer];
  const float dealer = state.totals[kDealer];
  const float wager = state.stakeMultiplier * state.stake;

  // A blackjack pays one and a half times the stake, never doubled.
  if (state.blackjack[kPlayer] == 1) {
    settleAs(game, PlayerBlackjack, " B L A C K J A C K !!! - You win!", state.stake / 2 * 3);
  }
  if (player > 21) settleAs(game, LosePlayerBust, " You lose - you're bust!", -wager);
  if (dealer > 21 && state.outcome == 0) settleAs(game, WinDealerBust, " You win!!!", wager);
  if (state.blackjack[kDealer] == 1 && state.blackjack[kPlayer] == 0 && state.outcome == 0) {
    settleAs(game, LoseDealerBlackjack, " You lose.", -wager);
  }
  if (player == dealer && state.outcome == 0) settleAs(game, HandsTied, " Hand tied.", 0);
  if (dealer < player && state.outcome == 0) {
    settleAs(game, WinDealerNotBust, " You win!!!", wager);
  }
  if (player < dealer && state.outcome == 0) settleAs(game, LoseNotBust, " You lose.", -wager);
  state.outcomeCounts[indexOf(state.outcome)] += 1;
}

void showStatusLine(Game& game) {
  Console& console = game.console;
  console.setColors(color::kWhite, color::kGreen);
  console.moveCursor(15, 2);
  printStatusItems(game);
  // Three blanks cover what a longer earlier line left behind.
  console.printText("   ");
  console.endLine();
  console.moveCursor(11, 1);
}

}  // namespace cardvale
