#pragma once
// The opening questions after the title screens: name, chips, stake and mode, with the strategy
// set-up in automatic mode.
#include "engine/game.h"

namespace cardvale {

void askOpeningQuestions(Game& game);

}  // namespace cardvale
