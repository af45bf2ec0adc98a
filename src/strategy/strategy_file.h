#pragma once
// Strategy files: fourteen record items, a header line and thirteen numbers, named as typed with
// ".KST" appended.
#include "engine/game.h"

namespace cardvale {

// Asks for a file name and fills the strategy from that file, then shows its header and waits
// for Enter. The values are taken as they stand.
void loadStrategy(Game& game);
// Asks for a file name and writes the strategy to it, replacing a file of that name.
void saveStrategy(Game& game);

}  // namespace cardvale
