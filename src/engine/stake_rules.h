#pragma once
// The stake: a whole multiple of £5, from £5 to £25 for the first hand, and after a hand up to
// a maximum that follows the chips held.
#include <string>

namespace cardvale {

inline constexpr float kMinimumStake = 5;
// The most the first hand may be staked, before the chips set the maximum.
inline constexpr float kFirstMaximumStake = 25;

// Whether the stake is a whole multiple of £5.
bool isWholeFives(float stake);
// At least the minimum, within the maximum, and a whole multiple of £5.
bool validStake(float stake, float maxStake);
// The highest stake allowed for the next hand with these chips.
float maxStakeFor(float chips);
// The rule of validStake in words, for a refused stake: "a multiple of £5 from £5 to £25".
std::string stakeRule(float maxStake);

}  // namespace cardvale
