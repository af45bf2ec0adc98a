#pragma once
// The lab's tests: a folder of their own with strategy files written in it.
#include <string>

#include "engine/game_state.h"
#include "support/temp_directory.h"

namespace cardvale {

class LabTest : public InTempDirectory {
 protected:
  // A strategy file as the game saves one: the header, the reserved 0, the walk-away level, the
  // hands and the ten stand-at totals, each on a line ending in CR LF.
  static void writeStrategy(const std::string& name, float walkAway, float maxHands,
                            const std::array<float, 10>& standAt) {
    std::string text = "Cardvale v 1.08 strategy file created by Ann on 12-21-2003\r\n 0 \r\n";
    auto item = [&](float value) {
      char number[32];
      std::snprintf(number, sizeof number, " %g \r\n", static_cast<double>(value));
      text += number;
    };
    item(walkAway);
    item(maxHands);
    for (float total : standAt) item(total);
    writeFile(name, text);
  }
  // The same as a Strategy.
  static Strategy strategyOf(float walkAway, float maxHands, const std::array<float, 10>& standAt,
                             const std::string& fileName) {
    Strategy strategy;
    strategy.walkAwayLevel = walkAway;
    strategy.maxHands = maxHands;
    for (std::size_t v = 0; v < standAt.size(); ++v) strategy.standAt[v + 2] = standAt[v];
    strategy.fileName = fileName;
    return strategy;
  }
  // Stand at 13 against the dealer's 2 to 6 and at 17 against the rest.
  static constexpr std::array<float, 10> kBasic = {13, 13, 13, 13, 13, 17, 17, 17, 17, 17};
};

}  // namespace cardvale
