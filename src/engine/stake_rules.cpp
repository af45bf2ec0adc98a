#include "engine/stake_rules.h"

#include <cmath>

#include "core/cp437_text.h"
#include "core/number_forms.h"

namespace cardvale {

namespace {

constexpr float kStakeStep = 5;
// The maximum after a hand: a quarter of the chips in whole fives, no less than this floor and
// no more than this cap.
constexpr float kMaximumFloor = 25;
constexpr float kMaximumCap = 50;

}  // namespace

bool isWholeFives(float stake) {
  return stake / kStakeStep == std::floor(stake / kStakeStep);
}

bool validStake(float stake, float maxStake) {
  return stake >= kMinimumStake && stake <= maxStake && isWholeFives(stake);
}

std::string stakeRule(float maxStake) {
  const std::string pound(1, "£"_cp437[0]);
  return "a multiple of " + pound + numberWords(kStakeStep) + " from " + pound +
         numberWords(kMinimumStake) + " to " + pound + numberWords(maxStake);
}

// The order matters: the floor and cap come before the limit of the chips held.
float maxStakeFor(float chips) {
  float m = kStakeStep * std::floor(chips / 20 + 0.5f);
  if (m < kMaximumFloor) m = kMaximumFloor;
  if (m > kMaximumCap) m = kMaximumCap;
  if (chips < m) m = chips;
  return m;
}

}  // namespace cardvale
