/*
 * Checks how the shoe is built, shuffled and dealt. The shuffle starts from an ordered shoe and
 * makes 10,000 exchanges, each using two random reals, so scripted reals make the result
 * predictable card by card. Dealing moves a count through the positions 1 to 208 and stores each
 * position in the first empty slot of a hand. The last test fixes the count at which a new shoe is
 * due.
 */
#include "engine/shoe.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/run_error.h"
#include "engine/table_entry.h"
#include "support/golden_rows.h"
#include "support/screen_rows.h"
#include "support/sequence_random.h"
#include "support/table_game.h"

namespace cardvale {
namespace {

using testing::rowColors;
using testing::TableGame;

// The card that the ordered build puts at a position: pack, suit, rank order.
ShoeCard orderedCard(int position) {
  // Position 53 gives n = 0, the first card of the second pack; position 208 gives n = 51, which
  // is rank 13 of suit 4.
  int n = (position - 1) % 52;
  return ShoeCard{static_cast<float>(n % 13 + 1), static_cast<Suit>(n / 13 + 1)};
}

TEST(Shoe, ShuffleKeepsSixteenOfEveryRankAndFiftyTwoOfEverySuit) {
  TableGame table;
  // A fixed seed makes the shuffle the same on each run, so the count of moved cards cannot vary.
  SeededRandom seeded(20031225);
  Game game(table.console, seeded);
  shuffleShoe(game);
  // One entry more than the highest rank and suit lets them index directly, and at() throws on a
  // value outside.
  std::array<int, 15> ranks{};
  std::array<int, 5> suits{};
  int moved = 0;
  for (int position = 1; position <= 208; ++position) {
    const ShoeCard& card = game.state.shoe.cards[static_cast<std::size_t>(position)];
    ranks.at(static_cast<std::size_t>(wholeIndex(card.rank))) += 1;
    suits.at(static_cast<std::size_t>(card.suit)) += 1;
    if (card.rank != orderedCard(position).rank || card.suit != orderedCard(position).suit) ++moved;
  }
  for (std::size_t rank = 1; rank <= 13; ++rank) EXPECT_EQ(ranks[rank], 16) << "rank " << rank;
  for (std::size_t suit = 1; suit <= 4; ++suit) EXPECT_EQ(suits[suit], 52) << "suit " << suit;
  // Four equal cards among 208 positions mean that about four places match by chance, so 150
  // leaves a wide margin.
  EXPECT_GT(moved, 150) << "10,000 exchanges leave few cards in place";
  for (std::size_t position = 209; position <= kShoePositions; ++position) {
    EXPECT_EQ(game.state.shoe.cards[position].rank, 0) << position;
  }
  EXPECT_EQ(game.state.shoe.packs, 4);
  EXPECT_EQ(game.state.shoe.cardsDealt, 0);
}

// A sequence that counts the reals drawn from it.
class CountedSequence : public SequenceRandom {
 public:
  using SequenceRandom::SequenceRandom;
  float nextReal() override {
    ++drawn;
    return SequenceRandom::nextReal();
  }
  int drawn = 0;
};

TEST(Shoe, ExchangedPositionsAreOnePlusTheWholePartOfRTimes208) {
  struct Case {
    float ri, rj;
    int i, j;
    int exchange;  // 1 to 10,000: the exchange that draws ri and rj
  };
  // 0.5 × 208 = 104 gives position 105, and 0.99 × 208 = 205.92 gives 206. The real just below 1
  // gives 208, so the last position can be reached and not passed.
  const Case cases[] = {
      {0.0f, 0.9999999f, 1, 208, 1},     {0.5f, 0.25f, 105, 53, 1},
      {1.0f / 208, 2.5f / 208, 2, 3, 1}, {0.99f, 0.0f, 206, 1, 1},
      {0.5f, 0.25f, 105, 53, 10000},  // the last exchange
  };
  for (const Case& c : cases) {
    // The exchange under test is the only one that moves cards; every other one exchanges
    // position 1 with itself.
    std::vector<float> draws(20000, 0.0f);
    // Each exchange uses two neighbouring reals, so exchange 10,000 starts at index 19,998 and
    // uses the last pair.
    const std::size_t first = 2 * static_cast<std::size_t>(c.exchange - 1);
    draws[first] = c.ri;
    draws[first + 1] = c.rj;
    TableGame table;
    CountedSequence sequence(draws);
    Game game(table.console, sequence);
    shuffleShoe(game);
    EXPECT_EQ(sequence.drawn, 20000) << "two reals for each of 10,000 exchanges";
    const Shoe& shoe = game.state.shoe;
    for (int position = 1; position <= 208; ++position) {
      // After a single exchange, position i holds the card of j, position j that of i, and the
      // others their own.
      int from = position == c.i ? c.j : position == c.j ? c.i : position;
      const ShoeCard& card = shoe.cards[static_cast<std::size_t>(position)];
      ASSERT_EQ(card.rank, orderedCard(from).rank)
          << c.i << "," << c.j << " at " << position << ", exchange " << c.exchange;
      ASSERT_EQ(card.suit, orderedCard(from).suit)
          << c.i << "," << c.j << " at " << position << ", exchange " << c.exchange;
    }
  }
}

TEST(Shoe, ShufflingScreenIsShownForFivePauses) {
  struct Case {
    float pauseSeconds;
    double slept;
  };
  // Five pauses of 0.75 seconds make 3.75.
  const Case cases[] = {{0.75f, 3.75}, {0, 0}};
  for (const Case& c : cases) {
    TableGame table;
    table.state.pauseSeconds = c.pauseSeconds;
    double before = table.platform.timeSlept();
    shuffleShoe(table.game);
    EXPECT_NEAR(table.platform.timeSlept() - before, c.slept, 0.01);
    testing::expectRows(
        table.screen(),
        {{10, "····The dealer is now shuffling his four packs of cards...", "15/2*80"}});
    EXPECT_EQ(rowColors(table.screen(), 1), "15/2*80");
    EXPECT_EQ(table.console.border().number(), 2);
  }
}

TEST(Shoe, ARebuildRestoresLoweredAces) {
  TableGame table;
  // Rank 14 is an ace lowered to count one. A rebuild has to write the ranks afresh, or the ace
  // would start the next shoe already lowered.
  table.state.shoe.cards[1].rank = 14;
  shuffleShoe(table.game);
  EXPECT_EQ(table.state.shoe.cards[1].rank, 1);
}

TEST(Shoe, CardsAreDealtInShoeOrderIntoTheFirstEmptySlot) {
  TableGame table;
  dealCard(table.game, kDealer);
  dealCard(table.game, kPlayer);
  dealCard(table.game, kPlayer);
  dealCard(table.game, kDealer);
  EXPECT_EQ(currentStep, 4000);
  // Slots record shoe positions, so the dealer's 1 and 4 and the player's 2 and 3 show the order
  // of the four deals.
  EXPECT_EQ(table.state.hands[kDealer].slots[1], 1);
  EXPECT_EQ(table.state.hands[kDealer].slots[2], 4);
  EXPECT_EQ(table.state.hands[kPlayer].slots[1], 2);
  EXPECT_EQ(table.state.hands[kPlayer].slots[2], 3);
  EXPECT_EQ(table.state.hands[kPlayer].slots[3], 0);
  EXPECT_EQ(table.state.shoe.cardsDealt, 4);
}

TEST(Shoe, ANinthCardIsTakenAndLost) {
  TableGame table;
  for (int i = 0; i < 8; ++i) dealCard(table.game, kPlayer);
  // A copy of the full hand is kept to show that the ninth deal changes the count but no slot.
  HandCards eight = table.state.hands[kPlayer];
  dealCard(table.game, kPlayer);
  EXPECT_EQ(table.state.shoe.cardsDealt, 9);
  EXPECT_EQ(table.state.hands[kPlayer].slots, eight.slots);
}

TEST(Shoe, AnEmptyShoeGivesNothing) {
  TableGame table;
  // One card is left: the first deal takes position 208, and the next two change neither the count
  // nor a hand.
  table.state.shoe.cardsDealt = 207;
  dealCard(table.game, kPlayer);
  EXPECT_EQ(table.state.hands[kPlayer].slots[1], 208);
  EXPECT_FALSE(shoeHasCardLeft(table.state));
  dealCard(table.game, kPlayer);
  dealCard(table.game, kDealer);
  EXPECT_EQ(table.state.shoe.cardsDealt, 208);
  EXPECT_EQ(table.state.hands[kPlayer].slots[2], 0);
  EXPECT_EQ(table.state.hands[kDealer].slots[1], 0);
}

TEST(Shoe, RebuildOnceMoreThan188CardsAreDealt) {
  struct Case {
    float cardsDealt;
    bool rebuild;
  };
  // The limit itself does not trigger a rebuild: at 188 dealt, 20 cards remain and play goes on;
  // at 189 a new shoe is due.
  const Case cases[] = {{0, false}, {188, false}, {189, true}, {208, true}};
  for (const Case& c : cases) {
    GameState state;
    state.shoe.packs = 4;
    state.shoe.cardsDealt = c.cardsDealt;
    EXPECT_EQ(shoeNeedsRebuild(state), c.rebuild) << c.cardsDealt;
  }
}

}  // namespace
}  // namespace cardvale
