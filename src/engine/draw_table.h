#pragma once
#include "engine/game.h"

namespace cardvale {

// Draws the dealer's heading, the status line and every card of both hands on the green table.
void drawTable(Game& game);

}  // namespace cardvale
