#pragma once
#include <string>

#include "engine/game.h"

namespace cardvale {

// Below 12 no card can bust the hand, so a strategy stands at 12 or more, and at most at the bust
// limit, 21.
inline constexpr float kLowestStandAt = 12;
// The most hands a strategy may play.
inline constexpr float kMostHands = 9999;

// The strategy set-up dialog of an automatic game: load a saved strategy, or enter and save a
// new one. Sets the pause length to 0.
void setUpStrategy(Game& game);
// " Yes (Y) or No (N) ? " until the answer is Y, y, N or n; returns "Y" or "N".
std::string askYesNo(Console& console);

}  // namespace cardvale
