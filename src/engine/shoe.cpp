#include "engine/shoe.h"

#include <cmath>

#include "engine/table_entry.h"
#include "ui/pause_timer.h"
#include "ui/run_error.h"

namespace cardvale {

namespace {

constexpr float kPacks = 4;
constexpr float kCardsPerPack = 52;
constexpr int kExchanges = 10000;
// A shoe is rebuilt once fewer than this many cards are left after a hand.
constexpr float kRebuildReserve = 20;

// A shoe position drawn at random: 1 to 52 x packs.
float randomPosition(Game& game) {
  float r = game.random.nextReal();
  return 1 + std::floor(r * game.state.shoe.packs * kCardsPerPack);
}

}  // namespace

void shuffleShoe(Game& game) {
  markStep(4500);
  Shoe& shoe = game.state.shoe;
  Console& console = game.console;
  shoe.packs = kPacks;

  console.setColors(15, 2, 2);
  console.clearScreen();
  console.moveCursor(10, 5);
  console.printText("The dealer is now shuffling his four packs of cards...");
  console.endLine();
  pauseFor(console, 5 * game.state.pauseSeconds);

  // Pack, suit, rank order; every ace lowered in earlier hands is an ace counting 11 again.
  float n = 0;
  for (float pack = 1; pack <= shoe.packs; ++pack) {
    for (float suit = 1; suit <= 4; ++suit) {
      for (float rank = 1; rank <= 13; ++rank) {
        n += 1;
        entry(shoe.cards, n) = ShoeCard{rank, suit};
      }
    }
  }

  // A fixed count of exchanges of two independently drawn positions, which may coincide.
  for (int k = 0; k < kExchanges; ++k) {
    float i = randomPosition(game);
    float j = randomPosition(game);
    std::swap(entry(shoe.cards, i), entry(shoe.cards, j));
  }
  shoe.cardsDealt = 0;
}

void dealCard(Game& game, int hand) {
  markStep(4000);
  GameState& state = game.state;
  Shoe& shoe = state.shoe;
  // With every card of the shoe dealt there is nothing to take: the hand stays as it is.
  if (shoe.cardsDealt >= kCardsPerPack * shoe.packs) return;
  shoe.cardsDealt += 1;
  HandCards& cards = entry(state.hands, static_cast<float>(hand));
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (cards.slots[slot] == 0) {
      cards.slots[slot] = shoe.cardsDealt;
      return;
    }
  }
  // A ninth card is taken from the shoe and lost.
}

bool shoeNeedsRebuild(const GameState& state) {
  return state.shoe.cardsDealt > kCardsPerPack * state.shoe.packs - kRebuildReserve;
}

bool shoeHasCardLeft(const GameState& state) {
  return state.shoe.cardsDealt < kCardsPerPack * state.shoe.packs;
}

}  // namespace cardvale
