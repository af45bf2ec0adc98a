// The pictures' alt texts: told from the cards dealt, the chips, the tally and the score board of
// the game that drew the picture.
#include "picture_alt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/card_tables.h"
#include "support/game_tables.h"

namespace cardvale {
namespace {

// Builds a game state and screen by hand, so that each alt text can be compared with known cards
// and figures without playing a game.
class PictureAltTest : public ::testing::Test {
 protected:
  void SetUp() override { loadTables(state); }

  // Deals the card (rank, suit) into the hand's next slot.
  void deal(Hand hand, int rank, int suit) {
    // Incremented before use, so the first card goes to position 1. Position 0 must stay unused,
    // because a 0 in a hand's slot means that it is empty.
    const auto position = static_cast<std::size_t>(++state.shoe.cardsDealt);
    state.shoe.cards[position] = {static_cast<float>(rank), static_cast<Suit>(suit)};
    HandCards& cards = state.hands[hand];
    std::size_t slot = 1;
    while (cards.slots[slot] != 0) ++slot;
    // The slot holds the card's position in the shoe, not its rank; rank and suit are found
    // through state.shoe.cards.
    cards.slots[slot] = static_cast<float>(position);
  }
  void writeRow(int row, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Each byte is one cell, which is why prompts are given in code page 437: £ is the single
      // byte \x9c, where UTF-8 would fill two cells.
      screen.at(row, static_cast<int>(i) + 1).character = static_cast<std::uint8_t>(text[i]);
    }
  }

  GameState state;
  Screen screen;
};

TEST_F(PictureAltTest, TheCardTableNamesTheCardsDealtAndThePromptShown) {
  struct Case {
    // Suits run from 1 to 4 as hearts, diamonds, clubs, spades. Ranks 1 and 14 are both an Ace,
    // and the two cases use one each.
    std::vector<std::pair<int, int>> dealer, player;  // rank and suit
    const char* prompt;                               // row 9, code page 437
    const char* alt;
  };
  const Case cases[] = {
      {{{4, 1}},
       {{1, 4}, {13, 3}},
       " Press C for a card, D to double down or SPACE to stick",
       "The card table: the dealer's Four of hearts, the player's Ace of spades and King of clubs, "
       "and the prompt \"Press C for a card, D to double down or SPACE to stick\""},
      {{{11, 2}, {14, 1}},
       {{2, 3}, {10, 2}, {12, 4}},
       " Chips \x9c 5",
       "The card table: the dealer's Jack of diamonds and Ace of hearts, the player's Two of "
       "clubs, Ten of diamonds and Queen of spades, and the prompt \"Chips £ 5\""},
  };
  for (const Case& c : cases) {
    // Emptying the shoe restarts the positions at 1, and emptying the hands frees their slots. The
    // screen is cleared too, because the second prompt is shorter and the end of the first would
    // remain behind it.
    state.shoe = Shoe{};
    state.hands = {};
    screen = Screen{};
    for (auto [rank, suit] : c.dealer) deal(kDealer, rank, suit);
    for (auto [rank, suit] : c.player) deal(kPlayer, rank, suit);
    writeRow(9, c.prompt);
    EXPECT_EQ(cardTableAlt(state, screen), c.alt);
  }
}

TEST_F(PictureAltTest, TheEndOfTheGameTellsChipsTallyAndCasino) {
  struct Case {
    float startChips, chips, hands;
    std::vector<std::pair<HandOutcome, float>> outcomes;  // outcome and count
    // The net is the players', so the casino's result has the opposite sign: -20 is told as £20
    // up, 12.5 as £12.50 down and 0 as even.
    float gamesPlayed, playersNet;
    const char* alt;
  };
  // The cases also cover the wording: pence appear only when there are some (£107.50 but £980),
  // and one hand or game is singular.
  const Case cases[] = {
      {100,
       107.5f,
       1,
       {{PlayerBlackjack, 1}},
       3,
       -20,
       "The end of the game: the player came in with £100 and walks away with £107.50 after 1 "
       "hand (You win - blackjack!: 1), and the casino is £20 up over the 3 games played to "
       "date"},
      {1000,
       980,
       3,
       {{WinDealerBust, 1}, {HandsTied, 1}, {LoseNotBust, 1}},
       1,
       12.5f,
       "The end of the game: the player came in with £1000 and walks away with £980 after 3 "
       "hands (You win - dealer bust: 1, Hands tied: 1 and You lose - you're not bust: 1), and "
       "the casino is £12.50 down over the 1 game played to date"},
      {20,
       20,
       0,
       {},
       2,
       0,
       "The end of the game: the player came in with £20 and walks away with £20 after 0 hands, "
       "and the casino is even over the 2 games played to date"},
  };
  for (const Case& c : cases) {
    state.startChips = c.startChips;
    state.chips = c.chips;
    state.handNumber = c.hands;
    // Zeroed first, since a case sets only the outcomes it names. With none, as in the last case,
    // the text has no bracketed tally.
    state.outcomeCounts = {};
    for (auto [outcome, count] : c.outcomes) {
      state.outcomeCounts[outcome] = count;
    }
    state.scoreBoard.gamesPlayed = c.gamesPlayed;
    state.scoreBoard.playersNet = c.playersNet;
    // Nothing has been written to the screen in this test, so the expected figures can come only
    // from the state.
    EXPECT_EQ(endOfGameAlt(state, screen), c.alt);
  }
}

}  // namespace
}  // namespace cardvale
