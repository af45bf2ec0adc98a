#pragma once
// The strategy file's numbers, in the order of the file, walked once for the load and the save:
// the reserved item, the walk-away level, the most hands, then the total to stand at against
// each dealer's first card from two to an ace. The header line comes before them.
#include <cstddef>

#include "engine/game_state.h"

namespace cardvale {

enum class StrategyItem { Reserved, WalkAwayLevel, MostHands, StandAt };

// Calls visit(item, dealerValue, value) for each number of the strategy in file order, where
// value is the strategy's float that the item holds and dealerValue is 0 but for StandAt.
template <typename StrategyType, typename Visit>
void forEachStrategyNumber(StrategyType& strategy, Visit&& visit) {
  visit(StrategyItem::Reserved, std::size_t{0}, strategy.reserved);
  // The walk-away level comes before the hands, the reverse of the dialog's order.
  visit(StrategyItem::WalkAwayLevel, std::size_t{0}, strategy.walkAwayLevel);
  visit(StrategyItem::MostHands, std::size_t{0}, strategy.maxHands);
  for (std::size_t value = kFirstDealerValue; value <= kLastDealerValue; ++value) {
    visit(StrategyItem::StandAt, value, strategy.standAt[value]);
  }
}

}  // namespace cardvale
