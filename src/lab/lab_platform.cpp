/*
 * Plays the part of the keyboard in an unwatched game: when the game waits at the stake change,
 * the answer is worked out from its current chips and queued, and takeKey then hands it over one
 * key at a time.
 */
#include "lab/lab_platform.h"

#include <string>

#include "core/run_error.h"
#include "engine/stake_rules.h"
#include "platform/local_clock.h"

namespace cardvale {

namespace {

// The highest stake there is: the cap of the maximum after a hand.
constexpr float kHighestStake = 50;
constexpr float kStakeStep = 5;
constexpr std::uint8_t kEnter = '\r';

}  // namespace

float forcedStakeAnswer(float chips) {
  const float maxStake = maxStakeFor(chips);
  for (float stake = kHighestStake; stake >= kMinimumStake; stake -= kStakeStep) {
    if (validStake(stake, maxStake)) return stake;
  }
  return kMinimumStake;
}

CalendarDate LabPlatform::today() {
  return LocalClock::today();
}

std::optional<Key> LabPlatform::takeKey() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void LabPlatform::waitForKey() {
  // Keys still queued belong to an answer not yet read, and a second one must not follow them.
  if (state_ == nullptr || !keys_.empty() ||
      currentStep != static_cast<std::uint16_t>(Step::kStakeChange)) {
    return;
  }
  // A stake of 15 is queued as '1', '5' and Enter.
  const auto stake = static_cast<int>(forcedStakeAnswer(state_->chips));
  for (char digit : std::to_string(stake)) keys_.push_back(Key{static_cast<std::uint8_t>(digit)});
  keys_.push_back(Key{kEnter});
}

}  // namespace cardvale
