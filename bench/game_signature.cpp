/*
 * Folds the final game state into one 32-bit hash; the order of the mix calls is part of the
 * result, so reordering them breaks the match with kExpectedSignature.
 */
#include "game_signature.h"

#include <cstring>

namespace bench {

using namespace cardvale;

namespace {

constexpr std::uint32_t kOffsetBasis = 2166136261U;
constexpr std::uint32_t kPrime = 16777619U;

void mix(std::uint32_t& hash, float value) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  // Low byte first: 1.0f, 0x3f800000, goes in as 00, 00, 80, 3f.
  for (int shift = 0; shift < 32; shift += 8) {
    hash ^= (bits >> shift) & 0xffU;
    hash *= kPrime;
  }
}

}  // namespace

std::uint32_t gameSignature(const GameState& state) {
  std::uint32_t hash = kOffsetBasis;
  mix(hash, state.chips);
  mix(hash, state.maxChips);
  mix(hash, state.handNumber);
  for (HandOutcome outcome : kHandOutcomes) mix(hash, state.outcomeCounts[outcome]);
  mix(hash, state.shoe.cardsDealt);
  return hash;
}

}  // namespace bench
