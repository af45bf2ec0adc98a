/*
 * Loads the credit name and the card tables into fresh game states and compares them with literal
 * texts and values. The name and the card tables have separate loaders, and the tests check that
 * neither fills or disturbs the other's part.
 */
#include "engine/card_tables.h"

#include <gtest/gtest.h>

#include "support/game_tables.h"

namespace cardvale {
namespace {

TEST(CardTables, CreditNameIsReadFromItsCharacterCodes) {
  GameState state;
  loadCreditName(state);
  EXPECT_EQ(state.creditName, "Dorvan Ketch");
  EXPECT_TRUE(state.tables.cardName[1].empty()) << "the card tables come in a later step";
}

TEST(CardTables, EveryRankHasItsNameAndValue) {
  struct Case {
    std::size_t rank;
    const char* name;
    float value;
  };
  // An ace has two ranks: 1 counts eleven and 14 counts one, both under the same name. Changing a
  // card's rank from 1 to 14 is therefore enough to lower it by 10. Rank 0 is no card and is worth
  // nothing.
  const Case cases[] = {
      {0, "", 0},      {1, "Ace", 11},   {2, "Two", 2},     {3, "Three", 3},  {4, "Four", 4},
      {5, "Five", 5},  {6, "Six", 6},    {7, "Seven", 7},   {8, "Eight", 8},  {9, "Nine", 9},
      {10, "Ten", 10}, {11, "Jack", 10}, {12, "Queen", 10}, {13, "King", 10}, {14, "Ace", 1},
  };
  GameState state;
  loadTables(state);
  for (const Case& c : cases) {
    EXPECT_EQ(state.tables.cardName[c.rank], c.name) << "rank " << c.rank;
    EXPECT_EQ(state.tables.cardValue[c.rank], c.value) << "rank " << c.rank;
  }
}

TEST(CardTables, OutcomeTextsFollowTheirCodes) {
  GameState state;
  loadCreditName(state);
  loadCardTables(state);
  EXPECT_EQ(state.outcomeText[PlayerBlackjack], "You win - blackjack!");
  EXPECT_EQ(state.outcomeText[WinDealerNotBust], "You win - dealer not bust");
  EXPECT_EQ(state.outcomeText[WinDealerBust], "You win - dealer bust");
  EXPECT_EQ(state.outcomeText[HandsTied], "Hands tied");
  EXPECT_EQ(state.outcomeText[LosePlayerBust], "You lose - you're bust");
  EXPECT_EQ(state.outcomeText[LoseNotBust], "You lose - you're not bust");
  EXPECT_EQ(state.outcomeText[LoseDealerBlackjack], "You lose - only dealer had blackjack");
  // The second state loads the name alone and serves as the reference for the state that also
  // loaded the card tables.
  GameState creditOnly;
  loadCreditName(creditOnly);
  EXPECT_EQ(state.creditName, creditOnly.creditName) << "the card tables leave the credit name";
}

}  // namespace
}  // namespace cardvale
