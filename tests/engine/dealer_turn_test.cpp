/*
 * Plays the dealer's half of a hand from a stacked shoe, then checks settlement and the status
 * line separately. The dealer tests run dealHand, playerTurn and dealerTurn in that order, because
 * the dealer's draws depend on how the player finished and on the cards already taken. The
 * settlement test skips the cards and writes totals and blackjack flags straight into the state.
 * The pause test watches state and screen from a clock hook while the dealer is drawing.
 */
#include "engine/dealer_turn.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/hand_evaluation.h"
#include "engine/player_turn.h"
#include "engine/settlement.h"
#include "engine/status_line.h"
#include "support/cp437_text.h"
#include "support/golden_rows.h"
#include "support/screen_rows.h"
#include "support/table_game.h"

namespace cardvale {
namespace {

using testing::rowColors;
using testing::rowText;
using testing::screenRow;
using testing::TableGame;

TEST(DealerTurn, WhenTheDealerStops) {
  struct Case {
    const char* name;
    const char* shoe;  // the dealer's card, the player's two, the player's cards, the dealer's
    const char* keys;
    float cardsDealtBefore;
    int dealerCards;
    float dealerTotal;
    float dealerBlackjack;
    float cardsDealtAfter;  // no card is taken that the dealer does not hold
  };
  // The dealer stops at 17 or more, with eight cards, or when the shoe runs out. In "ace lowered
  // to 17", 10 + 6 = 16 draws an ace, and 27 becomes 17. In "eight cards below 17", six twos and
  // two lowered aces make 14, and the 9C stays in the shoe. After a player's bust or blackjack the
  // dealer keeps the single card.
  const Case cases[] = {
      {"soft 17 stands", "AS TC 8D 6H 5C", " ", 0, 2, 17, 0, 4},
      {"ace lowered to 17", "TS TC 8D 6H AC 5C", " ", 0, 3, 17, 0, 5},
      {"draws at least once", "TS TC 8D 7H", " ", 0, 2, 17, 0, 4},
      {"blackjack", "AS TC 8D KH", " ", 0, 2, 21, 1, 4},
      {"three cards to 21 are no blackjack", "5S TC 8D 6H KH", " ", 0, 3, 21, 0, 5},
      {"player bust", "9S TC 8D 7H 5C", "C", 0, 1, 9, 0, 4},
      {"player blackjack", "9S AC KD 7H", " ", 0, 1, 9, 0, 3},
      {"eight cards below 17", "2S TC 8D 2H 2C 2D 2H 2S AH AS 9C", " ", 0, 8, 14, 0, 10},
      {"empty shoe", "TS 8C 4D", " ", 205, 1, 10, 0, 208},
      {"one card left", "TS 8C 4D 6H 9C", " ", 204, 2, 16, 0, 208},
  };
  for (const Case& c : cases) {
    TableGame table;
    table.state.pauseSeconds = 0;
    // The count is set before the shoe is stacked, because the stacked cards have to lie just
    // after those already dealt. Starting at 205, the three cards of the deal end the shoe at 208;
    // starting at 204, one card is left for the dealer.
    table.state.shoe.cardsDealt = c.cardsDealtBefore;
    testing::stackShoe(table.state, c.shoe);
    dealHand(table.game);
    table.platform.typeKeys(c.keys);
    playerTurn(table.game);
    dealerTurn(table.game);
    int held = 0;
    // Slots fill from 1 upwards and 0 marks an empty one, so the count ends at the first zero or
    // at the last slot.
    const HandCards& dealer = table.state.hands[kDealer];
    while (held < kSlots && dealer.slots[static_cast<std::size_t>(held) + 1] > 0) ++held;
    EXPECT_EQ(held, c.dealerCards) << c.name;
    EXPECT_EQ(table.state.totals[kDealer], c.dealerTotal) << c.name;
    EXPECT_EQ(table.state.blackjack[kDealer], c.dealerBlackjack) << c.name;
    EXPECT_EQ(table.state.shoe.cardsDealt, c.cardsDealtAfter) << c.name;
  }
}

// The dealer's pictures on rows 1 to 6: a card's top-left frame corner stands at row 1.
int dealerCardsShown(const Screen& screen) {
  int shown = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Pictures are ten columns wide, so slot 1 starts at column 1 and slot 3 at column 21.
    if (screen.at(1, 10 * (slot - 1) + 1).character == 0xc9) ++shown;
  }
  return shown;
}

int dealerCardsHeld(const GameState& state) {
  int held = 0;
  for (std::size_t slot = 1; slot <= kSlots; ++slot) held += state.hands[kDealer].slots[slot] > 0;
  return held;
}

TEST(DealerTurn, EachNewCardIsPacedByThePause) {
  struct Case {
    float pauseSeconds;
    double slept;
  };
  // The dealer goes from 2 to 7 to 17 with two draws, and two pauses of 0.75 seconds make 1.5.
  const Case cases[] = {{0.75f, 1.5}, {0, 0}};
  for (const Case& c : cases) {
    TableGame table;
    table.state.pauseSeconds = c.pauseSeconds;
    testing::stackShoe(table.state, "2S TC 8D 5H KH");
    dealHand(table.game);
    table.platform.typeKeys(" ");
    playerTurn(table.game);
    // Taken after the player's turn, so that time slept earlier in the hand is not counted.
    double before = table.platform.timeSlept();
    // The pause reads the clock: whenever it does, the card just dealt is held but not shown.
    std::vector<int> heldWhilePausing;
    int shownTooEarly = 0;
    table.platform.onClockRead([&](HeadlessPlatform&) {
      int held = dealerCardsHeld(table.state);
      heldWhilePausing.push_back(held);
      // While the dealer pauses, the screen must be one picture behind the hand.
      if (dealerCardsShown(table.screen()) != held - 1) ++shownTooEarly;
    });
    dealerTurn(table.game);
    // The hook refers to locals declared after the table, which are destroyed before it, so it is
    // removed as soon as the dealer is done.
    table.platform.onClockRead(nullptr);
    EXPECT_EQ(table.state.totals[kDealer], 17);
    EXPECT_NEAR(table.platform.timeSlept() - before, c.slept, 0.02) << c.pauseSeconds;
    EXPECT_EQ(shownTooEarly, 0) << c.pauseSeconds;
    // This has to be an ASSERT, since front() and back() on an empty vector are undefined. It also
    // shows that the clock is read when the pause is zero.
    ASSERT_FALSE(heldWhilePausing.empty()) << c.pauseSeconds;
    EXPECT_EQ(heldWhilePausing.front(), 2) << c.pauseSeconds;
    EXPECT_EQ(heldWhilePausing.back(), 3) << c.pauseSeconds;
    EXPECT_EQ(dealerCardsShown(table.screen()), 3) << "the last card is shown after its pause";
  }
}

TEST(Settlement, SevenOutcomesInOrder) {
  struct Case {
    float player, dealer;
    float playerBlackjack, dealerBlackjack;
    float multiplier, stake;
    HandOutcome outcome;
    const char* message;
    float chipsChange;
  };
  // The order of the checks matters where two outcomes could apply. At 23 against 22 both are bust
  // and the player loses; at 21 against 21 a dealer's blackjack wins before a tie is considered. A
  // blackjack pays one and a half stakes, 37.5 on 25, and the other wins and losses move stake
  // times multiplier, 50 on a doubled 25.
  const Case cases[] = {
      {21, 9, 1, 0, 1, 5, PlayerBlackjack, " B L A C K J A C K !!! - You win!", 7.5},
      {21, 9, 1, 0, 1, 25, PlayerBlackjack, " B L A C K J A C K !!! - You win!", 37.5},
      {26, 10, 0, 0, 2, 10, LosePlayerBust, " You lose - you're bust!", -20},
      {23, 22, 0, 0, 1, 5, LosePlayerBust, " You lose - you're bust!", -5},
      {12, 22, 0, 0, 1, 5, WinDealerBust, " You win!!!", 5},
      {12, 22, 0, 0, 2, 15, WinDealerBust, " You win!!!", 30},
      {21, 21, 0, 1, 1, 5, LoseDealerBlackjack, " You lose.", -5},
      {21, 21, 0, 1, 2, 5, LoseDealerBlackjack, " You lose.", -10},
      {20, 20, 0, 0, 1, 5, HandsTied, " Hand tied.", 0},
      {21, 21, 0, 0, 2, 5, HandsTied, " Hand tied.", 0},
      {19, 17, 0, 0, 1, 5, WinDealerNotBust, " You win!!!", 5},
      {15, 14, 0, 0, 2, 25, WinDealerNotBust, " You win!!!", 50},
      {16, 17, 0, 0, 1, 5, LoseNotBust, " You lose.", -5},
      {16, 17, 0, 0, 2, 25, LoseNotBust, " You lose.", -50},
  };
  for (const Case& c : cases) {
    TableGame table;
    GameState& state = table.state;
    // Both arrays are indexed by hand, with the dealer at 1 and the player at 2; entry 0 belongs
    // to neither.
    state.totals = {0, c.dealer, c.player};
    state.blackjack = {false, c.dealerBlackjack != 0, c.playerBlackjack != 0};
    state.stakeMultiplier = c.multiplier;
    state.stake = c.stake;
    const HandOutcome outcome = c.outcome;
    // Starting at 3 shows that the counter is increased and not just set. The sum of 4 further
    // down shows that no other counter moved.
    state.outcomeCounts[outcome] = 3;
    settleHand(table.game);
    EXPECT_EQ(state.outcome, c.outcome) << c.message << " " << c.player << "/" << c.dealer;
    EXPECT_EQ(state.chips, 100 + c.chipsChange) << c.message << " " << c.player << "/" << c.dealer;
    EXPECT_EQ(state.outcomeCounts[outcome], 4) << c.message;
    float counted = 0;
    for (HandOutcome each : kHandOutcomes) counted += state.outcomeCounts[each];
    EXPECT_EQ(counted, 4) << c.message << ": one outcome per hand";
    std::string message = c.message;
    EXPECT_EQ(rowText(table.screen(), 9), screenRow(message)) << message;
    EXPECT_EQ(rowColors(table.screen(), 9), "10/2*" + std::to_string(message.size()) + " 15/2*" +
                                                std::to_string(80 - message.size()));
  }
}

TEST(Settlement, StatusLineCoversALongerEarlierLine) {
  TableGame table;
  table.state.chips = 1000;
  table.state.stake = 25;
  table.console.moveCursor(Row{15}, Column{2});
  // Its last digit stands in the third column after the new line: the three blanks cover it.
  table.console.printText("Ann - Chips \x9c 1000.25  - Stake \x9c 25 ");
  table.state.chips = 92.5;
  table.state.stake = 5;
  showStatusLine(table.game);
  testing::expectRows(table.screen(), {{15, "·Ann - Chips £ 92.5  - Stake £ 5", "15/2*80"}});
  // The status line returns the cursor to row 11, the row where the between-hands prompt appears.
  EXPECT_EQ(table.console.cursorRow().value, 11);
  EXPECT_EQ(table.console.cursorColumn().value, 1);
}

}  // namespace
}  // namespace cardvale
