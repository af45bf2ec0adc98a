#include "engine/shoe.h"

#include <cmath>

#include "core/run_error.h"
#include "engine/table_entry.h"
#include "ui/shuffling_screen.h"

namespace cardvale {

namespace {

constexpr float kPacks = 4;
constexpr float kCardsPerPack = 52;
constexpr int kExchanges = 10000;
// A shoe is rebuilt once fewer than this many cards are left after a hand.
constexpr float kRebuildReserve = 20;

// The reals of the exchanges are drawn this many at a time.
constexpr int kRealsPerDraw = 400;

// A shoe position from a random real: 1 to 52 x packs. The product is never negative, so
// truncation is its floor.
float randomPosition(float r, float packs) {
  return 1 + static_cast<float>(static_cast<int>(r * packs * kCardsPerPack));
}

}  // namespace

void shuffleShoe(Game& game) {
  markStep(Step::kShoeShuffled);
  Shoe& shoe = game.state.shoe;
  shoe.packs = kPacks;
  showShufflingScreen(game.console, 5 * game.state.pauseSeconds);

  // Pack, suit, rank order; every ace lowered in earlier hands is an ace counting 11 again.
  float n = 0;
  for (float pack = 1; pack <= shoe.packs; ++pack) {
    for (Suit suit : kSuits) {
      for (float rank = 1; rank <= 13; ++rank) {
        n += 1;
        entry(shoe.cards, n) = ShoeCard{rank, suit};
      }
    }
  }

  // A fixed count of exchanges of two independently drawn positions, which may coincide. The
  // positions of a run of reals are checked together, as the checked entry checks one, so that
  // the exchanges need no check of their own; a run with a position outside the table goes
  // through the checked entries, which raise the run error.
  static_assert(kRealsPerDraw % 2 == 0 && 2 * kExchanges % kRealsPerDraw == 0);
  ShoeCard* cards = shoe.cards.data();
  const float packs = shoe.packs;
  const auto positionsInTable = static_cast<float>(shoe.cards.size());
  float reals[kRealsPerDraw];
  int positions[kRealsPerDraw];
  for (int k = 0; k < 2 * kExchanges; k += kRealsPerDraw) {
    game.random.nextReals(reals, kRealsPerDraw);
    bool inTable = true;
    for (int r = 0; r < kRealsPerDraw; ++r) {
      const float position = randomPosition(reals[r], packs);
      inTable = inTable && position >= 0 && position < positionsInTable;
      positions[r] = wholeIndex(position);
    }
    if (inTable) {
      for (int r = 0; r < kRealsPerDraw; r += 2) {
        std::swap(cards[positions[r]], cards[positions[r + 1]]);
      }
      continue;
    }
    for (int r = 0; r < kRealsPerDraw; r += 2) {
      std::swap(entry(shoe.cards, randomPosition(reals[r], shoe.packs)),
                entry(shoe.cards, randomPosition(reals[r + 1], shoe.packs)));
    }
  }
  shoe.cardsDealt = 0;
}

void dealCard(Game& game, Hand hand) {
  markStep(Step::kCardDealt);
  GameState& state = game.state;
  Shoe& shoe = state.shoe;
  // With every card of the shoe dealt there is nothing to take: the hand stays as it is.
  if (shoe.cardsDealt >= kCardsPerPack * shoe.packs) return;
  shoe.cardsDealt += 1;
  HandCards& cards = state.hands[hand];
  for (std::size_t slot = 1; slot <= kSlots; ++slot) {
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
